#pragma once
// "Participa Crédito e Cobrança": the companies that are nobody's branch, each with the flag that
// makes it take part in credit and collection; a tick writes the flag at once and the list shows
// what the database then holds.

#include "C_Global_FormXE.h"

#include "db/query.h"

class QTableWidget;

class TF_ParametrosVendaDetalheParticipaCreditoCobranca : public TCF_Single_FormXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheParticipaCreditoCobranca(QWidget* parent = nullptr);

    platform::db::Query Q_EmpresaFilial;
    QTableWidget* gridEmpresaFilial = nullptr;

    // Opens the companies and fills the grid.
    void abre();
    // The tick of the "Incluir" cell of a row changed to `marcado`.
    void columnIncluirPropertiesEditValueChanged(int linha, bool marcado);

private:
    void preenche();
    bool preenchendo_ = false;
};
