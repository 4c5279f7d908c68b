/*
 * Checks the report of accounting inconsistencies from database rows to finished pages. Each test
 * inserts its rows first and then builds the form, whose Relatorio yields a paged Document. That
 * document is read item by item, compared with the file printed through the print dialog, or
 * written to PDF under a timer. The fixture supplies the session, the scripted answers to dialogs
 * and a fixed clock, and brackets each test between the library's start and exit.
 */
#include "support/host_fixture.h"
#include "support/pdf_pages.h"
#include "support/timing.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_RotinasBanco.h"
#include "library_frame.h"

#include "core/clock.h"
#include "report/page_renderer.h"
#include "ui/scripted_dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <iostream>

namespace {

using platform::report::Document;

using testsupport::pdfPageCount;

struct InconsistenciaRelatorio : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogos;
    // Built from dialogos, so it must stay declared after it; members are destroyed in reverse
    // order, which ends the scope while the service still exists.
    platform::ui::ScopedDialogs emUso{dialogos};
    QTemporaryDir dir;

    void SetUp() override {
        // The emission time expected in the footer is this instant, to the second.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the library exits while the session
        // it was given still exists.
        LibExitBiblioteca();
        platform::Clock::release();
    }

    void insere(int empresa, const QString& data, const QString& chave, const QString& descricao) {
        db->execute(QStringLiteral("INSERT INTO TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                   "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                   "VALUES (:EMPRESA, TO_DATE(:DATA, 'DD/MM/YYYY'), :CHAVE, 'NFS', '123', :DESCRICAO)"),
                    {{QStringLiteral("EMPRESA"), empresa},
                     {QStringLiteral("DATA"), data},
                     {QStringLiteral("CHAVE"), chave},
                     {QStringLiteral("DESCRICAO"), descricao}});
    }
};

TEST_F(InconsistenciaRelatorio, ListsEveryRowWithHeaderAndFooter) {
    // 34 characters ten times, less the trailing space, make 339, so a text cut at 250 would fail
    // the comparison below.
    const QString longa = QStringLiteral("Conta contábil sem contrapartida. ").repeated(10).trimmed();   // > 250
    // Stored in the opposite order to the one expected on the page, so rows listed merely as
    // inserted would fail.
    insere(1, "06/03/2024", "K2", "Centro de custo inexistente");
    insere(2, "05/03/2024", "K1", longa);

    TF_ProcessarContabilizacaoInconsistencia form;
    EXPECT_EQ(form.B_Imprime->text(), "&Imprime");
    EXPECT_EQ(form.B_Imprime->toolTip(), QString::fromUtf8("Imprimir o relatório"));
    const Document doc = form.Relatorio.layout();

    ASSERT_EQ(doc.pages.size(), 1);
    const QString empresa = NomeEmpresa(EmpresaAtual().toDouble());
    // Without this, a blank company name would match a blank item on the page and prove nothing.
    EXPECT_FALSE(empresa.isEmpty());
    const auto& pagina = doc.pages[0];
    EXPECT_EQ(pagina.itemsNamed("DESCRICAO_ERRO").size(), 2);
    // Wrapping puts a line break where a space was; turning the breaks back into spaces gives the
    // stored text again.
    EXPECT_EQ(pagina.itemsNamed("DESCRICAO_ERRO")[0].text.replace(QLatin1Char('\n'), QLatin1Char(' ')), longa)
        << "the whole description, not the grid's 250 characters";
    QStringList textos = pagina.texts();
    // Where the text wraps depends on the layout, so the wrapped item is taken out and the rest
    // can be compared as one fixed list. The first row below therefore ends at "123".
    textos.removeAll(pagina.itemsNamed("DESCRICAO_ERRO")[0].text);
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("Relação Inconsistências Contabilização"), "Empresa:", empresa,
                                   QString::fromUtf8("Período:"), "05/03/2024 a 05/03/2024", "Empresa", "Data", "Chave",
                                   QString::fromUtf8("Espécie"), "Documento", QString::fromUtf8("Descrição"),
                                   "2", "05/03/2024", "K1", "NFS", "123",
                                   "1", "06/03/2024", "K2", "NFS", "123", "Centro de custo inexistente",
                                   "Tarvo - Sistemas Corporativos - RB", QString::fromUtf8("Emissão:"),
                                   "05/03/2024 14:30:00", "Pag.:", "1"}));
    // The long description stretches its row: the next row starts below its last line.
    const auto memos = pagina.itemsNamed("DESCRICAO_ERRO");
    EXPECT_GT(memos[0].text.count('\n'), 0);
    // The small tolerance absorbs floating-point rounding when the two rows touch exactly.
    EXPECT_GE(memos[1].rect.top(), memos[0].rect.bottom() - 1e-6);
}

TEST_F(InconsistenciaRelatorio, ImprimePrintsThroughThePrintDialog) {
    for (int i = 0; i < 120; ++i)
        insere(1, "05/03/2024", QStringLiteral("K%1").arg(i), QStringLiteral("Conta sem contrapartida"));
    const QString impresso = dir.filePath("lista.pdf");
    // Stands in for the user once the dialog is up: sends the output to a PDF file and accepts. A
    // failed ASSERT here leaves only the lambda, not the test.
    dialogos.setOnShown([&](QWidget& janela) {
        auto* dialogo = qobject_cast<QPrintDialog*>(&janela);
        ASSERT_NE(dialogo, nullptr);
        dialogo->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialogo->printer()->setOutputFileName(impresso);
        dialogo->done(QDialog::Accepted);
    });
    TF_ProcessarContabilizacaoInconsistencia form;
    // Taken from a layout made before printing, so the printed file is held to the same number of
    // pages.
    const int paginas = int(form.Relatorio.layout().pages.size());
    EXPECT_GT(paginas, 1);
    form.B_Imprime->click();
    EXPECT_EQ(pdfPageCount(impresso), paginas);
    EXPECT_TRUE(dialogos.texts(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(InconsistenciaRelatorio, TwoThousandRowsLayOutAndRenderToPdfQuickly) {
    // Dates run from 01 to 28 and start again, padded to two digits; every tenth row gets a text
    // of some 200 characters, so short and stretched rows mix.
    for (int i = 0; i < 2000; ++i)
        insere(1 + i % 3, QStringLiteral("%1/03/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
               QStringLiteral("CHAVE %1").arg(i),
               i % 10 == 0 ? QStringLiteral("Lançamento sem contrapartida na conta de clientes. ").repeated(4)
                           : QStringLiteral("Conta sem contrapartida"));
    TF_ProcessarContabilizacaoInconsistencia form;

    // Started after the inserts and the form's construction, which are thus left out of both
    // times.
    QElapsedTimer relogio;
    relogio.start();
    const Document doc = form.Relatorio.layout();
    const qint64 layout = relogio.elapsed();
    platform::report::writePdf(doc, dir.filePath("grande.pdf"));
    // Counted from the same start, so it includes the layout time.
    const qint64 total = relogio.elapsed();
    std::cout << "[ timing   ] inconsistency list, 2000 rows, " << doc.pages.size() << " pages: layout " << layout
              << " ms, layout + PDF " << total << " ms" << std::endl;
    RecordProperty("layout_ms", int(layout));
    RecordProperty("total_ms", int(total));
    EXPECT_EQ(pdfPageCount(dir.filePath("grande.pdf")), doc.pages.size());
    if (testsupport::kTimeLimits) {
        EXPECT_LT(total, 5000);  // shared test machines: only a gross slow-down fails
    }
}

}  // namespace
