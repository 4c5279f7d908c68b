// The marker-line editing of the lookups and of the title sort, without a screen.
#include "pesquisa_clausulas.h"

#include "core/error.h"
#include "db/query.h"

#include <gtest/gtest.h>

namespace {

// Must equal the marker lines written by the library to the letter, since the tests compare whole
// lines.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

QStringList linhas(const platform::db::Query& q) { return q.SQL().lines(); }

TEST(PesquisaClausulas, WrapsTheCallersTextUntouched) {
    // Mixes both kinds of line break and a marker with a leading space: the breaks only split the
    // text, and the indentation is kept.
    const QString chamador = QStringLiteral("SELECT CODIGO, NOME\r\n  FROM T\n /* Clausula WHERE */\n WHERE X = 1");
    EXPECT_EQ(pesquisa::consultaEnvolvida(chamador),
              QStringList({"SELECT * FROM (", "SELECT CODIGO, NOME", "  FROM T", " /* Clausula WHERE */",
                           " WHERE X = 1", ")", kWhere, kOrderBy}));
    // The order field is trimmed and quoted, and its ORDER BY line goes after the marker.
    EXPECT_EQ(pesquisa::consultaEnvolvida(QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("  NOME ")).last(),
              QStringLiteral("ORDER BY \"NOME\""));
    // A field of blanks counts as none: the marker stays last, ready for a later sort.
    EXPECT_EQ(pesquisa::consultaEnvolvida(QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("   ")).last(), kOrderBy);
    EXPECT_EQ(pesquisa::consultaEnvolvidaRelatorio(QStringLiteral("SELECT 0 SEL, CODIGO FROM T")),
              QStringList({"SELECT T.*  FROM (", "SELECT 0 SEL, CODIGO FROM T", ") T ", kWhere, kOrderBy}));

    // The order field comes from calling code and enters the text: plain identifiers only.
    for (const char* ruim : {"NOME\"; DROP TABLE T; --", "NOME DESC", "1", "T.NOME"})
        EXPECT_THROW(pesquisa::consultaEnvolvida(QStringLiteral("SELECT 1 FROM DUAL"), QString::fromUtf8(ruim)),
                     platform::Error)
            << ruim;
}

// A search replaces only the lines between the dialog's markers; a sort only the lines from the
// ORDER BY marker on; each keeps what the other wrote, and the caller's own markers stay.
TEST(PesquisaClausulas, SearchAndSortReplaceTheirOwnLines) {
    // Needs no session, as only the statement's text is edited and nothing is run.
    platform::db::Query q;
    q.SQL().setLines(pesquisa::consultaEnvolvida(
        QStringLiteral("SELECT * FROM T\n/* Clausula WHERE */\n/* Clausula ORDER BY */"), QStringLiteral("CODIGO")));
    // The caller's own markers sit inside the parentheses, ahead of the dialog's pair. An edit
    // that took the first marker it found would change these five lines.
    const QStringList cabeca{"SELECT * FROM (", "SELECT * FROM T", kWhere, kOrderBy, ")"};

    // The condition is passed as a whole line with its WHERE, whereas substituiOrdem below takes
    // just the quoted column and adds ORDER BY itself.
    pesquisa::substituiCondicao(q.SQL(), QStringLiteral("WHERE A"));
    EXPECT_EQ(linhas(q), cabeca + QStringList({kWhere, "WHERE A", kOrderBy, "ORDER BY \"CODIGO\""}));

    // A second search has to replace "WHERE A"; were it added, the statement would carry two WHERE
    // lines.
    pesquisa::substituiCondicao(q.SQL(), QStringLiteral("WHERE B"));
    EXPECT_EQ(linhas(q), cabeca + QStringList({kWhere, "WHERE B", kOrderBy, "ORDER BY \"CODIGO\""}));

    pesquisa::substituiOrdem(q.SQL(), QStringLiteral("\"NOME\""));
    EXPECT_EQ(linhas(q), cabeca + QStringList({kWhere, "WHERE B", kOrderBy, "ORDER BY \"NOME\""}));

    // Now the sort comes first and the search second, to show that the search leaves the new order
    // in place.
    pesquisa::substituiOrdem(q.SQL(), QStringLiteral("\"CODIGO\""));
    pesquisa::substituiCondicao(q.SQL(), QStringLiteral("WHERE C"));
    EXPECT_EQ(linhas(q), cabeca + QStringList({kWhere, "WHERE C", kOrderBy, "ORDER BY \"CODIGO\""}));

    // A statement without markers gets both on its first sort.
    platform::db::Query semMarcas;
    semMarcas.SQL().setText(QStringLiteral("SELECT * FROM T"));
    // The WHERE marker is added along with the order, so a later search has a place for its
    // condition.
    pesquisa::substituiOrdem(semMarcas.SQL(), QStringLiteral("\"NOME\""));
    EXPECT_EQ(linhas(semMarcas), QStringList({"SELECT * FROM T", kWhere, kOrderBy, "ORDER BY \"NOME\""}));
}

TEST(PesquisaClausulas, QuotesOnlyTheQuerysOwnFields) {
    // "A\"B" and "Misto" are names that are valid only when quoted, so they show that quoting
    // keeps them exact.
    const QStringList campos{"CODIGO", "NOME", "A\"B", "Misto"};
    EXPECT_EQ(pesquisa::citaColuna(campos, QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
    // A quote inside the name is doubled, as SQL requires: A"B becomes "A""B".
    EXPECT_EQ(pesquisa::citaColuna(campos, QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
    EXPECT_EQ(pesquisa::citaColuna(campos, QStringLiteral("Misto")), QStringLiteral("\"Misto\""));
    // The match is exact, case included, so "nome" is refused although NOME is listed; ROWID is
    // refused because it is not in the list.
    for (const char* ruim : {"", "nome", "NOME\") OR (1=1", "ROWID"})
        EXPECT_THROW(pesquisa::citaColuna(campos, QString::fromUtf8(ruim)), platform::Error) << ruim;
}

TEST(PesquisaClausulas, PredicateBindsTheTypedValue) {
    // Operator and typed value go in; the SQL text and the value to bind come out. " ana " with
    // "Contendo" is trimmed, then wrapped to "%ana%".
    const struct {
        const char* operador;
        const char* valor;
        const char* texto;
        const char* ligado;
    } casos[] = {
        {"Contendo", " ana ", "LIKE :VALOR_PESQUISA", "%ana%"},
        {"Iniciado", "ana", "LIKE :VALOR_PESQUISA", "ana%"},
        {"Finalizado", "ana", "LIKE :VALOR_PESQUISA", "%ana"},
        {"Contendo", "10%_x", "LIKE :VALOR_PESQUISA", "%10%_x%"},  // the user's wildcards keep their meaning
        {"=", "x' OR '1'='1", "= :VALOR_PESQUISA", "x' OR '1'='1"},
        {"<", "5", "< :VALOR_PESQUISA", "5"},
        {"<=", "5", "<= :VALOR_PESQUISA", "5"},
        {">", "5", "> :VALOR_PESQUISA", "5"},
        {">=", "5", ">= :VALOR_PESQUISA", "5"},
        {"<>", " 5 ", "<> :VALOR_PESQUISA", "5"},
    };
    // The typed value shows up in p.valor alone; p.texto holds the operator and the parameter
    // name, even for input that contains quotes.
    for (const auto& c : casos) {
        const pesquisa::Predicado p = pesquisa::predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
        EXPECT_EQ(p.texto, QString::fromUtf8(c.texto)) << c.operador;
        EXPECT_EQ(p.valor, QString::fromUtf8(c.ligado)) << c.operador;
    }
    // The operator becomes part of the statement, so it must be one of the listed names exactly:
    // lower-case "contendo" fails, and so does "LIKE", which appears only in the result.
    for (const char* ruim : {"", "LIKE", "= 1 OR 1", "contendo"})
        EXPECT_THROW(pesquisa::predicado(QString::fromUtf8(ruim), QStringLiteral("a")), platform::Error) << ruim;

    // Both lists hold the same nine operators, but callers choose the default by position:
    // "Contendo" is 3 here and 1 in operadores2, so reordering either list changes what the
    // dialogs start with.
    EXPECT_EQ(pesquisa::operadores5(),
              QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(pesquisa::operadores2(),
              QStringList({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
}

TEST(PesquisaClausulas, CaseModeShapesColumnAndValue) {
    using pesquisa::ModoCaixa;
    // Column and value must be folded the same way, or rows would be missed. The one input " aÍs "
    // has both cases and an accented letter, so each mode gives a different value.
    const struct {
        ModoCaixa modo;
        const char* linha;
        const char* valor;
    } casos[] = {
        {ModoCaixa::Maiusculas, "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA", "%AÍS%"},
        {ModoCaixa::Minusculas, "WHERE Lower(\"NOME\") LIKE :VALOR_PESQUISA", "%aís%"},
        {ModoCaixa::Identico, "WHERE \"NOME\" LIKE :VALOR_PESQUISA", "%aÍs%"},
    };
    for (const auto& c : casos) {
        // The column arrives already quoted, in the form citaColuna returns.
        const pesquisa::Condicao condicao =
            pesquisa::condicaoPesquisa(QStringLiteral("\"NOME\""), c.modo, QStringLiteral("Contendo"),
                                       QString::fromUtf8(" aÍs "));
        EXPECT_EQ(condicao.linha, QString::fromUtf8(c.linha));
        EXPECT_EQ(condicao.valor, QString::fromUtf8(c.valor));
    }
}

TEST(PesquisaClausulas, ActiveFlagLine) {
    const QString campo = QStringLiteral("ATIVO");
    // The surrounding spaces are part of the expected line, which continues a condition rather
    // than starting one.
    EXPECT_EQ(pesquisa::linhaFiltroAtivo(campo, true, false), QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(pesquisa::linhaFiltroAtivo(campo, false, true), QStringLiteral(" AND ATIVO = 0 "));
    // Both flags and no flag give the same empty line, so the result cannot tell them apart; the
    // dialog itself turns down the case with neither box ticked.
    EXPECT_EQ(pesquisa::linhaFiltroAtivo(campo, true, true), QString());
    EXPECT_EQ(pesquisa::linhaFiltroAtivo(campo, false, false), QString());
    // The name enters the line unquoted, so a quoted or qualified name is refused as well as an
    // expression.
    for (const char* ruim : {"", "ATIVO = 1 OR 1", "\"ATIVO\"", "T.ATIVO"})
        EXPECT_THROW(pesquisa::linhaFiltroAtivo(QString::fromUtf8(ruim), true, false), platform::Error) << ruim;
}

// The older dialog sorts on the whole text, keeping the condition and switching the direction.
TEST(PesquisaClausulas, TitleSortOfTheOlderDialogAlternates) {
    // Upper-case keywords and a trailing line break on purpose: the result has "where" in lower
    // case and no break at the end.
    const QString base = QStringLiteral("SELECT CODIGO, NOME FROM T\nWHERE UPPER(NOME) LIKE :WordSearch\n");
    // The call receives just the text and the column, so the direction for the next click travels
    // in the text, in the closing comment.
    const QString primeiro = pesquisa::ordenaTextoPorTitulo(base, QStringLiteral("\"NOME\""));
    EXPECT_EQ(primeiro, QStringLiteral("SELECT CODIGO, NOME FROM T\n where UPPER(NOME) LIKE :WordSearch"
                                       " order by \"NOME\" ASC /* ORDER ASC */"));
    // The same title again: descending, then ascending; the condition stays, once.
    const QString segundo = pesquisa::ordenaTextoPorTitulo(primeiro, QStringLiteral("\"NOME\""));
    // Feeding each result into the next call imitates repeated clicks on one title: ASC, DESC,
    // ASC.
    const QString terceiro = pesquisa::ordenaTextoPorTitulo(segundo, QStringLiteral("\"NOME\""));
    EXPECT_TRUE(segundo.endsWith(QStringLiteral(" where UPPER(NOME) LIKE :WordSearch order by \"NOME\" DESC /* ORDER DESC */")))
        << segundo.toStdString();
    EXPECT_TRUE(terceiro.endsWith(QStringLiteral(" where UPPER(NOME) LIKE :WordSearch order by \"NOME\" ASC /* ORDER ASC */")))
        << terceiro.toStdString();
    // The count is case-sensitive and works because the rewritten keywords are in lower case; a
    // clause added again instead of replaced would give 2.
    EXPECT_EQ(terceiro.count(QStringLiteral("where")), 1);
    EXPECT_EQ(terceiro.count(QStringLiteral("order by")), 1);
    // Another column starts ascending.
    EXPECT_TRUE(pesquisa::ordenaTextoPorTitulo(primeiro, QStringLiteral("\"CODIGO\""))
                    .endsWith(QStringLiteral(":WordSearch order by \"CODIGO\" ASC /* ORDER ASC */")));

    // Covers no clause, a trailing line break, an existing order and mixed-case keywords. The
    // double spaces are exact: the blank before the old keyword stays and the new clause brings
    // its own.
    const struct {
        const char* sql;
        const char* novo;
    } casos[] = {
        {"SELECT * FROM T", "SELECT * FROM T order by \"NOME\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T\r\n", "SELECT * FROM T order by \"NOME\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T ORDER BY CODIGO", "SELECT * FROM T  order by \"NOME\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T Where A = 1 Order By CODIGO\n",
         "SELECT * FROM T  where A = 1 order by \"NOME\" ASC /* ORDER ASC */"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(pesquisa::ordenaTextoPorTitulo(QString::fromUtf8(c.sql), QStringLiteral("\"NOME\"")),
                  QString::fromUtf8(c.novo))
            << c.sql;
}

TEST(PesquisaClausulas, WordSearchPatternOfTheOlderDialog) {
    using pesquisa::ModoTrecho;
    // Trimmed and upper-cased, accents included, to suit statements that compare UPPER(NOME) with
    // the parameter.
    EXPECT_EQ(pesquisa::padraoWordSearch(QStringLiteral(" aís "), ModoTrecho::Conteudo), QStringLiteral("%AÍS%"));
    EXPECT_EQ(pesquisa::padraoWordSearch(QStringLiteral("ana"), ModoTrecho::Iniciado), QStringLiteral("ANA%"));
    EXPECT_EQ(pesquisa::padraoWordSearch(QStringLiteral("ana"), ModoTrecho::Finalizado), QStringLiteral("%ANA"));
    // An empty search gives "%%", which in a LIKE matches any non-null text, so the list comes up
    // unfiltered.
    EXPECT_EQ(pesquisa::padraoWordSearch(QString(), ModoTrecho::Conteudo), QStringLiteral("%%"));
}

}  // namespace
