/*
 * Tests the report screen's base form: its tool bar and translated texts, its guard against
 * repeated clicks, and its exports to xlsx and PDF. Dialogs are answered from a queue that must be
 * filled before the call that asks, and they are recorded by kind and text, so a test can compare
 * exactly what the user would have seen. The export tests run a query over a two-row table, write
 * into a temporary folder and read the workbook back cell by cell. The values in that table are
 * picked to show where exportar_excel and exportar_excel2 treat text differently.
 */
#include "support/host_fixture.h"
#include "support/xlsx_reader.h"

#include "C_Print_Form5.h"
#include "U_Datamodule_Library.h"
#include "U_RelatorioExportar.h"
#include "library_frame.h"

#include "db/query.h"
#include "report/data_source.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::ui::Button;
using platform::ui::MessageKind;
using Shown = platform::ui::ScriptedDialogService::Shown;

// The message texts are compared character by character, including the blank before each line
// break. kSucesso closes exportar_excel and the PDF export, while kConcluida is the question that
// ends exportar_excel2 and the Excel choice of the export dialog.
const QString kSucesso = QStringLiteral("Relatório exportado com sucesso");
const QString kSobrescrever = QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kConcluida = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");

// A report screen whose handlers count their runs and can press the buttons again meanwhile.
class TelaRelatorio : public TF_Print_Form5 {
public:
    TelaRelatorio() {
        edt = new QLineEdit(areaCliente());
        (new QHBoxLayout(areaCliente()))->addWidget(edt);
    }
    QLineEdit* edt;
    QList<QObject*> remetentes;
    // Starts as true so that a handler that never ran cannot pass for one that took the focus
    // away.
    bool focoNoEditorDuranteHandler = true;
    // Runs inside the handler, after the sender is recorded. A click made here arrives while the
    // first is still being handled, and an exception thrown here leaves through the handler.
    std::function<void()> durante;

    using TF_Print_Form5::AbrePlanilha;

protected:
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        remetentes << Sender;
        focoNoEditorDuranteHandler = edt->hasFocus();
        if (durante)
            durante();
    }
    // One handler for both buttons, as the report screens bind them.
    void B_ImprimeClick(QObject* Sender) override { B_VisualizaClick(Sender); }
};

QStringList itensDaBarra(const TF_Print_Form5& form) {
    QStringList nomes;
    // Layout items that hold no widget are skipped. isHidden() tells whether a button was hidden
    // on purpose, so the form does not have to be shown, as it would for isVisible().
    for (int i = 0; i < form.ToolBar1->layout()->count(); ++i)
        if (QWidget* w = form.ToolBar1->layout()->itemAt(i)->widget())
            nomes << w->objectName() + (w->isHidden() ? QStringLiteral(" (oculto)") : QString());
    return nomes;
}

TEST(PrintForm5, ToolBarAndTextsFollowTheLanguage) {
    InicializaBiblioteca();
    {
        TelaRelatorio form;
        EXPECT_EQ(itensDaBarra(form), QStringList({"Panel_Separator_1", "B_Visualiza", "B_Imprime",
                                                   "B_Exportar (oculto)", "B_Envia (oculto)", "B_Sair", "ToolButton6"}));
        EXPECT_EQ(form.B_Exportar->text(), "E&xportar");
        EXPECT_EQ(form.B_Exportar->toolTip(), "Exportar");

        // Language 1 comes last, so its texts have to come back after Spanish and English instead
        // of just being left over from the start.
        const struct {
            int idioma;
            const char* caption;
            const char* visualiza;
            const char* imprime;
            const char* envia;
            const char* sair;
            const char* dicaVisualiza;
            const char* dicaImprime;
            const char* dicaEnvia;
            const char* dicaSair;
        } idiomas[] = {
            {2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir", "Vea el informe en video", "Imprimir el informe",
             "Enviar correo", "Cierre la ventana"},
            {3, "Report", "&View", "&Print", "&Send", "E&xit", "View the report on video", "Print the report",
             "Send E-mail", "Close the window"},
            {1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair", "Exibir o relatório em vídeo",
             "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"},
        };
        // A second form with a caption of its own: the language change must leave that caption
        // alone and still translate the buttons.
        TelaRelatorio mapa;
        mapa.setWindowTitle(QStringLiteral("Mapa de Entregas"));
        for (const auto& i : idiomas) {
            DataModule_Library->siLangDispatcher_Main.setActiveLanguage(i.idioma);
            EXPECT_EQ(mapa.windowTitle(), "Mapa de Entregas") << "a screen's own caption stays";
            EXPECT_EQ(mapa.B_Sair->text(), QString::fromUtf8(i.sair));
            SCOPED_TRACE(i.idioma);
            EXPECT_EQ(form.windowTitle(), QString::fromUtf8(i.caption));
            EXPECT_EQ(form.B_Visualiza->text(), QString::fromUtf8(i.visualiza));
            EXPECT_EQ(form.B_Imprime->text(), QString::fromUtf8(i.imprime));
            EXPECT_EQ(form.B_Envia->text(), QString::fromUtf8(i.envia));
            EXPECT_EQ(form.B_Sair->text(), QString::fromUtf8(i.sair));
            EXPECT_EQ(form.B_Visualiza->toolTip(), QString::fromUtf8(i.dicaVisualiza));
            EXPECT_EQ(form.B_Imprime->toolTip(), QString::fromUtf8(i.dicaImprime));
            EXPECT_EQ(form.B_Envia->toolTip(), QString::fromUtf8(i.dicaEnvia));
            EXPECT_EQ(form.B_Sair->toolTip(), QString::fromUtf8(i.dicaSair));
            // The message boxes speak Spanish only under Spanish.
            if (i.idioma == 2) {
                EXPECT_EQ(platform::ui::shownButtonText(Button::Yes), QString::fromUtf8("&Sí"));
                EXPECT_EQ(platform::ui::shownButtonText(Button::YesToAll), QString::fromUtf8("Sí &a todo"));
                EXPECT_EQ(platform::ui::shownTitle(MessageKind::Warning), "Advertencia");
            } else {
                EXPECT_EQ(platform::ui::shownButtonText(Button::Yes), "Sim");
                EXPECT_EQ(platform::ui::shownTitle(MessageKind::Warning), "Aviso");
            }
        }
    }
    LibExitBiblioteca();
}

TEST(PrintForm5, ExportDialogPicksThePathInTheSaveDialog) {
    platform::ui::ScriptedDialogService dialogos({QStringLiteral("/tmp/relatorio")});
    platform::ui::ScopedDialogs emUso(dialogos);
    TF_RelatorioExportar exportar;
    EXPECT_EQ(exportar.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(exportar.B_Localiza->toolTip(), "Salvar");
    EXPECT_TRUE(exportar.b_detalhe->isHidden());
    EXPECT_TRUE(exportar.b_imprime->isHidden());
    exportar.b_arquivo->click();
    EXPECT_EQ(exportar.caminho->text(), "/tmp/relatorio.xlsx") << "the dialog's default extension";
    // The first answer was used up by the click above, so the second click takes this one. The
    // path already in the box has to survive it.
    dialogos.enqueue(QStringLiteral("<cancel>"));
    exportar.b_arquivo->click();
    EXPECT_EQ(exportar.caminho->text(), "/tmp/relatorio.xlsx") << "a cancelled dialog changes nothing";
}

TEST(PrintForm5, ASecondClickWhileTheHandlerRunsIsIgnored) {
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso(dialogos);
    TelaRelatorio form;
    form.show();
    // click() called from code does not move the focus as a mouse press may. If the editor has
    // lost it by the time the handler looks, the form moved it.
    form.edt->setFocus();
    // The user clicks again (and on the other button) while the report is still printing.
    form.durante = [&] {
        form.B_Imprime->click();
        form.B_Visualiza->click();
    };
    form.B_Imprime->click();
    ASSERT_EQ(form.remetentes, QList<QObject*>{form.B_Imprime});
    EXPECT_FALSE(form.focoNoEditorDuranteHandler) << "the focused editor posts its value first";
    EXPECT_FALSE(form.BotaoClicado);

    // Finished: the next click runs again; a failing handler reports and frees the buttons too.
    form.durante = [] { throw platform::Error(QStringLiteral("falha ao imprimir")); };
    form.B_Visualiza->click();
    EXPECT_EQ(dialogos.texts(QStringLiteral("ERROR")), QStringList{"falha ao imprimir"});
    EXPECT_FALSE(form.BotaoClicado);
    form.durante = nullptr;
    form.B_Imprime->click();
    EXPECT_EQ(form.remetentes, (QList<QObject*>{form.B_Imprime, form.B_Visualiza, form.B_Imprime}));
}

// Exports over a small table with a date, a float, an integer, a text and a code.
class ExportaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so machines without unzip report
        // these tests as skipped and not as failed.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is needed to read the workbook back";
        db->execute(QStringLiteral("CREATE TABLE TARVO.TESTE_EXPORTA (DATA DATE, PESO NUMBER(12,3), "
                                   "QUANTIDADE NUMBER(10), NOME VARCHAR2(40), CODIGO VARCHAR2(10))"));
        db->execute(QStringLiteral("INSERT INTO TARVO.TESTE_EXPORTA VALUES "
                                   "(DATE '2024-03-05', 1234.5, 7, 'Picanha', '007')"));
        // '12,5' and '05/03/2024' are text columns that look like a number and a date.
        // exportar_excel2 must keep them as text and exportar_excel must convert them.
        db->execute(QStringLiteral("INSERT INTO TARVO.TESTE_EXPORTA VALUES (NULL, 0.125, 12, '12,5', '05/03/2024')"));
        // The order fixes the sheet rows: quantity 7 lands in row 2 and quantity 12 in row 3,
        // below the headings.
        consulta.SQL().setText(QStringLiteral("SELECT DATA, PESO, QUANTIDADE, NOME, CODIGO FROM TARVO.TESTE_EXPORTA "
                                              "ORDER BY QUANTIDADE"));
        consulta.Open();
    }

    QString arquivo(const QString& nome) const { return dir.filePath(nome); }
    // Leaves a file with known content, so a later look at conteudo shows whether an export
    // touched it.
    void existe(const QString& nome) {
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    QByteArray conteudo(const QString& nome) const {
        QFile f(arquivo(nome));
        // A file that cannot be opened reads as empty, the same as one with nothing in it.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    // Uses the session held by db, so it is declared after it and destroyed before it.
    platform::db::Query consulta{db.get()};
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};
    QTemporaryDir dir;
    TelaRelatorio form;
};

TEST_F(ExportaFixture, ExcelTwoWritesOneTypedSheetRelatorio) {
    dialogos.enqueue({"No", "No"});
    form.exportar_excel2(consulta, arquivo("a.xlsx"));
    // The file read below should come from this call, made on a query the first call has already
    // gone through. Both rows must be there again, so the export cannot rely on where the cursor
    // was left.
    form.exportar_excel2(consulta, arquivo("a.xlsx"));   // a second call on the same form adds no sheet

    const QString caminho = arquivo("a.xlsx");
    EXPECT_EQ(testsupport::sheetNames(caminho), QStringList{QString::fromUtf8("Relatório")});
    const auto celulas = testsupport::readSheet(caminho, 1);
    const struct {
        const char* ref;
        const char* tipo;
        const char* valor;
    } esperadas[] = {
        {"A1", "s", "DATA"}, {"B1", "s", "PESO"}, {"C1", "s", "QUANTIDADE"}, {"D1", "s", "NOME"}, {"E1", "s", "CODIGO"},
        {"A2", "n", "45356"},   // 05/03/2024 as a date cell
        {"B2", "n", "1234.5"}, {"C2", "n", "7"}, {"D2", "s", "Picanha"}, {"E2", "s", "007"},
        {"B3", "n", "0.125"}, {"D3", "s", "12,5"}, {"E3", "s", "05/03/2024"},
    };
    for (const auto& e : esperadas) {
        ASSERT_TRUE(celulas.contains(e.ref)) << e.ref;
        EXPECT_EQ(celulas[e.ref].type, e.tipo) << e.ref;
        EXPECT_EQ(celulas[e.ref].value, QString::fromUtf8(e.valor)) << e.ref;
    }
    // The sheet stores a date as a day count, 45356 for 5 March 2024. Only a style other than the
    // default 0 makes it show as a date.
    EXPECT_NE(celulas["A2"].style, 0) << "a date format";
    EXPECT_EQ(celulas["A3"].value, QString()) << "a null date is an empty cell";
    // Both calls reach the closing question, although a.xlsx already exists at the second: no
    // overwrite question may use up one of the two answers.
    EXPECT_EQ(dialogos.texts(QStringLiteral("CONFIRMATION")), (QStringList{kConcluida, kConcluida}));
    EXPECT_TRUE(dialogos.texts(QStringLiteral("OPEN_WITH")).isEmpty());
}

TEST_F(ExportaFixture, ExcelTwoOpensTheWorkbookOnYes) {
    // Yes: the desktop opens it. Nothing can open it: the warning. ".xls": written as ".xlsx".
    dialogos.enqueue({"Yes", "true", "Yes", "false"});
    form.exportar_excel2(consulta, arquivo("a.xlsx"));
    form.exportar_excel2(consulta, arquivo("b.xls"));

    EXPECT_EQ(dialogos.texts(QStringLiteral("OPEN_WITH")), (QStringList{arquivo("a.xlsx"), arquivo("b.xlsx")}));
    EXPECT_TRUE(QFile::exists(arquivo("b.xlsx")));
    EXPECT_FALSE(QFile::exists(arquivo("b.xls")));
    // The line with the saved path appears only for the second file, whose name was changed from
    // .xls to .xlsx. a.xlsx was kept as given and gets the plain question.
    EXPECT_EQ(dialogos.texts(QStringLiteral("CONFIRMATION")),
              (QStringList{kConcluida, "Exportação concluída! \r\nArquivo gravado: " + arquivo("b.xlsx") +
                                           "\r\nDeseja visualizar a planilha?"}));
    EXPECT_EQ(dialogos.texts(QStringLiteral("WARNING")),
              QStringList{QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                            "Verifique se algum destes softwares estão instalado!")});
}

TEST_F(ExportaFixture, ExcelTwoTurnsEveryFailureIntoItsMessage) {
    form.exportar_excel2(consulta, arquivo("nada/a.xlsx"));
    // Closed only after the first call, so that one fails on the folder "nada", which does not
    // exist, and the next fails on the query.
    consulta.Close();
    form.exportar_excel2(consulta, arquivo("a.xlsx"));
    const QString falha = QStringLiteral(
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
    // Compares everything shown, so neither failure may bring up a second dialog.
    EXPECT_EQ(dialogos.shown(), (QList<Shown>{{"INFORMATION", falha}, {"INFORMATION", falha}}));
    EXPECT_FALSE(QFile::exists(arquivo("a.xlsx")));
}

TEST_F(ExportaFixture, ExcelWritesByFieldTypeAndReadsTextFields) {
    // The last argument limits the columns: 0 exports all five, and the 2 used further down
    // exports only DATA and PESO.
    form.exportar_excel(consulta, arquivo("c.xls"), 0);
    EXPECT_EQ(dialogos.texts(QStringLiteral("INFORMATION")),
              QStringList{kSucesso + "\r\nArquivo gravado: " + arquivo("c.xlsx")});
    ASSERT_TRUE(QFile::exists(arquivo("c.xlsx")));
    const auto celulas = testsupport::readSheet(arquivo("c.xlsx"), 1);
    const struct {
        const char* ref;
        const char* tipo;
        const char* valor;
    } esperadas[] = {
        {"A1", "s", "DATA"}, {"E1", "s", "CODIGO"},
        {"A2", "n", "45356"}, {"B2", "n", "1234.5"}, {"C2", "n", "7"}, {"D2", "s", "Picanha"},
        {"E2", "s", "007"},    // a code keeps its leading zeros
        {"D3", "n", "12.5"},   // a text that reads as a number
        {"E3", "n", "45356"},  // a text that reads as a date
    };
    for (const auto& e : esperadas) {
        ASSERT_TRUE(celulas.contains(e.ref)) << e.ref;
        EXPECT_EQ(celulas[e.ref].type, e.tipo) << e.ref;
        EXPECT_EQ(celulas[e.ref].value, QString::fromUtf8(e.valor)) << e.ref;
    }
    // Column widths: "QUANTIDADE" (10 > 8.43) gets 13; "Picanha" fits the default.
    const QString folha = QString::fromUtf8(testsupport::unzipEntry(arquivo("c.xlsx"), "xl/worksheets/sheet1.xml"));
    // Columns count from 1, so 3 is column C, QUANTIDADE. The stored width is the 13 plus
    // 0.7109375.
    EXPECT_TRUE(folha.contains("min=\"3\" max=\"3\" width=\"13.7109375\"")) << folha.toStdString();

    // Only the first columns; an existing file answered No stays as it was, with no message.
    dialogos.clearShown();
    form.exportar_excel(consulta, arquivo("d.xlsx"), 2);
    // A3 is absent because the second row's date is null and no cell is written for it, while B3
    // holds that row's weight.
    EXPECT_EQ(testsupport::readSheet(arquivo("d.xlsx"), 1).keys(), QStringList({"A1", "A2", "B1", "B2", "B3"}));
    existe(QStringLiteral("e.xlsx"));
    // Drops the success message of d.xlsx, so that the comparison of everything shown sees only
    // the overwrite question.
    dialogos.clearShown();
    dialogos.enqueue(QStringLiteral("No"));
    form.exportar_excel(consulta, arquivo("e.xlsx"), 0);
    EXPECT_EQ(dialogos.shown(), (QList<Shown>{{"WARNING", kSobrescrever}}));
    EXPECT_EQ(conteudo(QStringLiteral("e.xlsx")), "antigo");
}

// The export dialog, run the way exportar_relatorio shows it.
TEST_F(ExportaFixture, ExportDialogWritesThePathByFormat) {
    platform::report::MemoryDataSource dados({"NOME"}, {{"Picanha"}, {"Alcatra"}});
    platform::report::Report relatorio;
    relatorio.data = &dados;
    relatorio.detail.height = 5;
    relatorio.detail.field({0, 0, 50, 5}, "NOME");
    existe(QStringLiteral("velho.pdf"));

    // PDF adds .pdf to a bare name, while Excel keeps "x" as typed and changes only .xls to .xlsx.
    // In the last row "velho" becomes velho.pdf before the check for an existing file, which is
    // why the overwrite question comes up.
    const struct {
        const char* formato;
        QString digitado;
        QStringList respostas;
        QString gravado;           // empty: nothing written
        QList<Shown> mensagens;
    } casos[] = {
        {"PDF", arquivo("x"), {}, arquivo("x.pdf"), {{"INFORMATION", kSucesso}}},
        {"Excel", arquivo("x"), {"No"}, arquivo("x"), {{"CONFIRMATION", kConcluida}}},
        {"Excel", arquivo("y.xls"), {"No"}, arquivo("y.xlsx"),
         {{"CONFIRMATION", "Exportação concluída! \r\nArquivo gravado: " + arquivo("y.xlsx") +
                               "\r\nDeseja visualizar a planilha?"}}},
        {"Excel", "  ", {}, {},
         {{"INFORMATION", "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"}}},
        {"PDF", arquivo("velho"), {"No"}, {}, {{"WARNING", kSobrescrever}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString() + " " + c.formato);
        dialogos.clearShown();
        dialogos.enqueue(c.respostas);
        QString formatoAoAbrir;
        bool focoNoCaminho = false;
        dialogos.setOnShown([&](QWidget& janela) {
            auto& exportar = dynamic_cast<TF_RelatorioExportar&>(janela);
            // Read before the test picks a format. It must be Excel in every round, also in the
            // one that follows a PDF export.
            formatoAoAbrir = exportar.cxComboFormaExportar->currentText();
            exportar.caminho->setText(c.digitado);
            exportar.cxComboFormaExportar->setCurrentText(QString::fromLatin1(c.formato));
            exportar.B_Localiza->click();
            // Read while the dialog still exists, just after the click on save has been handled.
            focoNoCaminho = exportar.caminho->hasFocus();
        });
        form.exportar_relatorio(&consulta, &relatorio, 0);
        // The callback refers to locals of this round, so it is removed before they go out of
        // scope.
        dialogos.setOnShown(nullptr);

        EXPECT_EQ(formatoAoAbrir, "Excel");
        QList<Shown> esperadas{{"SHOWN", "Exportar"}};
        esperadas += c.mensagens;
        EXPECT_EQ(dialogos.shown(), esperadas);
        if (c.gravado.isEmpty()) {
            EXPECT_EQ(conteudo(QStringLiteral("velho.pdf")), "antigo");
            // Only a blank path sends the user back to the path box. Answering No to the overwrite
            // question must not move the focus there.
            EXPECT_EQ(focoNoCaminho, c.digitado.trimmed().isEmpty());
        } else {
            EXPECT_TRUE(QFile::exists(c.gravado));
        }
    }
    EXPECT_FALSE(QFile::exists(arquivo("y.xls")));
    // The first bytes tell the formats apart: a PDF begins with %PDF, and an xlsx is a zip
    // archive, which begins with PK.
    EXPECT_TRUE(conteudo(QStringLiteral("x.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(conteudo(QStringLiteral("x")).startsWith("PK")) << "the typed path as it stands, xlsx inside";
}

}  // namespace
