#pragma once
// The order lists of the route screen without the screen: the company list, the company's
// parameter row, and the pending, inconsistent and sent orders of a period.

#include "db/query.h"

#include <QDate>
#include <QVariant>

enum class ListaPedidos { Pendentes, Inconsistentes, Enviados };

// The statement of one list; parameters CODIGO_EMPRESA, DATA_INICIAL and DATA_FINAL.
QString SqlListaPedidos(ListaPedidos lista);

class PedidosRoteirizacao {
public:
    PedidosRoteirizacao();
    PedidosRoteirizacao(const PedidosRoteirizacao&) = delete;
    PedidosRoteirizacao& operator=(const PedidosRoteirizacao&) = delete;

    platform::db::Query Q_Empresa;               // CODIGO_EMPRESA, RAZAO_SOCIAL ("07 - NAME")
    platform::db::Query Q_Parametros;            // the company's row of TARVO_VEN.PARAMETROS
    platform::db::Query Q_Pedidos;               // "Pendentes"
    platform::db::Query Q_PedidosInconsistente;  // "Inconsistentes"
    platform::db::Query Q_PedidosEnviados;       // "Enviados"

    platform::db::Query& lista(ListaPedidos qual);

    void AbreEmpresas();
    // Closes and reopens the parameter row for `Empresa`.
    void AbreParametros(const QVariant& Empresa);
    // LAYOUT_EXPORTACAO_DADOS of the open parameter row; 0 when there is none.
    int layout() const;
    // Re-reads one list for the company and the whole days of the period.
    void Localiza(ListaPedidos qual, const QVariant& Empresa, const QDate& DataInicial, const QDate& DataFinal);

private:
    void abre(platform::db::Query& q);
};
