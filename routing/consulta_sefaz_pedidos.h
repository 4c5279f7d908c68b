#pragma once
// The taxpayer-registry check of the clients of the marked pending orders, without a screen: each
// checked order gets its registry situation, each consulted client an occurrence row (and a
// blocking-history row when not enabled), and the result list one row per order.

#include "progresso.h"

#include "db/query.h"
#include "ui/memory_table.h"

class TF_SEFAZ;

// The marks of the pending list, which the check reads and may clear.
class MarcasPedidos {
public:
    virtual ~MarcasPedidos() = default;
    virtual bool marcado(int linha) const = 0;
    virtual void desmarca(int linha) = 0;
};

// The fields of the result list memPedidos.
QList<platform::ui::MemoryField> camposMemPedidos();

class ConsultaSefazPedidos {
public:
    ConsultaSefazPedidos(platform::db::Session& db, TF_SEFAZ& sefaz, platform::ui::MemoryTable& memPedidos);

    // A marked row of `pedidos` whose category asks for the check.
    static bool precisaConsulta(const platform::db::Query& pedidos, const MarcasPedidos& marcas);

    // The batch over every row of `pedidos`; the list's cursor is left where it was.
    void consultarDadosSefaz(const platform::db::Query& pedidos, MarcasPedidos& marcas, Progresso& progresso);

    bool bloqueado = false;        // the last checked order was blocked
    double qtdeNaoConsultado = 0;  // orders whose client could not be consulted

private:
    void consultaPedido(const platform::db::Query& pedidos, int linha, MarcasPedidos& marcas,
                        const QString& cliente);
    void gravaOcorrencia(const QVariant& codigoCliente, const QString& historico, const QString& cnpj);
    void gravaBloqueio(const QVariant& codigoCliente);
    void gravaSituacao(const QVariant& pedido, const QString& situacao);

    platform::db::Session& db_;
    TF_SEFAZ& sefaz_;
    platform::ui::MemoryTable& memPedidos_;
};
