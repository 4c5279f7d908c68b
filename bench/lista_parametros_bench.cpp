// The sales-parameter list opened in tarvo-host until its rows are shown (libQuarnet's own
// connection, the row query with every display column, the grid), against `tarvo-host --sql`
// printing the same rows (every column of the row and the company name, no display column) from
// the same file: whole processes, in turns. Both sides must show the same companies and names.
#include "processos.h"

#include "support/parametros.h"

#include "db/session.h"
#include "host/host_database.h"
#include "host/user_model.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Measures whole runs of tarvo-host that open the parameter list, each followed by a run of the
// same program printing kLinhas. Banco prepares the file once per benchmark size, and a one-line
// script makes the list write its grid to a text file. linhasDaGrade and linhasDoSql reduce the
// two outputs to the same company and name lines, which must be equal before a turn's times are
// kept. This password is given to the database's user in Banco and passed to both processes
// through the environment.
constexpr auto kSenha = "senha da bancada";

// The order matters, because the two outputs are compared line by line. linhasDoSql finds its two
// columns by name, so both must stay in the select list.
constexpr auto kLinhas = R"(SELECT P.*, E.RAZAO_SOCIAL
  FROM TARVO_VEN.PARAMETROS P
 INNER JOIN TARVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM TARVO.EMPRESAS_PERMITIDAS X)
 ORDER BY P.CODIGO_EMPRESA)";

// The demo database with companies 1 to `empresas`, each with a parameter row, all allowed to the
// database's user, who logs in with kSenha.
struct Banco {
    // Declared before `arquivo`, whose initializer uses it: members are initialized in the order
    // they are declared.
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("bench.db"));

    explicit Banco(int empresas) {
        auto sessao = host::openSession(arquivo);
        host::installSchema(*sessao);
        host::installDemoData(*sessao);
        sessao->begin();
        QList<int> todas;
        for (int e = 1; e <= empresas; ++e) {
            todas << e;
            // The demo data may already have this company, so only missing ones are inserted,
            // named like EMPRESA 7.
            if (sessao->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"),
                               {{QStringLiteral("E"), e}})
                    .toInt() == 0)
                sessao->execute(QStringLiteral("INSERT INTO TARVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:E, :R)"),
                                {{QStringLiteral("E"), e}, {QStringLiteral("R"), QStringLiteral("EMPRESA %1").arg(e)}});
            // The second value cycles through 2, 3, 1 for companies 1, 2, 3, so the rows are not
            // all alike.
            testsupport::gravaParametros(*sessao, e,
                                         {{QStringLiteral("CATEGORIA_TRANSFERENCIA"), 1},
                                          {QStringLiteral("ALMOXARIFADO_PRODUTO_1"), 1 + e % 3},
                                          {QStringLiteral("NUMERO_JOB_PONTUALIDADE"), 57},
                                          {QStringLiteral("MULTICTE_CONTA_CONTABIL"), QStringLiteral("4.1.2.05")}});
        }
        // Leaves no parameter row above `empresas`, so the list can be expected to show exactly
        // that many.
        sessao->execute(QStringLiteral("DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA > :N"),
                        {{QStringLiteral("N"), empresas}});
        const QString usuario = sessao->user();
        host::users::criaUsuario(*sessao, usuario, QString::fromLatin1(kSenha));
        // With every company allowed, the EMPRESAS_PERMITIDAS condition in kLinhas drops none of
        // them.
        host::users::defineEmpresas(*sessao, usuario, todas);
        // The measured processes open the file on their own and would not see uncommitted rows.
        sessao->commit();
    }
};

// Company and name of each row: the grid dump's lines, or the --sql lines by the two columns.
QStringList linhasDaGrade(const QByteArray& dump) {
    // Past the caption line, the lines are compared as they are, so the grid must dump just the
    // company and the name, separated by a tab.
    QStringList linhas = QString::fromUtf8(dump).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!linhas.isEmpty())
        linhas.removeFirst();   // captions
    return linhas;
}

QStringList linhasDoSql(const QByteArray& saida) {
    QStringList linhas = QString::fromUtf8(saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty())
        return {};
    const QStringList cabecalho = linhas.takeFirst().split(QLatin1Char('\t'));
    // A missing column gives -1, for which value() returns an empty string; the lines then differ
    // from the grid's and the benchmark fails instead of reading out of range.
    const qsizetype empresa = cabecalho.indexOf(QLatin1String("CODIGO_EMPRESA"));
    const qsizetype nome = cabecalho.indexOf(QLatin1String("RAZAO_SOCIAL"));
    QStringList pares;
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        // A row for company 3 becomes "3", a tab and "EMPRESA 3", whatever other columns lie
        // between.
        pares << campos.value(empresa) + QLatin1Char('\t') + campos.value(nome);
    }
    return pares;
}

void BM_ListaParametros(benchmark::State& state) {
    const int empresas = int(state.range(0));
    Banco banco(empresas);
    const QString grade = banco.dir.filePath(QStringLiteral("grade.txt"));
    const QString roteiro = banco.dir.filePath(QStringLiteral("roteiro.txt"));
    {
        // The block closes the file, which writes out the script before any process reads it.
        QFile f(roteiro);
        if (!f.open(QIODevice::WriteOnly) || f.write(QStringLiteral("dump cxGridParametros %1\n").arg(grade).toUtf8()) < 0)
            return bench::falha(state, QStringLiteral("não foi possível gravar o roteiro"));
    }
    QProcessEnvironment ambiente = bench::ambienteSemTela();
    ambiente.insert(QStringLiteral("TARVO_PASSWORD"), QString::fromLatin1(kSenha));
    ambiente.insert(QStringLiteral("TARVO_ROLE_PASSWORD"), QStringLiteral("Papel123"));
    const QString host = bench::aoLado(QStringLiteral("tarvo-host"));
    const QStringList lista{QStringLiteral("--db"), banco.arquivo, QStringLiteral("--plugin"), QStringLiteral("libQuarnet.so"),
                            QStringLiteral("--call"), QStringLiteral("Ex_F_ParametrosVenda"), QStringLiteral("--ui-script"),
                            roteiro};
    const QStringList sql{QStringLiteral("--db"), banco.arquivo, QStringLiteral("--sql"), QString::fromUtf8(kLinhas)};
    bench::Pares pares;
    qsizetype linhas = 0;
    for (auto _ : state) {
        // Without this, a run that wrote no dump would be checked against the previous turn's
        // grid.
        QFile::remove(grade);
        const bench::Execucao nossa = bench::executa(host, lista, ambiente);
        const bench::Execucao base = bench::executa(host, sql, ambiente);
        if (!nossa.ok())
            return bench::falha(state, QStringLiteral("a lista falhou: ") + QString::fromUtf8(nossa.erro));
        if (!base.ok())
            return bench::falha(state, QStringLiteral("a consulta --sql falhou: ") + QString::fromUtf8(base.erro));
        QFile dump(grade);
        // A dump that can't be opened gives an empty list, which the size check below turns into a
        // failure.
        const QStringList mostradas = dump.open(QIODevice::ReadOnly) ? linhasDaGrade(dump.readAll()) : QStringList();
        const QStringList lidas = linhasDoSql(base.saida);
        if (mostradas.size() != empresas || mostradas != lidas)
            return bench::falha(state, QStringLiteral("a lista mostra %1 linhas, a consulta lê %2, esperadas %3")
                                           .arg(mostradas.size()).arg(lidas.size()).arg(empresas));
        linhas = mostradas.size();
        // The benchmark's own time is our side alone; `pares` keeps both times for the medians.
        state.SetIterationTime(nossa.segundos);
        pares.soma(nossa.segundos, base.segundos);
    }
    state.counters["linhas_lista"] = double(linhas);
    // The same count serves both sides, since the lists were just found equal.
    state.counters["linhas_sql"] = double(linhas);
    // Publishes lista_s, sql_s and razao_sobre_sql.
    pares.publica(state, "lista", "sql");
}
// With seven turns the median is the fourth time in order, so one slow process start does not move
// it much.
BENCHMARK(BM_ListaParametros)->Arg(5)->Arg(500)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaMedicoes(argc, argv); }
