#pragma once
// The routines through which Quarnet's screens ask the database, each on the library's own
// connection (Global_Library) through a query of its own.
//
// Tabela, Campo and Chave of ConsultaValor, Coluna of ValorConfiguracao and Sequencia of
// ProximoSequencial are written by the calling code and are checked as (qualified) identifiers;
// CondicaoExtra is a fixed condition of the calling code. A value typed by a user travels as
// Valor, which is bound with its own type.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {
class Query;
}

QString UsuarioBanco();
// The current row holds a change: in edit, a field whose new value as text differs from its stored
// one (a blob by its modified flag); in insert, a field that is not null. False for a closed or
// empty query and in browse.
bool DataSetAlterado(const platform::db::Query* Query);
// The first column of the first row as text (numbers "1,5", dates "dd/mm/yyyy[ hh:nn:ss]", a null
// column ""); Null when there is no row. Tabela may list tables with aliases, Campo may stand in
// parentheses.
QVariant ConsultaValor(const QString& Tabela, const QString& Campo, const QString& Chave,
                       const QString& CondicaoExtra, const QVariant& Valor);
QVariant ValorConfiguracao(const QString& Coluna);
QVariant EmpresaAtual();
double ProximoSequencial(const QString& Sequencia);
QDateTime DataServidor();
QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto);
// The remote-desktop client's name (ClientName) when it is a real one, else this computer's name
// (up to 15 characters); in upper case.
QString NomeEstacao();
// True for category 0 or an active one; otherwise shows why (captioned "Atenção") and gives False.
bool CategoriaPedidoAtiva(double Categoria);
// The entity's ATIVA; 0 when there is no row.
int EntidadeAtiva(double IdEntidade);
// The label layout's ATIVO; 0 when there is no row.
double LayoutEtiquetaAtivo(double IdLayout);

// The XE show routine: ExibeFormulario on DataServidor.
class QDialog;
void ExibeFormulario(QDialog* Form, bool Modal);
