#pragma once
// The PathFind return file: fixed-width lines of route headers, polylines and orders (classic or
// monitoring layout), imported all or nothing into loading lists with their trip expense.

#include "retorno_roteirizador.h"

class ImportadorPathFind : public ImportadorRotas {
public:
    ImportadorPathFind();

    // The toll expense type; 0 or null: no expense posting.
    QVariant idTipoDespesaPedagio = 0;

    // The new return id, 0 when inconsistencies stopped the import, -1 after an error (and, in the
    // monitoring layout, when the last order line's route identifier differs from the first's).
    double processaRetorno(const QString& caminho, int codigo_empresa);
    double processaRetorno14_6(const QString& caminho, int codigo_empresa);

private:
    struct Rota;
    double importa(const QString& caminho, int empresa, bool monitoramento);
    void lancarDespesasViagem(const Rota& rota, int& inconsistencias, int empresa, int veiculo);
};
