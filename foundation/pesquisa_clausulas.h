#pragma once
// The SQL editing of the lookup dialogs and of the title sort, as plain functions over a query's
// lines. A wrapped query ends with two comment lines: a search replaces the lines from the WHERE
// marker up to the ORDER BY marker, a sort the lines from the ORDER BY marker to the end; the
// caller's own text is never touched.
//
// What the user types is bound as :VALOR_PESQUISA and never written into the text. A column the
// user picks enters the text only when it is a field of the query, as a quoted identifier; names
// given by calling code (order field, active-flag field) must be plain identifiers.

#include "db/query.h"

#include <QString>
#include <QStringList>

namespace pesquisa {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The bind name of the typed search value.
inline const QString kParametroPesquisa = QStringLiteral("VALOR_PESQUISA");

// `nome` when it is a plain identifier; else throws platform::Error("Identificador inválido: <nome>").
const QString& identificadorSimples(const QString& nome);

// The last line at or after `aPartirDe` that contains `texto`; -1 when none.
int ultimaLinhaCom(const platform::db::SqlLines& sql, const QString& texto, int aPartirDe = 0);

// "SELECT * FROM (", the caller's lines, ")", the markers, and "ORDER BY" + the quoted order field
// when `campoOrdem` (trimmed) is not empty. Throws platform::Error when it is no plain identifier.
QStringList consultaEnvolvida(const QString& sqlChamador, const QString& campoOrdem = {});
// "SELECT T.*  FROM (", the caller's lines, ") T ", the markers.
QStringList consultaEnvolvidaRelatorio(const QString& sqlChamador);

// A search: drops the old WHERE marker and condition (the lines from the last WHERE marker up to
// the last ORDER BY marker) and puts the marker and `linhaCondicao` in their place.
void substituiCondicao(platform::db::SqlLines& sql, const QString& linhaCondicao);

// A title sort: the last ORDER BY marker after the first line and every line after it give way to
// the marker and "ORDER BY " + `colunaCitada`; without a marker the WHERE marker is added first.
void substituiOrdem(platform::db::SqlLines& sql, const QString& colunaCitada);

// `coluna` as a quoted identifier, when it is one of `campos` (the query's field names, exactly);
// otherwise throws platform::Error.
QString citaColuna(const QStringList& campos, const QString& coluna);

enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// Operators by position: the lists of the "5" dialogs and of the "2" dialog.
const QStringList& operadores5();
const QStringList& operadores2();

struct Predicado {
    QString texto;  // "LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA"
    QString valor;  // the value to bind
};
// The condition of one operator; `valor` is trimmed. Throws platform::Error for an operator that is
// not in the lists.
Predicado predicado(const QString& operador, const QString& valor);

struct Condicao {
    QString linha;  // "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA"
    QString valor;
};
// The WHERE line of a search on `colunaCitada` (already quoted) in the given case mode.
Condicao condicaoPesquisa(const QString& colunaCitada, ModoCaixa modo, const QString& operador,
                          const QString& texto);

// The line that follows the markers of the multi-select dialog to filter by an active flag:
// " AND <campo> = 1 " (active only), " AND <campo> = 0 " (inactive only), "" (both or neither).
// Throws platform::Error when `campo` is no plain identifier.
QString linhaFiltroAtivo(const QString& campo, bool ativos, bool inativos);

// The sort of the older dialog, on the whole text: the head before the first "where" (or "order by"),
// the condition kept, and " order by " + `colunaCitada` with a direction that alternates between
// " ASC /* ORDER ASC */" and " DESC /* ORDER DESC */" on each call for the same column.
QString ordenaTextoPorTitulo(const QString& sql, const QString& colunaCitada);

enum class ModoTrecho { Conteudo, Iniciado, Finalizado };
// The :WordSearch pattern of the older dialog: the text trimmed, in upper case, with '%' on the
// side(s) the mode asks.
QString padraoWordSearch(const QString& texto, ModoTrecho modo);

}  // namespace pesquisa
