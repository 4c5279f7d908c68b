// The delivery map run by a screen script through tarvo-host on the demo database, exported to PDF
// from its preview and read back as a person reads it (poppler's pdftotext and pdfimages).
#include "support/host_program.h"
#include "support/pdf_pages.h"

#include "platform/text/printers.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testsupport::HostRun;

// Each test has a folder of its own with a new demo database, writes a script of screen commands
// there and lets the host carry it out. Nothing is inspected while the host runs: mapa returns its
// exit code and output, and the test then reads the message log and, if the script exported one,
// the PDF. The clock is fixed so that the results do not depend on the day of the run.
class MapaEntregasHost : public ::testing::Test {
protected:
    testsupport::HostFolder dir;

    // A fatal failure here keeps the test body from running in a folder without a database.
    void SetUp() override { ASSERT_EQ(dir.initDemo().code, 0); }

    QString caminho(const char* nome) const { return dir.path(nome); }

    HostRun mapa(const QString& roteiro) const {
        // A script that could not be written is reported as a run with code -1 and the reason as
        // its error text, so the caller's check of the code fails and prints it.
        if (!dir.write("roteiro.txt", roteiro))
            return {-1, {}, QStringLiteral("roteiro.txt não gravado")};
        return dir.run({QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 08:00:00"), QStringLiteral("--company"),
                        QStringLiteral("1"), QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY),
                        QStringLiteral("--call"), QStringLiteral("Ex_F_RMapaEntregas"), QStringLiteral("--modal"),
                        QStringLiteral("--ui-script"), caminho("roteiro.txt"), QStringLiteral("--messages"),
                        caminho("mensagens.txt")});
    }

    // A log that was never written reads as empty text, which fails the comparison with the
    // expected lines.
    QString mensagens() const { return dir.read("mensagens.txt").value_or(QString()); }
};

// The output of a poppler tool on `pdf`.
QString poppler(const QString& ferramenta, const QStringList& argumentos) {
    QProcess p;
    p.start(ferramenta, argumentos);
    // A tool that is missing, takes over a minute or ends with an error gives empty text. Callers
    // notice: the page text is asserted not to be empty, and an empty image list counts 0 logos.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(MapaEntregasHost, AScriptPreviewsTheDemoMapAndExportsAReadablePdf) {
    const QString pdf = caminho("mapa.pdf");
    // The on-show block stands before the click because the preview it acts on appears during that
    // click.
    const HostRun r = mapa(QStringLiteral("set cmbEmpresa 1\n"
                                           "set edtDataInicial 04/03/2024\n"
                                           "set edtDataFinal 05/03/2024\n"
                                           "set cbOrdemEntrega 1\n"
                                           "on-show \"Visualização\"\n"
                                           "  export-pdf \"%1\"\n"
                                           "end\n"
                                           "click B_Visualiza\n")
                                .arg(pdf));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(mensagens(), QStringLiteral("SHOWN\tMapa de Entregas\nSHOWN\tVisualização\n"));
    // Loading lists 901, 902 and 905: each opens a page and its summaries take one more.
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 6);

    const QString texto = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
    // Each page's text with its runs of blanks made one, so columns do not matter.
    QStringList paginas = texto.split(QLatin1Char('\f'));
    // Line breaks become single blanks too, so a passage is found even where the page wraps it.
    for (QString& pagina : paginas)
        pagina = pagina.simplified();
    // pdftotext ends every page with a form feed, so the split leaves an empty piece after the
    // last one. The loop therefore counts to 6 and does not run over the whole list.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Mapa de Entregas"))) << i;
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Empresa: 1 - FRIGORÍFICO BOA VISTA LTDA"))) << i;
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("KORVANEL - Software"))) << i;
    }
    // Pages count from 0, and lists 901, 902 and 905 start at 0, 2 and 4. The printed values carry
    // thousands separators: the 4881,92 of the query reads 4.881,92 here.
    const struct {
        int pagina;
        const char* trecho;
    } trechos[] = {
        {0, "Romaneio: 901"},
        {0, "285,496"},
        {0, "NFE 12454"},
        {1, "TOTAL GERAL ROMANEIO"},
        {1, "10.118,69"},
        {2, "Romaneio: 902"},
        {4, "Romaneio: 905"},
        {4, "159,856"},
        {4, "1.568,12"},
        {5, "TOTAL GERAL ROMANEIO"},
        {5, "4.881,92"},
        {5, "Conferente"},
    };
    for (const auto& t : trechos)
        EXPECT_TRUE(paginas[t.pagina].contains(QString::fromUtf8(t.trecho))) << t.pagina << ": " << t.trecho;

    // The company's logo on every page.
    const QString imagens = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages prints a line for each image on each page, with width and height in columns, so
    // the logo's 240 by 120 has to turn up six times.
    EXPECT_EQ(imagens.count(QStringLiteral(" 240   120 ")), 6) << imagens.toStdString();
}

TEST_F(MapaEntregasHost, AnUnknownLoadingListStopsBeforeThePreview) {
    const HostRun r = mapa(QStringLiteral("set edtDataInicial 04/03/2024\n"
                                           "set edtDataFinal 05/03/2024\n"
                                           "set edtRomaneio \"9999\"\n"
                                           "click B_Visualiza\n"));
    // A refusal is a message to the user and not a failed run, so the code is still 0. The log
    // shows that the preview never opened.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(mensagens(), QStringLiteral("SHOWN\tMapa de Entregas\nERROR\tRomaneio (9999) não cadastrado no periodo!\n"));
}

// A demo made today is previewed with the screen's default period (today), on any day.
TEST(MapaEntregasDemo, ShowsRowsWithItsDefaultPeriod) {
    testsupport::HostFolder dir;
    // Both runs must get the same day: the demo's rows are dated from it, and the screen takes it
    // as its period because the script sets no dates.
    const QString hoje = QStringLiteral("18/12/2026 08:00:00");
    ASSERT_EQ(dir.run({QStringLiteral("--fixed-clock"), hoje, QStringLiteral("--init-demo")}).code, 0);
    ASSERT_TRUE(dir.write("roteiro.txt", QStringLiteral("click B_Visualiza\n")));
    const HostRun r = dir.run({QStringLiteral("--fixed-clock"), hoje, QStringLiteral("--plugin"),
                               QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"), QStringLiteral("Ex_F_RMapaEntregas"),
                               QStringLiteral("--modal"), QStringLiteral("--ui-script"), dir.path("roteiro.txt"),
                               QStringLiteral("--messages"), dir.path("mensagens.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // read returns an optional, so a missing log compares unequal and fails.
    EXPECT_EQ(dir.read("mensagens.txt"), QStringLiteral("SHOWN\tMapa de Entregas\nSHOWN\tVisualização\n"));
}

}  // namespace
