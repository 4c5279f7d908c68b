/*
 * Plays the user in a report preview window and its print dialog, then checks what happened. A
 * callback given to setOnShown must be in place before the preview opens, because it runs while
 * the window is up: it presses keys, clicks buttons and saves readings in locals, which the test
 * compares once the opening call has returned. The tests build on the same ten-record report,
 * grouped so that it fills five pages. Printed and exported output goes to PDF files in a
 * temporary folder and is judged by its page count.
 */
#include "support/pdf_pages.h"

#include "C_Print_Form5.h"
#include "NumEdit.h"
#include "U_Preview.h"

#include "report/data_source.h"
#include "report/report_viewer.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::report::ReportViewer;

using testsupport::pdfPageCount;

// Five pages: one group a page.
struct CincoPaginas {
    // Must outlive relatorio, whose data member is only a pointer to it. Copying this struct would
    // leave the copy's report reading the original's records.
    platform::report::MemoryDataSource dados{{"GRUPO", "NOME"}, {}};
    platform::report::Report relatorio;

    CincoPaginas() {
        // Integer division puts two records in each group: i = 0 and 1 give group 1, 2 and 3 give
        // 2, and so on until 8 and 9 give 5.
        for (int i = 0; i < 10; ++i)
            dados.append({i / 2 + 1, QStringLiteral("Item %1").arg(i)});
        relatorio.data = &dados;
        auto& grupo = relatorio.addGroup("GRUPO");
        grupo.newPage = true;
        grupo.header.height = 6;
        grupo.header.field({0, 0, 40, 6}, "GRUPO");
        relatorio.detail.height = 5;
        relatorio.detail.field({0, 0, 60, 5}, "NOME");
    }
};

void tecla(QWidget* alvo, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(alvo, key, mod); }

class PreviewTest : public ::testing::Test {
protected:
    platform::ui::ScriptedDialogService dialogos;
    // Built from dialogos, so it has to stay declared after it: members are destroyed in reverse
    // order, and the override ends before the service does.
    platform::ui::ScopedDialogs emUso{dialogos};
    QTemporaryDir dir;
    CincoPaginas cinco;
};

TEST_F(PreviewTest, PageNumberZoomAndKeys) {
    // Readings taken while the window is open. Each default differs from the value expected later,
    // such as -1 for a scroll position that should be 0, so a step that never ran shows up as a
    // failure.
    struct Visto {
        bool executado = false;
        QString zoom;
        int paginaInicial = 0;
        QString statusInicial;
        int aposDigitar3 = 0;
        double valorDaEdicao = 0;
        QString status3;
        int aposCtrlEnd = 0;
        int aposCtrlHome = 0;
        bool zoomComFoco = false;
        bool numeroComFoco = false;
        int rolagemAposPageDown = -1;
        int aposPageDownNoFim = 0;
        int rolagemNaNovaPagina = -1;
        int aposPageUpNoTopo = 0;
        bool noFimAposPageUp = false;
        int aposBotoes[4] = {};
        bool paginaInteiraCabe = false;
        bool aberta = true;
    } v;

    // A failed ASSERT in this lambda leaves only the lambda. The test goes on, and the EXPECT
    // lines then compare the defaults of v.
    dialogos.setOnShown([&](QWidget& janela) {
        auto* p = dynamic_cast<TF_Preview*>(&janela);
        ASSERT_NE(p, nullptr);
        janela.resize(900, 600);
        janela.activateWindow();
        // A widget has keyboard focus only in the active window, so the hasFocus() readings below
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        p->NumEdit1->setFocus();
        QCoreApplication::processEvents();
        v.executado = p->Executed;
        v.zoom = p->AdrockComboBox1->currentText();
        v.paginaInicial = p->ppViewer1->currentPage();
        v.statusInicial = p->L_Status->text();

        QTest::keyClicks(p->NumEdit1, "3");
        tecla(p->NumEdit1, Qt::Key_Return);
        v.aposDigitar3 = p->ppViewer1->currentPage();
        v.valorDaEdicao = p->NumEdit1->Value();
        v.status3 = p->L_Status->text();
        tecla(p->NumEdit1, Qt::Key_End, Qt::ControlModifier);
        v.aposCtrlEnd = p->ppViewer1->currentPage();
        tecla(p->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        v.aposCtrlHome = p->ppViewer1->currentPage();
        tecla(p->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        v.zoomComFoco = p->AdrockComboBox1->hasFocus();
        tecla(p->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        v.numeroComFoco = p->NumEdit1->hasFocus();

        // Normal size: the page is taller than the view, so Page Down scrolls first.
        p->AdrockComboBox1->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit p->AdrockComboBox1->activated(2);
        tecla(p->NumEdit1, Qt::Key_PageDown);
        v.rolagemAposPageDown = p->ppViewer1->verticalScrollBar()->value();
        // Scrolls down until the page changes. The limit of 50 key presses keeps the test from
        // hanging if it never does.
        for (int i = 0; i < 50 && p->ppViewer1->currentPage() == 1; ++i)
            tecla(p->NumEdit1, Qt::Key_PageDown);
        v.aposPageDownNoFim = p->ppViewer1->currentPage();
        v.rolagemNaNovaPagina = p->ppViewer1->verticalScrollBar()->value();
        // Page 2 is at its top here, so a single Page Up has to go back to page 1.
        tecla(p->NumEdit1, Qt::Key_PageUp);
        v.aposPageUpNoTopo = p->ppViewer1->currentPage();
        v.noFimAposPageUp = p->ppViewer1->atBottom();

        // Each click starts from the page the one before left: from page 1 the four go to 5, 4, 1
        // and 2, so their order matters.
        p->SpeedButton6->click();
        v.aposBotoes[0] = p->ppViewer1->currentPage();
        p->SpeedButton4->click();
        v.aposBotoes[1] = p->ppViewer1->currentPage();
        p->SpeedButton3->click();
        v.aposBotoes[2] = p->ppViewer1->currentPage();
        p->SpeedButton5->click();
        v.aposBotoes[3] = p->ppViewer1->currentPage();

        p->AdrockComboBox1->setCurrentIndex(1);
        emit p->AdrockComboBox1->activated(1);
        // A scroll bar maximum of 0 means that nothing of the page lies outside the view.
        v.paginaInteiraCabe = p->ppViewer1->verticalScrollBar()->maximum() == 0;

        // Comes last because it closes the window that the steps above need.
        tecla(p->NumEdit1, Qt::Key_Escape);
        v.aberta = janela.isVisible();
    });

    TF_Print_Form5 form;
    form.Preview(&form, cinco.relatorio);

    EXPECT_EQ(dialogos.texts(QStringLiteral("SHOWN")), QStringList{QString::fromUtf8("Visualização")});
    EXPECT_TRUE(v.executado);
    EXPECT_EQ(v.zoom, QString::fromUtf8("Largura da Página"));
    EXPECT_EQ(v.paginaInicial, 1);
    EXPECT_EQ(v.statusInicial, QString::fromUtf8("Página 1 de 5"));
    EXPECT_EQ(v.aposDigitar3, 3);
    EXPECT_EQ(v.valorDaEdicao, 3);
    EXPECT_EQ(v.status3, QString::fromUtf8("Página 3 de 5"));
    EXPECT_EQ(v.aposCtrlEnd, 5);
    EXPECT_EQ(v.aposCtrlHome, 1);
    EXPECT_TRUE(v.zoomComFoco) << "Ctrl+Z, also from the page number";
    EXPECT_TRUE(v.numeroComFoco) << "Ctrl+G";
    EXPECT_EQ(v.rolagemAposPageDown, 200) << "ten steps of 20 pixels";
    EXPECT_EQ(v.aposPageDownNoFim, 2);
    EXPECT_EQ(v.rolagemNaNovaPagina, 0) << "the next page shows its top";
    EXPECT_EQ(v.aposPageUpNoTopo, 1);
    EXPECT_TRUE(v.noFimAposPageUp) << "the previous page shows its bottom";
    EXPECT_EQ(std::vector<int>(std::begin(v.aposBotoes), std::end(v.aposBotoes)), (std::vector<int>{5, 4, 1, 2}));
    EXPECT_TRUE(v.paginaInteiraCabe);
    EXPECT_FALSE(v.aberta) << "Esc closes the preview";
}

TEST_F(PreviewTest, PrintsThroughThePrintDialogAndExportsPdf) {
    const QString impresso = dir.filePath("impresso.pdf");
    const QString exportado = dir.filePath("exportado.pdf");
    int minimo = 0;
    int maximo = 0;
    // Runs twice, nested: first for the preview, then for the print dialog that Ctrl+P opens from
    // within the first run. The early return keeps the print dialog away from the cast to
    // TF_Preview&, which would throw.
    dialogos.setOnShown([&](QWidget& janela) {
        if (auto* dialogo = qobject_cast<QPrintDialog*>(&janela)) {
            // The limits are read before setFromTo, so they show what the preview offered and not
            // the range chosen here.
            minimo = dialogo->minPage();
            maximo = dialogo->maxPage();
            dialogo->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialogo->printer()->setOutputFileName(impresso);
            dialogo->printer()->setPrintRange(QPrinter::PageRange);
            dialogo->printer()->setFromTo(2, 3);
            dialogo->done(QDialog::Accepted);
            return;
        }
        auto& preview = dynamic_cast<TF_Preview&>(janela);
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        tecla(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);   // Imprime1
        // Follows the printing of pages 2 to 3 and must still give all 5 pages: the range chosen
        // there must not carry over.
        preview.exportPdf(exportado);
    });

    TF_Preview preview;
    preview.Execute(cinco.relatorio);

    EXPECT_EQ(dialogos.texts(QStringLiteral("SHOWN")).size(), 2);
    EXPECT_EQ(minimo, 1);
    EXPECT_EQ(maximo, 5);
    EXPECT_EQ(pdfPageCount(impresso), 2) << "the page range chosen";
    EXPECT_EQ(pdfPageCount(exportado), 5);
}

TEST_F(PreviewTest, CancelledPrintDialogPrintsNothing) {
    TF_Print_Form5 form;
    EXPECT_FALSE(form.Imprime(cinco.relatorio));   // the scripted dialog is closed without an answer
    EXPECT_EQ(dialogos.shown().size(), 1);
}

}  // namespace
