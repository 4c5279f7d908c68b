/*
 * Checks a dialog service that answers from a queue of strings instead of a user. Each test builds
 * its own service, calls the dialog methods as application code would, then compares the result
 * with the answers still queued and the events recorded. Answers are taken from the front of the
 * queue, so the order of calls decides which dialog gets which string. What happens with an
 * unsuitable answer or an empty queue depends on the kind of dialog, and the tests pin those
 * differences down. Windows are really shown, so the last tests also check visibility and signals.
 */
#include "platform/ui/ui_printers.h"
#include "ui/scripted_dialogs.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;
using Shown = ScriptedDialogService::Shown;

TEST(ScriptedDialogs, AnswersMessagesFromTheScript) {
    using enum Button;
    // Names match in any letter case and also by Portuguese caption, so "no", "Sim" and "NÃO" all
    // work. With an empty script the default button is chosen, or the first one if there is no
    // default: {Yes, No} gives Yes, while {Yes, No, Cancel} with default Cancel gives Cancel. One
    // message takes at most one answer, so {"yes", "No"} leaves "No" queued.
    const struct {
        QList<Button> buttons;
        std::optional<Button> defaultButton;
        QStringList script;
        Button expected;
        QStringList left;
    } cases[] = {
        {{Yes, No}, {}, {"Yes"}, Yes, {}},
        {{Yes, No}, {}, {"no"}, No, {}},
        {{Yes, No}, {}, {"Sim"}, Yes, {}},
        {{Yes, No}, {}, {QString::fromUtf8("NÃO")}, No, {}},
        {{Yes, No}, {}, {}, Yes, {}},
        {{Yes, No, Cancel}, Cancel, {}, Cancel, {}},
        {{Yes, No, Cancel}, Cancel, {"yes", "No"}, Yes, {"No"}},
        {{YesToAll, NoToAll, Cancel}, {}, {"notoall"}, NoToAll, {}},
        {{Abort, Retry, Ignore}, Retry, {"Ignorar"}, Ignore, {}},
        // A lone button takes only an answer that names it.
        {{Ok}, {}, {"OK", "Yes"}, Ok, {"Yes"}},
        {{Ok}, {}, {"Yes"}, Ok, {"Yes"}},
        {{}, {}, {"Close"}, Ok, {"Close"}},
    };
    for (const auto& c : cases) {
        // A new service per case keeps leftover answers and recorded events from reaching the next
        // one.
        ScriptedDialogService service(c.script);
        const Button chosen = service.message(MessageKind::Confirmation, "Continuar?", c.buttons, c.defaultButton);
        EXPECT_EQ(chosen, c.expected) << c.script.join(',').toStdString();
        EXPECT_EQ(service.pendingAnswers(), c.left) << c.script.join(',').toStdString();
        EXPECT_EQ(service.shown(), (QList<Shown>{{"CONFIRMATION", "Continuar?"}}));
    }
}

TEST(ScriptedDialogs, RecordsEachKindInOrder) {
    // The single answer must survive the information and warning messages, whose lone button it
    // does not name, and reach the first confirm.
    ScriptedDialogService service({"Não"});
    DialogService& dialogs = service;
    dialogs.information("Arquivo gerado com sucesso!");
    dialogs.warning("Informe a data.");
    EXPECT_FALSE(dialogs.confirm("Deseja sobrescrever?"));
    EXPECT_TRUE(dialogs.confirm("Deseja continuar?"));  // nothing queued: its first button, Yes
    dialogs.error("Extensão de arquivo não suportada!");
    EXPECT_EQ(service.shown(), (QList<Shown>{
                                   {"INFORMATION", "Arquivo gerado com sucesso!"},
                                   {"WARNING", "Informe a data."},
                                   {"CONFIRMATION", "Deseja sobrescrever?"},
                                   {"CONFIRMATION", "Deseja continuar?"},
                                   {"ERROR", QString::fromUtf8("Extensão de arquivo não suportada!")},
                               }));
    EXPECT_EQ(service.texts("CONFIRMATION"), (QStringList{"Deseja sobrescrever?", "Deseja continuar?"}));
}

TEST(ScriptedDialogs, AnAnswerThatIsNoButtonOfTheMessageFails) {
    // "Cancel" is a real button name but not one this question offers, so it fails like the
    // others. The empty string, which cancels a file dialog, is no answer to a question either.
    for (const char* answer : {"Talvez", "Cancel", "/tmp/dados.xlsx", ""}) {
        ScriptedDialogService service({answer});
        try {
            service.confirm("Deseja continuar?");
            // Reached only if confirm returned instead of throwing.
            ADD_FAILURE() << answer;
        } catch (const platform::Error& e) {
            // The error must quote the question, which tells whoever wrote the script where it
            // went out of step.
            EXPECT_TRUE(e.message().contains("Deseja continuar?")) << e.what();
        }
    }
}

TEST(ScriptedDialogs, FileDialogsTakePathsAndCancel) {
    ScriptedDialogService service({"/tmp/entrada.txt", "", "<cancel>", "dados", "/tmp/saida", "planilha.xlsx"});
    const FileDialogOptions open{.title = "Importar", .filter = "Arquivos de Texto (*.txt)|*.TXT"};
    const FileDialogOptions save{.title = "Exportar dados do grid",
                                 .filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS",
                                 .defaultExtension = "Null"};

    // The calls consume the script strictly in order, so adding or moving one shifts the answers
    // of those after it. Both "" and "<cancel>" come back as nullopt. "dados" has no extension and
    // gains the default one, giving "dados.Null", while "planilha.xlsx" keeps its own.
    EXPECT_EQ(service.openFileName(open), QString("/tmp/entrada.txt"));
    EXPECT_EQ(service.saveFileName(save), std::nullopt);
    EXPECT_EQ(service.openFileName(open), std::nullopt);
    EXPECT_EQ(service.saveFileName(save), QString("dados.Null"));
    EXPECT_EQ(service.directory("Destino", "/tmp"), QString("/tmp/saida"));
    EXPECT_EQ(service.saveFileName(save), QString("planilha.xlsx"));
    EXPECT_EQ(service.saveFileName(save), std::nullopt);  // script exhausted
    EXPECT_EQ(service.directory("Destino"), std::nullopt);
    EXPECT_EQ(service.shown(), (QList<Shown>{
                                   {"OPEN_FILE", "Importar"},
                                   {"SAVE_FILE", "Exportar dados do grid"},
                                   {"OPEN_FILE", "Importar"},
                                   {"SAVE_FILE", "Exportar dados do grid"},
                                   {"DIRECTORY", "Destino"},
                                   {"SAVE_FILE", "Exportar dados do grid"},
                                   {"SAVE_FILE", "Exportar dados do grid"},
                                   {"DIRECTORY", "Destino"},
                               }));
}

TEST(ScriptedDialogs, OpenWithTakesOnlyTrueOrFalse) {
    ScriptedDialogService service({"false", "Yes"});
    EXPECT_FALSE(service.openWithApplication("/tmp/a.pdf"));
    // "Yes" is neither true nor false, so it stays queued and the call falls back to true.
    EXPECT_TRUE(service.openWithApplication("/tmp/b.pdf"));
    EXPECT_EQ(service.pendingAnswers(), QStringList{"Yes"});
    EXPECT_EQ(service.texts("OPEN_WITH"), (QStringList{"/tmp/a.pdf", "/tmp/b.pdf"}));
}

TEST(ScriptedDialogs, LoadsAnswersOnePerLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("respostas.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes CRLF and LF endings, a blank line and UTF-8 bytes. The blank line must become an empty
    // answer, but the final newline must not add another.
    file.write("Sim\r\n\r\n/tmp/a\xC3\xA7\xC3\xA3o.xlsx\n<cancel>\n");
    // Closing flushes the buffered bytes, which loadAnswers needs because it opens the file by
    // path.
    file.close();

    ScriptedDialogService service({"Yes"});
    service.loadAnswers(path);
    // Loaded answers go after the ones already queued, so "Yes" stays first.
    EXPECT_EQ(service.pendingAnswers(),
              (QStringList{"Yes", "Sim", "", QString::fromUtf8("/tmp/ação.xlsx"), "<cancel>"}));
    EXPECT_THROW(service.loadAnswers(dir.filePath("falta.txt")), platform::Error);
}

TEST(ScriptedDialogs, LogEscapesEachEventOnOneLine) {
    ScriptedDialogService service;
    service.information("C:\\dados\\a.txt");
    // Tab separates kind from text and newline ends an event, so both, along with carriage return
    // and backslash, must be escaped within the text. Accented letters stay as plain UTF-8.
    service.warning("linha 1\r\nlinha 2\tfim");
    service.error("ação");
    QWidget window;
    window.setWindowTitle("Mapa de Entregas");
    service.showModeless(window);

    QTemporaryDir dir;
    const QString path = dir.filePath("dialogos.log");
    service.writeLog(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("INFORMATION\tC:\\\\dados\\\\a.txt\n"
                                         "WARNING\tlinha 1\\r\\nlinha 2\\tfim\n"
                                         "ERROR\ta\xC3\xA7\xC3\xA3o\n"
                                         "SHOWN\tMapa de Entregas\n"));
}

TEST(ScriptedDialogs, ShowModalReturnsAtOnceRejected) {
    ScriptedDialogService service;
    QDialog dialog;
    dialog.setWindowTitle("Pesquisa Global");
    // The spy has to be connected before showModal, which emits the signal before it returns.
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    EXPECT_EQ(service.showModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(service.shown(), (QList<Shown>{{"SHOWN", "Pesquisa Global"}}));
}

TEST(ScriptedDialogs, TheHookDrivesTheShownDialog) {
    ScriptedDialogService service;
    QDialog dialog;
    dialog.setWindowTitle("Pesquisa Global");
    auto* ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QStringList seen;
    // The hook captures seen by reference and runs inside showModal, while the dialog is still
    // visible. Its click on OK calls accept, which turns the result into Accepted.
    service.setOnShown([&](QWidget& window) {
        seen << window.windowTitle() + (window.isVisible() ? " visible" : " hidden");
        if (auto* shownOk = window.findChild<QPushButton*>())
            QTest::mouseClick(shownOk, Qt::LeftButton);
    });

    EXPECT_EQ(service.showModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(seen, QStringList{"Pesquisa Global visible"});

    // The next show starts over: not accepted this time.
    service.setOnShown({});
    EXPECT_EQ(service.showModal(dialog), QDialog::Rejected);
}

TEST(ScriptedDialogs, ShowModelessLeavesTheWindowOpen) {
    ScriptedDialogService service;
    QWidget window;
    window.setWindowTitle("Roteirização");
    service.showModeless(window);
    // Unlike showModal, which hides its dialog before returning, a modeless show leaves the window
    // up for the caller.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(service.texts("SHOWN"), QStringList{QString::fromUtf8("Roteirização")});
}
