/*
 * Edits the SQL of lookup queries as text, so that searching and sorting can be repeated without
 * clauses piling up. A caller's query is first wrapped as a subquery followed by two marker
 * comments; later edits find those markers from the end and replace only what follows them.
 * Conditions are built apart from their values: predicado yields the operator text and the value
 * to bind, and condicaoPesquisa puts the column in front. The older dialog has no markers, so its
 * sort cuts the whole text at its keywords instead.
 */
#include "pesquisa_clausulas.h"

#include "core/error.h"
#include "db/identifiers.h"

namespace pesquisa {

namespace {

// Both CRLF and LF end a line here, so no stray carriage return is left in a line of a CRLF text;
// blank lines are kept.
QStringList linhasDe(const QString& texto) {
    QString normal = texto;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return normal.split(QLatin1Char('\n'));
}

// Takes off one line break at most: "A\r\n\r\n" becomes "A\r\n".
QString semQuebraFinal(QString texto) {
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    else if (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    return texto;
}

}  // namespace

const QString& identificadorSimples(const QString& nome) {
    return platform::db::requireIdentifier(nome, platform::db::IdentifierForm::Plain);
}

int ultimaLinhaCom(const platform::db::SqlLines& sql, const QString& texto, int aPartirDe) {
    for (int i = sql.count() - 1; i >= aPartirDe && i >= 0; --i)
        if (sql[i].contains(texto))
            return i;
    return -1;
}

// For the two-line text "SELECT A", "FROM T" and the order field NOME the result has seven lines:
// the opening, the two lines, the closing bracket, both markers and the ORDER BY line. That last
// line sits behind the ORDER BY marker, so the first title sort replaces it.
QStringList consultaEnvolvida(const QString& sqlChamador, const QString& campoOrdem) {
    QStringList linhas{QStringLiteral("SELECT * FROM (")};
    linhas << linhasDe(sqlChamador) << QStringLiteral(")") << kMarcadorWhere << kMarcadorOrderBy;
    const QString ordem = campoOrdem.trimmed();
    if (!ordem.isEmpty())
        linhas << QStringLiteral("ORDER BY ") + platform::db::quoteIdentifier(identificadorSimples(ordem));
    return linhas;
}

QStringList consultaEnvolvidaRelatorio(const QString& sqlChamador) {
    QStringList linhas{QStringLiteral("SELECT T.*  FROM (")};
    linhas << linhasDe(sqlChamador) << QStringLiteral(") T ") << kMarcadorWhere << kMarcadorOrderBy;
    return linhas;
}

void substituiCondicao(platform::db::SqlLines& sql, const QString& linhaCondicao) {
    int w = ultimaLinhaCom(sql, kMarcadorWhere);
    const int o = ultimaLinhaCom(sql, kMarcadorOrderBy);
    if (w < 0)  // no WHERE marker: the condition goes before the ORDER BY marker, or at the end
        w = o >= 0 ? o : sql.count();
    else if (o > w)
        for (int i = w; i < o; ++i)
            sql.remove(w);
    sql.insert(w, kMarcadorWhere);
    sql.insert(w + 1, linhaCondicao);
}

void substituiOrdem(platform::db::SqlLines& sql, const QString& colunaCitada) {
    const int o = ultimaLinhaCom(sql, kMarcadorOrderBy, 1);
    if (o >= 0)
        sql.truncate(o);
    else
        sql.add(kMarcadorWhere);
    sql.add(kMarcadorOrderBy);
    sql.add(QStringLiteral("ORDER BY ") + colunaCitada);
}

// The match is case-sensitive, and an empty name is refused even if the list holds one.
QString citaColuna(const QStringList& campos, const QString& coluna) {
    if (coluna.isEmpty() || !campos.contains(coluna))
        throw platform::Error(QStringLiteral("Campo de pesquisa inválido: %1").arg(coluna));
    return platform::db::quoteIdentifier(coluna);
}

// The three word operators must stay in the first three positions: predicado takes everything from
// index 3 on as a comparison sign to be copied into the SQL.
const QStringList& operadores5() {
    static const QStringList lista{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("<>")};
    return lista;
}

// Holds the same operators as operadores5, but the first three stand in another order, so an index
// from one list must not be used in the other. predicado compares the operator's text and
// therefore serves both.
const QStringList& operadores2() {
    static const QStringList lista{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("<>")};
    return lista;
}

// The wildcards go into the bound value, not the SQL text: "Contendo" with " ana " gives "LIKE
// :VALOR_PESQUISA" and the value "%ana%".
Predicado predicado(const QString& operador, const QString& valor) {
    const QString v = valor.trimmed();
    const QString bind = QLatin1Char(':') + kParametroPesquisa;
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + bind, v + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v};
    // An unknown operator has index -1 and falls through to the error, so only text from the fixed
    // list is ever written into the query.
    if (operadores5().indexOf(operador) >= 3)
        return {operador + QLatin1Char(' ') + bind, v};
    throw platform::Error(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
}

// Column and value are folded the same way, which makes the comparison ignore case. Maiusculas
// with the column "NOME", "Iniciado" and "ana" gives WHERE Upper("NOME") LIKE :VALOR_PESQUISA with
// the value "ANA%".
Condicao condicaoPesquisa(const QString& colunaCitada, ModoCaixa modo, const QString& operador,
                          const QString& texto) {
    QString expressao = colunaCitada;
    QString valor = texto;
    switch (modo) {
    case ModoCaixa::Maiusculas:
        expressao = QStringLiteral("Upper(") + colunaCitada + QLatin1Char(')');
        valor = texto.toUpper();
        break;
    case ModoCaixa::Minusculas:
        expressao = QStringLiteral("Lower(") + colunaCitada + QLatin1Char(')');
        valor = texto.toLower();
        break;
    case ModoCaixa::Identico:
        break;
    }
    const Predicado p = predicado(operador, valor);
    return {QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + p.texto, p.valor};
}

QString linhaFiltroAtivo(const QString& campo, bool ativos, bool inativos) {
    // The name is checked before the flags, so a bad one fails even when no filter line would
    // result.
    identificadorSimples(campo);
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
    return {};
}

// Keywords are located in a lower-case copy, but the pieces are cut from the original text, which
// keeps its case. When the text already sorts by this column with the ASC comment, the new sort is
// DESC; on the next call that ASC text is no longer found, so the direction turns back to ASC.
QString ordenaTextoPorTitulo(const QString& sql, const QString& colunaCitada) {
    const QString minusculo = sql.toLower();
    const int w = minusculo.indexOf(QLatin1String("where"));
    const int o = minusculo.indexOf(QLatin1String("order by"));

    QString cabeca;
    QString condicao;
    QString ordem;
    if (w >= 0) {
        cabeca = sql.left(w);
        // Six characters cover "where" and the one separator after it; the nine used for the sort
        // below cover "order by" and its separator.
        const int inicio = w + 6;
        condicao = o > w ? sql.mid(inicio, o - inicio) : semQuebraFinal(sql.mid(inicio));
    } else {
        cabeca = o >= 0 ? sql.left(o) : semQuebraFinal(sql);
    }
    if (o >= 0 && (w < 0 || o > w))
        ordem = semQuebraFinal(sql.mid(o + 9));

    QString novo = cabeca;
    if (!condicao.trimmed().isEmpty())
        novo += QStringLiteral(" where ") + condicao.trimmed();
    const QString crescente = QStringLiteral(" order by ") + colunaCitada + QStringLiteral(" ASC /* ORDER ASC */");
    const QString direcao = sql.contains(crescente) ? QStringLiteral(" DESC /* ORDER DESC */")
                                                    : QStringLiteral(" ASC /* ORDER ASC */");
    if (ordem != colunaCitada)
        novo += QStringLiteral(" order by ") + colunaCitada + direcao;
    return novo;
}

// "ana" becomes "ANA%" for Iniciado, "%ANA" for Finalizado and "%ANA%" for Conteudo.
QString padraoWordSearch(const QString& texto, ModoTrecho modo) {
    const QString t = texto.trimmed().toUpper();
    switch (modo) {
    case ModoTrecho::Iniciado:
        return t + QLatin1Char('%');
    case ModoTrecho::Finalizado:
        return QLatin1Char('%') + t;
    case ModoTrecho::Conteudo:
        break;
    }
    return QLatin1Char('%') + t + QLatin1Char('%');
}

}  // namespace pesquisa
