// The plug-in's report base: Portuguese texts whatever the language, its own preview and its own
// export dialog on the consultation screen of the XE family, with the export engine it releases.
#include "support/host_fixture.h"

#include "C_Print_FormXE.h"
#include "NumEdit.h"
#include "U_Datamodule_Library.h"
#include "U_PreviewXE.h"
#include "U_RelatorioExportarXE.h"

#include "db/query.h"
#include "report/data_source.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using platform::ui::Button;
using Shown = platform::ui::ScriptedDialogService::Shown;

// Checks the report form and its export dialog inside the test process, with a scripted dialog
// service in place of a person. A test hands that service a callback, which runs while the window
// is shown, works its controls and copies out what it sees; the comparisons come after the call
// has returned. The engine behind an export is an extra TF_Print_FormXE among the top-level
// widgets, so counting these before, during and after a dialog tells whether it was released. The
// callbacks refer to local variables and must be cleared before those go out of scope.
int motoresAbertos() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TF_Print_FormXE*>(w))
            ++n;
    return n;
}

// Names the bar's widgets in layout order. Layout items without a widget, such as spacers, are
// skipped. isHidden() is true for a button that was hidden itself, not for one whose window merely
// isn't shown yet, so the mark does not depend on the dialog's state.
QStringList itensDaBarra(const TF_Global_Form5& form) {
    QStringList nomes;
    for (int i = 0; i < form.ToolBar1->layout()->count(); ++i)
        if (QWidget* w = form.ToolBar1->layout()->itemAt(i)->widget())
            nomes << w->objectName() + (w->isHidden() ? u" (oculto)"_s : QString());
    return nomes;
}

TEST(RelatorioXE, TextsStayPortugueseWhateverTheLanguage) {
    TDataModule_Library dados;
    // The global points at a local object, so it must be set before the form is built and cleared
    // before the test ends.
    DataModule_Library = &dados;
    // Language 2 is active already when the form is built; the loop then sets 2 and 3 with the
    // form alive. Both the texts chosen at construction and those after a switch are covered.
    dados.siLangDispatcher_Main.setActiveLanguage(2);
    TF_Print_FormXE form;
    for (const int idioma : {2, 3}) {
        dados.siLangDispatcher_Main.setActiveLanguage(idioma);
        SCOPED_TRACE(idioma);
        EXPECT_EQ(form.windowTitle(), u"Relatorio"_s);
        EXPECT_EQ(form.B_Visualiza->text(), u"&Visualiza"_s);
        EXPECT_EQ(form.B_Sair->text(), u"&Sair"_s);
        EXPECT_EQ(form.B_Imprime->toolTip(), u"Imprimir o relatório"_s);
        EXPECT_EQ(platform::ui::shownButtonText(Button::Yes), u"Sim"_s) << "the platform's captions";
    }
    DataModule_Library = nullptr;
}

// The order of the members matters: the query needs the session, and the scope object needs the
// dialog service. They are destroyed in reverse, so the form goes first and whatever it was given
// outlives it.
struct RelatorioXEExporta : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::db::Query consulta{db.get(), u"SELECT CODIGO_EMPRESA FROM TARVO_VEN.PARAMETROS"_s};
    platform::report::MemoryDataSource dados{{"NOME"}, {{"Picanha"}}};
    platform::report::Report relatorio;
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};
    QTemporaryDir dir;
    TF_Print_FormXE form;

    RelatorioXEExporta() {
        consulta.Open();
        // The report keeps only a pointer; `dados` is declared before it and so lives longer.
        relatorio.data = &dados;
        relatorio.detail.height = 5;
        relatorio.detail.field({0, 0, 50, 5}, "NOME");
    }
};

TEST_F(RelatorioXEExporta, PreviewIsThePluginsOwn) {
    // An ASSERT inside the callback leaves only the callback, and a preview that never opened
    // would not call it, so this flag is checked once Preview() has returned.
    bool visto = false;
    dialogos.setOnShown([&](QWidget& janela) {
        auto* preview = qobject_cast<TCF_PreviewXE*>(&janela);
        ASSERT_NE(preview, nullptr);
        visto = true;
        EXPECT_EQ(preview->objectName(), u"CF_PreviewXE"_s);
        EXPECT_NE(qobject_cast<TNumEdit*>(preview->NumEdit1), nullptr);
        preview->B_Sair->click();
    });
    form.Preview(form.B_Visualiza, relatorio);
    EXPECT_TRUE(visto);
}

TEST_F(RelatorioXEExporta, ExportDialogSavesByFormatAndReleasesItsEngine) {
    const QString vazio = u"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"_s;
    const QString concluida = u"Exportação concluída! \r\nDeseja visualizar a planilha?"_s;
    // A path of blanks counts as none, like an empty one. For "lista" the Excel case writes
    // exactly "lista", while PDF writes "lista.pdf". The order counts: the two cases that write
    // nothing come first, because they expect the shared folder to be empty.
    const struct {
        const char* formato;
        QString digitado;
        QStringList respostas;
        QString gravado;  // empty: nothing written
        QList<Shown> mensagens;
    } casos[] = {
        {"Excel", u"  "_s, {}, {}, {{u"INFORMATION"_s, vazio}}},
        {"PDF", {}, {}, {}, {{u"INFORMATION"_s, vazio}}},
        {"Excel", dir.filePath(u"lista"_s), {u"No"_s}, dir.filePath(u"lista"_s), {{u"CONFIRMATION"_s, concluida}}},
        {"PDF", dir.filePath(u"lista"_s), {}, dir.filePath(u"lista.pdf"_s),
         {{u"INFORMATION"_s, u"Relatório exportado com sucesso"_s}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString() + " " + c.formato);
        dialogos.clearShown();
        dialogos.enqueue(c.respostas);
        QString formatoAoAbrir;
        QStringList barra;
        int motoresDurante = 0;
        bool focoNoCaminho = false;
        // Runs while the export dialog is open. The format and the bar are read before anything is
        // changed, so they show the state on opening.
        dialogos.setOnShown([&](QWidget& janela) {
            auto& exportar = dynamic_cast<TF_RelatorioExportarXE&>(janela);
            formatoAoAbrir = exportar.cxComboFormaExportar->currentText();
            barra = itensDaBarra(exportar);
            motoresDurante = motoresAbertos();
            exportar.caminho->setText(c.digitado);
            exportar.cxComboFormaExportar->setCurrentText(QString::fromLatin1(c.formato));
            exportar.caminho->setFocus();
            exportar.B_Localiza->click();
            focoNoCaminho = exportar.caminho->hasFocus();
        });
        // The fixture's own form is a TF_Print_FormXE too, so the count does not start at zero;
        // with that form alone it would go 1, 2 and back to 1.
        const int motoresAntes = motoresAbertos();
        form.exportar_relatorio(&consulta, &relatorio, 0);
        // The callback refers to variables of this round, so it is removed before they go out of
        // scope.
        dialogos.setOnShown(nullptr);

        EXPECT_EQ(formatoAoAbrir, u"Excel"_s);
        EXPECT_EQ(barra, QStringList({u"Template_Separator1"_s, u"Panel_Separator_1"_s, u"B_Sair"_s,
                                      u"ToolButton1"_s, u"b_imprime (oculto)"_s, u"B_Localiza"_s}));
        EXPECT_EQ(motoresDurante, motoresAntes + 1);
        EXPECT_EQ(motoresAbertos(), motoresAntes) << "closing the dialog releases its engine";
        // The dialog's own SHOWN entry comes first, followed by the messages of the case, since
        // saving happens while it is open.
        QList<Shown> esperadas{{u"SHOWN"_s, u"Exportar"_s}};
        esperadas += c.mensagens;
        EXPECT_EQ(dialogos.shown(), esperadas);
        EXPECT_TRUE(focoNoCaminho) << "the path keeps the focus while saving";
        if (c.gravado.isEmpty())
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
        else
            EXPECT_TRUE(QFile::exists(c.gravado));
    }
}

// The same dialog object is shown twice with the other format selected beforehand. Excel must
// therefore be selected on each showing, not just once at construction.
TEST(RelatorioXE, ExportDialogShowsExcelSelectedEachTime) {
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso(dialogos);
    TF_RelatorioExportarXE exportar;
    EXPECT_EQ(exportar.windowTitle(), u"Exportar"_s);
    EXPECT_EQ(exportar.B_Localiza->text(), u"&Salvar"_s);
    EXPECT_EQ(exportar.B_Localiza->toolTip(), u"Salvar"_s);
    for (int vez = 0; vez < 2; ++vez) {
        exportar.cxComboFormaExportar->setCurrentIndex(1);
        QString formato;
        dialogos.setOnShown([&](QWidget&) {
            formato = exportar.cxComboFormaExportar->currentText();
            exportar.close();
        });
        platform::ui::dialogs().showModal(exportar);
        EXPECT_EQ(formato, u"Excel"_s) << vez;
    }
}

}  // namespace
