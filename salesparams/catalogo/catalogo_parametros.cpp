/*
 * Expands the .def lists into three constant tables and builds from them the table's DDL, the row
 * query, the new-row defaults and the name lookups. A column added to a list therefore changes all
 * of these together. The query writes its fields in a fixed order, row columns, then joined, then
 * computed, and nomesColunasExibidas keeps that order for the last two. Nothing here runs SQL; the
 * functions return text, values and views of the tables.
 */
#include "catalogo_parametros.h"

#include <QHash>
#include <QSet>

namespace catalogo_parametros {

namespace {

#define SEM_PADRAO Valor{}
#define SEM_NVL Valor{}
// #n keeps the number as the list writes it, so literal can copy it into the SQL unchanged and
// valor can tell whole from decimal by its point.
#define PADRAO_NUMERO(n) Valor{TipoValor::Numero, #n}
#define PADRAO_TEXTO(t) Valor{TipoValor::Texto, t}
// A cleared column: existe() is true for it, so valoresPadrao lists it with a null value, whereas
// SEM_PADRAO leaves the column out of that list.
#define PADRAO_NULO Valor{TipoValor::Nulo, nullptr}
#define NVL_NUMERO(n) Valor{TipoValor::Numero, #n}
#define NVL_TEXTO(t) Valor{TipoValor::Texto, t}

// The two macros differ only in the last flag: a column outside the query still reaches the DDL
// and the new-row defaults, but sqlConsulta skips it.
constexpr ColunaLinha kColunas[] = {
#define COLUNA(nome, tipo, padrao, nvl, formato, aba, subAba) {#nome, tipo, padrao, nvl, formato, aba, subAba, true},
#define COLUNA_FORA_DA_CONSULTA(nome, tipo, padrao, nvl, formato, aba, subAba) {#nome, tipo, padrao, nvl, formato, aba, subAba, false},
#include "parametros_colunas.def"
#undef COLUNA
#undef COLUNA_FORA_DA_CONSULTA
};

constexpr ColunaJuntada kJuntadas[] = {
#define JUNCAO(tabela, chave, coluna, nome, origem) {tabela, #chave, #coluna, #nome, #origem, Juncao::Externa},
#define JUNCAO_INTERNA(tabela, chave, coluna, nome, origem) {tabela, #chave, #coluna, #nome, #origem, Juncao::Interna},
#define JUNCAO_CONTA_DA_EMPRESA(tabela, chave, coluna, nome, origem) {tabela, #chave, #coluna, #nome, #origem, Juncao::ContaDaEmpresa},
#include "parametros_juncoes.def"
#undef JUNCAO
#undef JUNCAO_INTERNA
#undef JUNCAO_CONTA_DA_EMPRESA
};

#define HORA_TEXTO Regra::HoraTexto
#define INDICADOR Regra::Indicador
#define EMPRESA_LOCAL Regra::EmpresaLocal
#define ULTIMA_EXECUCAO_JOB Regra::UltimaExecucaoJob
#define PROXIMA_EXECUCAO_JOB Regra::ProximaExecucaoJob
#define DBLINK Regra::DbLink

constexpr ColunaCalculada kCalculadas[] = {
#define CALCULADA(nome, regra, coluna, padrao, aba, subAba) {#nome, regra, #coluna, padrao, aba, subAba},
#include "parametros_calculadas.def"
#undef CALCULADA
};

// Built on first use. The pointers stay valid because they point into kColunas, which lives as
// long as the program. colunaLinha looks names up in upper case, so a catalogue name with a
// lower-case letter would not be found.
const QHash<QString, const ColunaLinha*>& indiceColunas() {
    static const QHash<QString, const ColunaLinha*> indice = [] {
        QHash<QString, const ColunaLinha*> h;
        for (const ColunaLinha& c : kColunas)
            h.insert(QLatin1String(c.nome), &c);
        return h;
    }();
    return indice;
}

// The value as SQL text. A quote inside a text is doubled so that it does not end the literal:
// D'Oeste becomes 'D''Oeste'. Numbers are copied as written.
QString literal(const Valor& v) {
    if (v.tipo == TipoValor::Texto)
        return QLatin1Char('\'') + QString::fromUtf8(v.texto).replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
    return QString::fromLatin1(v.texto);
}

QString u8(const char* s) { return QString::fromUtf8(s); }

// One display column as a scalar subquery on the row P (a join of every lookup table would pass
// the 64 tables SQLite takes in one join).
QString expressaoJuntada(const ColunaJuntada& j) {
    const QString tabela = u8(j.tabela), chave = u8(j.chave), linha = u8(j.colunaLinha), origem = u8(j.origem);
    // The account of the row's own company wins; only when that gives Null is the account looked
    // for in the companies that have it as a branch. Several companies can match there, and MIN
    // reduces them to the single row a scalar subquery may return.
    if (j.juncao == Juncao::ContaDaEmpresa)
        return QStringLiteral("NVL((SELECT J.%1 FROM %2 J WHERE J.%3 = P.%4 AND J.CODIGO_EMPRESA = P.CODIGO_EMPRESA),\n"
                              "        (SELECT MIN(J.%1) FROM %2 J, TARVO_FIS.FILIAL F WHERE J.%3 = P.%4\n"
                              "            AND F.CODIGO_EMPRESA = J.CODIGO_EMPRESA AND F.CODIGO_EMPRESA_FILIAL = P.CODIGO_EMPRESA))")
            .arg(origem, tabela, chave, linha);
    return QStringLiteral("(SELECT J.%1 FROM %2 J WHERE J.%3 = P.%4)").arg(origem, tabela, chave, linha);
}

// Each rule becomes one scalar expression on the row P, without an alias; sqlConsulta adds the
// column name.
QString expressaoCalculada(const ColunaCalculada& c) {
    const QString linha = u8(c.colunaLinha);
    switch (c.regra) {
    case Regra::HoraTexto:
        return QStringLiteral("SUBSTR(TARVO.CONVERTE_NUMERO_EM_HORAS(P.%1), 1, 10)").arg(linha);
    case Regra::Indicador:
        return QStringLiteral("DECODE(P.%1, NULL, 0, 1)").arg(linha);
    case Regra::EmpresaLocal:
        return QStringLiteral("NVL((SELECT J.RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA J WHERE J.CODIGO_EMPRESA = P.%1),\n"
                              "        'A Empresa Local será a mesma do título')")
            .arg(linha);
    case Regra::UltimaExecucaoJob:
    case Regra::ProximaExecucaoJob:
        return QStringLiteral("(SELECT J.%1 FROM DBA_JOBS J WHERE J.JOB = P.%2)")
            .arg(c.regra == Regra::UltimaExecucaoJob ? QStringLiteral("LAST_DATE") : QStringLiteral("NEXT_DATE"), linha);
    // Two cases are kept apart: a Null warehouse code gives Null, while a code that leads to no
    // link gives the fixed text.
    case Regra::DbLink:
        return QStringLiteral("CASE WHEN P.%1 IS NULL THEN NULL ELSE\n"
                              "        NVL((SELECT U.DBLINK FROM TARVO_MAT.ALMOXARIFADO A, TARVO.UNIDADE U\n"
                              "              WHERE A.CODIGO_ALMOXARIFADO = P.%1 AND U.CODIGO_EMPRESA = A.CODIGO_EMPRESA),\n"
                              "            'DBLink não cadastrado!') END")
            .arg(linha);
    }
    return {};
}

}  // namespace

// The point decides the number's type: "0.5" gives the double 0.5 and "12" the 64-bit integer 12.
// Nenhum and Nulo both give a null QVariant, so a caller that must tell them apart asks existe()
// first.
QVariant Valor::valor() const {
    switch (tipo) {
    case TipoValor::Numero: {
        const QString t = QString::fromLatin1(texto);
        if (t.contains(QLatin1Char('.')))
            return t.toDouble();
        return t.toLongLong();
    }
    case TipoValor::Texto:
        return QString::fromUtf8(texto);
    case TipoValor::Nenhum:
    case TipoValor::Nulo:
        break;
    }
    return {};
}

std::span<const ColunaLinha> colunasLinha() { return kColunas; }
std::span<const ColunaJuntada> colunasJuntadas() { return kJuntadas; }
std::span<const ColunaCalculada> colunasCalculadas() { return kCalculadas; }

const ColunaLinha* colunaLinha(const QString& nome) { return indiceColunas().value(nome.toUpper(), nullptr); }

bool colunaExibida(const QString& nome) {
    static const QSet<QString> nomes = [] {
        // Held in a local so that both iterators below belong to the same list.
        const QStringList todos = nomesColunasExibidas();
        return QSet<QString>(todos.cbegin(), todos.cend());
    }();
    return nomes.contains(nome.toUpper());
}

QStringList nomesColunasExibidas() {
    QStringList nomes;
    for (const ColunaJuntada& j : kJuntadas)
        nomes << QLatin1String(j.nome);
    for (const ColunaCalculada& c : kCalculadas)
        nomes << QLatin1String(c.nome);
    return nomes;
}

QString ddlTabela() {
    QStringList linhas;
    for (const ColunaLinha& c : kColunas) {
        // The name is padded to 31 characters to align the types: CODIGO_EMPRESA has 14 and gets
        // 17 spaces. A longer name is not cut.
        QString linha = QStringLiteral("    %1 %2").arg(QString::fromLatin1(c.nome).leftJustified(31), QLatin1String(c.tipo));
        if (qstrcmp(c.nome, "CODIGO_EMPRESA") == 0)
            linha += QStringLiteral(" PRIMARY KEY");
        linhas << linha;
    }
    return QStringLiteral("CREATE TABLE TARVO_VEN.PARAMETROS (\n%1\n)").arg(linhas.join(QStringLiteral(",\n")));
}

QString sqlConsulta() {
    QStringList campos;
    for (const ColunaLinha& c : kColunas) {
        if (!c.naConsulta)
            continue;
        const QString nome = QLatin1String(c.nome);
        // The value keeps its column's own name as alias, so readers find the field under the same
        // name with or without NVL. Both arguments go into one arg call, so a percent sign in the
        // literal is not taken for a placeholder.
        campos << (c.nvl.existe() ? QStringLiteral("NVL(P.%1, %2) %1").arg(nome, literal(c.nvl)) : QStringLiteral("P.") + nome);
    }
    for (const ColunaJuntada& j : kJuntadas) {
        if (j.juncao == Juncao::Interna)
            campos << QStringLiteral("E.%1 %2").arg(u8(j.origem), u8(j.nome));
        else
            campos << expressaoJuntada(j) + QLatin1Char(' ') + u8(j.nome);
    }
    for (const ColunaCalculada& c : kCalculadas)
        campos << expressaoCalculada(c) + QLatin1Char(' ') + u8(c.nome);
    // One alias E serves every inner-joined column and the last entry's join is the one kept, so
    // all Interna entries must name the same table, key and row column.
    QString juncaoInterna;
    for (const ColunaJuntada& j : kJuntadas)
        if (j.juncao == Juncao::Interna)
            juncaoInterna = QStringLiteral(" INNER JOIN %1 E ON E.%2 = P.%3\n").arg(u8(j.tabela), u8(j.chave), u8(j.colunaLinha));
    return QStringLiteral("SELECT %1\n  FROM TARVO_VEN.PARAMETROS P\n%2"
                          " WHERE P.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM TARVO.EMPRESAS_PERMITIDAS X)\n"
                          " ORDER BY P.CODIGO_EMPRESA")
        .arg(campos.join(QStringLiteral(",\n       ")), juncaoInterna);
}

QList<QPair<QString, QVariant>> valoresPadrao() {
    QList<QPair<QString, QVariant>> valores;
    for (const ColunaLinha& c : kColunas)
        if (c.padrao.existe())
            valores.append({QLatin1String(c.nome), c.padrao.valor()});
    for (const ColunaCalculada& c : kCalculadas)
        if (c.padrao.existe())
            valores.append({QLatin1String(c.nome), c.padrao.valor()});
    return valores;
}

}  // namespace catalogo_parametros
