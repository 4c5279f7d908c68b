#pragma once
// The account and cost object of a payable title the parameters create (Fundeinfra, Multi CTe):
// the account filter of the session's company, and under the unified chart of accounts the cost
// objects an account allows.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class TF_ParametrosVendaDetalhe;
struct DescritorLookup;

namespace objeto_custo {

// Leaf accounts, active and visible to finance, of the session's company (:EMPRESA_ATUAL bound)
// or of a company whose branch it is.
QString condicaoConta();
// The account search: "Descrição", "Conta".
QString pesquisaContas();
// The account (code of the row's `colunaConta`) whose linked cost objects alone may be used:
// under the unified chart, an account with a cost centre and linked cost objects; Null otherwise.
QVariant contaQueRestringe(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta);
// The search over the active cost objects ("Descrição", "Código"), restricted as above; binds
// the account on the search dialog.
QString pesquisa(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta);
// The description of the active cost object, restricted as above while the editor checks cost
// objects against the account; none when it may not be used.
std::optional<QString> descricao(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta, const QVariant& objeto);
// A cost object picked in the search was offered under the restriction already: it is written
// and the exit runs without the account check.
void escolhe(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const QVariant& objeto);

// "Grava" with a payable title switched on: an account is needed, and a cost object when the
// account has a cost centre; `recusa` shows the message and stops.
struct ContaDoTitulo {
    QString colunaConta, editConta, colunaObjeto, editObjeto;
    QString mensagemConta, mensagemObjeto;
};
void exigeContaEObjeto(TF_ParametrosVendaDetalhe& ed, const ContaDoTitulo& t, const std::function<void(const QString&)>& recusa);

}  // namespace objeto_custo
