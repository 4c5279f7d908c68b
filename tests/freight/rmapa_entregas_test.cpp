// The delivery-map screen, offscreen, with the scripted dialog service.
#include "support/host_fixture.h"
#include "support/pdf_pages.h"

#include "C_PesquisaGlobal.h"
#include "U_RMapaEntregas.h"
#include "library_frame.h"

#include "core/clock.h"
#include "platform/text/printers.h"
#include "ui/date_edit.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::ui::ScriptedDialogService;
using Shown = ScriptedDialogService::Shown;

// Drives the real screen by setting its fields and clicking its buttons, and reads the outcome
// from what `dialogs` recorded. The screen is not created in SetUp: tests call abre() themselves,
// so they can first change the data or the clock it reads while opening.
struct TelaMapa : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    ScriptedDialogService dialogs;
    // Declared after `dialogs`, so the scope ends before the service it refers to is destroyed.
    platform::ui::ScopedDialogs escopo{dialogs};
    std::unique_ptr<TF_RMapaEntregas> tela;

    void SetUp() override {
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(1); END;"));
    }
    void TearDown() override {
        // The screen is destroyed while the library is still running and the session still open.
        tela.reset();
        LibExitBiblioteca();
        platform::Clock::release();
    }

    // Opens the screen, lets its pending events run and discards what was recorded meanwhile, so a
    // test's list of shown windows begins with its own actions.
    void abre() {
        tela = std::make_unique<TF_RMapaEntregas>();
        tela->show();
        QApplication::processEvents();
        dialogs.clearShown();
    }
    // Sets text rather than dates, which lets a test leave one or both ends empty.
    void periodo(const QString& inicial, const QString& final_) {
        tela->edtDataInicial->setText(inicial);
        tela->edtDataFinal->setText(final_);
    }
    QStringList empresas() const {
        QStringList out;
        for (int i = 0; i < tela->cmbEmpresa->count(); ++i)
            out << tela->cmbEmpresa->itemText(i);
        return out;
    }
};

TEST_F(TelaMapa, OpensOnTheCompaniesAllowedAndTheServersDay) {
    // The permissions, the session's company and the server's clock are changed before abre(),
    // because they decide what the screen shows on opening.
    db->execute(QStringLiteral("DELETE FROM TARVO.USUARIO_EMPRESA WHERE CODIGO_EMPRESA IN (3, 4, 5)"));
    db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(2); END;"));
    // One day ahead of the fixed 05/03/2024, so the dates must read 06/03/2024. The local day
    // would give a different answer.
    db->setServerClockOffset(1);
    abre();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Mapa de Entregas"));
    // The empty first entry stands for no company chosen; the three companies removed above must
    // be absent.
    EXPECT_EQ(empresas(), QStringList({"", "01 - FRIGORÍFICO BOA VISTA LTDA",
                                       "02 - FRIGORÍFICO BOA VISTA LTDA - FILIAL CAMPO GRANDE"}));
    // The company code is kept as the entry's data, and the screen starts on the session's company
    // rather than on the first in the list.
    EXPECT_EQ(tela->cmbEmpresa->currentData(), QVariant(qint64(2)));
    EXPECT_EQ(tela->edtDataInicial->date(), QDate(2024, 3, 6));
    EXPECT_EQ(tela->edtDataFinal->date(), QDate(2024, 3, 6));
    EXPECT_EQ(tela->Label2->text(), QStringLiteral("PerÍodo"));
    EXPECT_EQ(tela->cbOrdemEntrega->text(), QStringLiteral("Exibir Ordem Entrega"));
}

TEST_F(TelaMapa, RefusalsShowTheirMessageFocusTheFieldAndShowNoReport) {
    abre();
    const QString semDatas = QStringLiteral("Informar a Data Inicial e Final para emissão do relatório");
    // For "901\n9999" the message names just the number that was not found. 903 does exist, but in
    // the period from 06 to 07/03/2024, so it is refused here too.
    const struct {
        QString inicial, final_, memo;
        Shown mensagem;
        QWidget* TF_RMapaEntregas::*foco;
    } casos[] = {
        {"", "", "", {"INFORMATION", semDatas}, nullptr},
        {"04/03/2024", "", "", {"INFORMATION", semDatas}, nullptr},
        {"05/03/2024", "04/03/2024", "", {"INFORMATION", "Data Inicial é maior que a Data Final"}, nullptr},
        {"04/03/2024", "05/03/2024", "901\n9999", {"ERROR", "Romaneio (9999) não cadastrado no periodo!"}, nullptr},
        {"04/03/2024", "05/03/2024", "903", {"ERROR", "Romaneio (903) não cadastrado no periodo!"}, nullptr},
    };
    // Built after the screen opens, as the fields belong to it, and matched to the cases by
    // position. With a date missing the focus goes to the initial date, with the period reversed
    // to the final one, and with an unknown list to the memo.
    QWidget* focos[] = {tela->edtDataInicial, tela->edtDataInicial, tela->edtDataFinal, tela->edtRomaneio,
                        tela->edtRomaneio};
    int i = 0;
    for (const auto& c : casos) {
        dialogs.clearShown();
        // Focus starts on an unrelated field, so finding it on the expected one proves that the
        // refusal moved it.
        tela->cmbEmpresa->setFocus();
        periodo(c.inicial, c.final_);
        tela->edtRomaneio->setPlainText(c.memo);
        tela->B_Visualiza->click();
        // The list must hold this message alone; a preview would have been recorded as one more
        // window.
        EXPECT_EQ(dialogs.shown(), QList<Shown>({c.mensagem})) << c.mensagem.text.toStdString();
        EXPECT_EQ(tela->focusWidget(), focos[i++]) << c.mensagem.text.toStdString();
    }
    // The same checks guard printing.
    dialogs.clearShown();
    periodo("", "");
    tela->B_Imprime->click();
    EXPECT_EQ(dialogs.shown(), QList<Shown>({{"INFORMATION", semDatas}}));
}

TEST_F(TelaMapa, PreviewShowsTheMapWithTheDeliveryOrderWhenChecked) {
    abre();
    periodo("04/03/2024", "05/03/2024");
    // The blank line and the trailing line break must be ignored. The lists are typed as 905 then
    // 901 but print as 901 then 905.
    tela->edtRomaneio->setPlainText(QStringLiteral("905\n\n901\n"));
    QList<platform::report::Document> vistos;
    // Previews through the button, then lays out the same report again to keep a copy of what the
    // preview had.
    const auto visualiza = [&] {
        tela->B_Visualiza->click();
        vistos << tela->ppRelatorio.layout();
    };
    const auto ordens = [](const platform::report::Document& doc) {
        QStringList out;
        for (const auto& p : doc.pages)
            for (const auto& item : p.itemsNamed(QStringLiteral("ppdbtSequencial")))
                out << item.text;
        return out;
    };

    // Unchecked, checked and unchecked again, so the last round shows that the option is also
    // taken back.
    visualiza();
    tela->cbOrdemEntrega->click();
    visualiza();
    tela->cbOrdemEntrega->click();
    visualiza();
    EXPECT_EQ(dialogs.shown(), QList<Shown>(3, {"SHOWN", "Visualização"}));
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0].pages.size(), 4);
    EXPECT_TRUE(ordens(vistos[0]).isEmpty());
    // Numbering restarts with each loading list: four invoices in 901, then three in 905.
    EXPECT_EQ(ordens(vistos[1]), QStringList({"01", "02", "03", "04", "01", "02", "03"}));
    EXPECT_TRUE(ordens(vistos[2]).isEmpty());

    // "&Imprime" runs the same handler to the printer's dialog instead of the preview.
    dialogs.clearShown();
    tela->B_Imprime->click();
    EXPECT_EQ(dialogs.shown(), QList<Shown>({{"SHOWN", "Imprimir"}}));  // Qt's dialog, in the library's language
}

TEST_F(TelaMapa, F3InTheMemoAddsTheLoadingListPicked) {
    abre();
    periodo("04/03/2024", "05/03/2024");
    tela->edtRomaneio->setPlainText(QStringLiteral("901"));
    QStringList colunas;
    // Runs whenever a window is shown. The cast lets other windows pass, so the script below acts
    // on the lookup alone.
    dialogs.setOnShown([&](QWidget& janela) {
        auto* pesquisa = qobject_cast<TF_PesquisaGlobal5*>(&janela);
        if (!pesquisa)
            return;
        // Records the search columns offered. The callback is removed before the second lookup, so
        // they are collected once.
        for (int i = 0; i < pesquisa->ComboBox1->count(); ++i)
            colunas << pesquisa->ComboBox1->itemText(i);
        pesquisa->Word_Search->setText(QStringLiteral("905"));
        pesquisa->B_LocalizaClick();  // one row: taken at once
    });
    tela->edtRomaneio->setFocus();
    QTest::keyClick(tela->edtRomaneio, Qt::Key_F3);
    // The picked number goes on a new line, keeping the one typed before.
    EXPECT_EQ(tela->edtRomaneio->toPlainText(), QStringLiteral("901\n905"));
    EXPECT_EQ(colunas, QStringList({"Código", "Observação", "Empresa"}));
    EXPECT_EQ(tela->focusWidget(), tela->edtRomaneio);

    // Cancelled: nothing added. Without the period: its own message and no lookup.
    dialogs.setOnShown({});
    tela->btnRomaneio->click();
    EXPECT_EQ(tela->edtRomaneio->toPlainText(), QStringLiteral("901\n905"));
    dialogs.clearShown();
    // With one end of the period empty the lookup is refused. Its message differs from the one for
    // previewing, and the focus stays on the memo.
    periodo("04/03/2024", "");
    tela->btnRomaneio->click();
    EXPECT_EQ(dialogs.shown(), QList<Shown>({{"INFORMATION", "Informar a Data Inicial e Final para Efetuar a Pesquisa."}}));
    EXPECT_EQ(tela->focusWidget(), tela->edtRomaneio);
}

TEST_F(TelaMapa, NoCompanyMeansEveryCompany) {
    abre();
    // Index 0 is the empty entry, which lifts the company filter.
    tela->cmbEmpresa->setCurrentIndex(0);
    periodo("06/03/2024", "07/03/2024");
    tela->B_Visualiza->click();
    QStringList romaneios;
    platform::db::Query& q = tela->Consultas.Q_Relatorio;
    // A list appears once per invoice, so repeated numbers are skipped while the order of the rows
    // is kept.
    for (q.First(); !q.Eof(); q.Next())
        if (!romaneios.contains(q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString()))
            romaneios << q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString();
    EXPECT_EQ(romaneios, QStringList({"903", "904"}));
    // The company caption comes as a field of the report's rows, with this text when no company
    // was chosen.
    EXPECT_EQ(q.FieldByName(QStringLiteral("P_EMPRESA")).AsString(), QStringLiteral("<Todas>"));
}

TEST_F(TelaMapa, ExportsThroughTheReportBase) {
    abre();
    periodo("05/03/2024", "05/03/2024");
    // The preview opens the rows that the export then prints; its own window is cleared from the
    // record below.
    tela->B_Visualiza->click();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("mapa.pdf"));
    dialogs.clearShown();
    tela->exportar_pdf(tela->ppRelatorio, arquivo);
    EXPECT_EQ(dialogs.shown(), QList<Shown>({{"INFORMATION", "Relatório exportado com sucesso"}}));
    // 902 and 905, each on its pages and its summaries kept whole on the next one.
    EXPECT_EQ(testsupport::pdfPageCount(arquivo), 4);
}

}  // namespace
