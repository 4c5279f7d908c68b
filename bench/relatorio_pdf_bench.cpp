// A 20,000-row band report written to PDF by the report engine, against LibreOffice converting the
// same rows to PDF: whole processes, in turns, each reading the same `;`-separated file. Both PDFs
// must carry every row (read back with pdftotext).
//
// `bench_relatorio_pdf --gera LINHAS.csv SAIDA.pdf` is our side: it reads the file, lays the
// report out and writes the PDF.
#include "processos.h"

#include "report/page_renderer.h"
#include "report/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Both sides are checked against this exact number of orders. The code has room for six digits and
// pedidosNoPdf reads back exactly six, so counts above 999999 would no longer match one to one.
constexpr int kLinhas = 20000;

// Order, client, issue date, quantity and value of each row, already as text.
QByteArray linhasCsv() {
    // Row 1 shows the arithmetic: the quantity is 5 + 37 / 8.0 = 9.625 and the value 9.625 * 13.5
    // = 129.9375, which gives `PED-000001;CLIENTE 1 COMERCIO DE CARNES
    // LTDA;02/03/2024;9,625;129,94`. No value is random, so each run lays out the same text.
    QByteArray csv;
    for (int i = 1; i <= kLinhas; ++i) {
        // The remainder is taken on integers before the division by 8.0, so quantities run in
        // eighths from 5 to 129.875 and three decimals show them without rounding.
        const double quantidade = 5 + (i * 37) % 1000 / 8.0;
        const double valor = quantidade * (12.5 + i % 17);
        csv += QStringLiteral("PED-%1;CLIENTE %2 COMERCIO DE CARNES LTDA;%3/03/2024;%4;%5\n")
                   .arg(i, 6, 10, QLatin1Char('0'))
                   .arg(i % 977)
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(QString::number(quantidade, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')))
                   .arg(QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
                   .toUtf8();
    }
    return csv;
}

// Runs in the child process that the benchmark times, so reading the file counts as much as the
// layout and the PDF. The result is the process's exit code.
int gera(const QString& csv, const QString& pdf) {
    QFile entrada(csv);
    if (!entrada.open(QIODevice::ReadOnly))
        return 1;
    platform::report::MemoryDataSource dados;
    const QStringList campos{QStringLiteral("PEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("EMISSAO"),
                             QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")};
    // The names follow the order of the columns in the file, because each row is appended below as
    // a plain list of values in that order.
    dados.setFields(campos);
    while (!entrada.atEnd()) {
        const QString linha = QString::fromUtf8(entrada.readLine()).trimmed();
        if (linha.isEmpty())
            continue;
        QVariantList valores;
        for (const QString& v : linha.split(QLatin1Char(';')))
            valores << v;
        dados.append(valores);
    }
    // The report keeps a pointer to the rows, so the data source is declared first and outlives
    // it.
    platform::report::Report r;
    r.data = &dados;
    r.pageHeader.height = 12;
    r.pageHeader.label({0, 0, 120, 6}, QStringLiteral("Relação de Pedidos")).bold().fontSize(11);
    // Left edges and widths of the five columns. Each one starts where the one before ends (25 +
    // 85 = 110), and the last ends at 165 + 32 = 197, the right edge of the page number too.
    const double x[] = {0, 25, 110, 135, 165};
    const double w[] = {25, 85, 25, 30, 32};
    const QString titulos[] = {QStringLiteral("Pedido"), QStringLiteral("Cliente"), QStringLiteral("Emissão"),
                               QStringLiteral("Quantidade"), QStringLiteral("Valor")};
    // Title and field of a column share x and width, so they line up. Columns 3 and 4, quantity
    // and value, go to the right. The titles end at 7 + 5 = 12, the height of the page header.
    for (int c = 0; c < 5; ++c) {
        r.pageHeader.label({x[c], 7, w[c], 5}, titulos[c]).bold().align(c >= 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                                                : Qt::AlignLeft | Qt::AlignVCenter);
        r.detail.field({x[c], 0, w[c], 4.5}, campos[c]).align(c >= 3 ? Qt::AlignRight | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    }
    r.detail.height = 4.5;
    r.pageFooter.height = 5;
    r.pageFooter.variable({160, 0, 37, 5}, platform::report::SystemVariable::PageNumber, QStringLiteral("'Pág.: '0"))
        .align(Qt::AlignRight | Qt::AlignVCenter);
    platform::report::writePdf(r.layout(), pdf);
    return 0;
}

// The distinct order codes a PDF shows, read back as text.
qsizetype pedidosNoPdf(const QString& pdf) {
    const bench::Execucao texto = bench::executa(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A failed read gives -1, which can never equal the expected count, so the caller reports it
    // as a mismatch.
    if (!texto.ok())
        return -1;
    // A set, so an order code shown twice cannot make up for a missing one.
    QSet<QString> pedidos;
    static const QRegularExpression codigo(QStringLiteral("PED-\\d{6}"));
    for (auto it = codigo.globalMatch(QString::fromUtf8(texto.saida)); it.hasNext();)
        pedidos.insert(it.next().captured());
    return pedidos.size();
}

void BM_RelatorioPdf(benchmark::State& state) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return bench::falha(state, QStringLiteral("LibreOffice (soffice) não está instalado: rode scripts/bench.sh"));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("linhas.csv"));
    {
        // The block closes the file, and so flushes it, before another process reads it.
        QFile f(csv);
        const QByteArray bytes = linhasCsv();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return bench::falha(state, QStringLiteral("não foi possível gravar as linhas"));
    }
    const QString nosso = dir.filePath(QStringLiteral("relatorio.pdf"));
    const QString saidaOffice = dir.filePath(QStringLiteral("office"));
    // LibreOffice names its output after the input, so linhas.csv becomes linhas.pdf in the output
    // folder.
    const QString pdfOffice = QDir(saidaOffice).filePath(QStringLiteral("linhas.pdf"));
    QProcessEnvironment ambiente = bench::ambienteSemTela();
    // The rows as text, `;`-separated, UTF-8; a profile of its own, made by a first run not timed.
    const QStringList office{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("perfil")),
                             QStringLiteral("--infilter=CSV:59,34,76,1,1/2/2/2/3/2/4/2/5/2"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), saidaOffice, csv};
    if (!bench::executa(soffice, office, ambiente).ok())
        return bench::falha(state, QStringLiteral("o LibreOffice falhou na primeira conversão"));
    // This same executable, started again with --gera, so that our time includes process start-up
    // as LibreOffice's does.
    const QString programa = QCoreApplication::applicationFilePath();
    bench::Pares pares;
    qsizetype nossos = 0, doOffice = 0;
    for (auto _ : state) {
        // Leftovers go first: a PDF from the untimed run or an earlier turn would otherwise pass
        // the checks below for a conversion that wrote nothing.
        QFile::remove(nosso);
        QFile::remove(pdfOffice);
        const bench::Execucao nossa = bench::executa(programa, {QStringLiteral("--gera"), csv, nosso}, ambiente);
        const bench::Execucao base = bench::executa(soffice, office, ambiente);
        if (!nossa.ok())
            return bench::falha(state, QStringLiteral("o relatório falhou: ") + QString::fromUtf8(nossa.erro));
        if (!base.ok() || !QFile::exists(pdfOffice))
            return bench::falha(state, QStringLiteral("o LibreOffice falhou: ") + QString::fromUtf8(base.erro));
        nossos = pedidosNoPdf(nosso);
        doOffice = pedidosNoPdf(pdfOffice);
        // Reading the PDFs back happens after both processes have ended and is in neither time.
        if (nossos != kLinhas || doOffice != kLinhas)
            return bench::falha(state, QStringLiteral("pedidos no PDF: relatório %1, LibreOffice %2, esperados %3")
                                           .arg(nossos).arg(doOffice).arg(kLinhas));
        // The benchmark's own time is our process alone; LibreOffice's goes only into the pair.
        state.SetIterationTime(nossa.segundos);
        pares.soma(nossa.segundos, base.segundos);
    }
    state.counters["linhas_relatorio"] = double(nossos);
    state.counters["linhas_office"] = double(doOffice);
    pares.publica(state, "relatorio", "office");
}
// A fixed count keeps the library from choosing its own number of these slow turns.
BENCHMARK(BM_RelatorioPdf)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The child mode is tested before the benchmark library sees the arguments.
    if (argc == 4 && qstrcmp(argv[1], "--gera") == 0) {
        // Qt is told of the program name only, so it does not parse --gera and the paths.
        // QApplication keeps a reference to this count, which must therefore outlive it.
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        try {
            return gera(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        } catch (const platform::Error& e) {
            // The parent captures this text and shows it as the reason the report failed.
            fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    return bench::rodaMedicoes(argc, argv);
}
