/*
 * Covers the helpers that translate filters, file extensions and button names, the switching of
 * the current dialog service, and the real widget service with its modal windows. Modal calls
 * block until the window closes, so onNextModal schedules the user's part beforehand and the
 * nested event loop runs it. The service tests rely on dialogs() going back to the real service
 * when the scoped replacements end.
 */
#include "platform/ui/ui_printers.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Runs `act` on the next modal window the real service opens; rejects it when `act` leaves it open.
void onNextModal(std::function<void(QWidget&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The lambda is mutable because it counts its tries in its own copy. At 10 ms a tick, 500
    // tries make about five seconds before the failure is reported.
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), tries = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++tries < 500)
            return;
        // Stopped before act runs, since act may itself process events and a second tick would
        // then act twice. deleteLater is needed because the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no modal window appeared";
            return;
        }
        act(*modal);
        // A failed ASSERT inside act returns from act alone, which would leave the window open and
        // the test waiting; rejecting it lets the blocked call return.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

}  // namespace

// The input alternates description and patterns. An upper-case pattern gets its lower-case twin,
// as file names may differ in case: *.XLSX becomes "*.XLSX *.xlsx". Patterns already in the
// description are replaced rather than repeated, and a last description without patterns is
// dropped.
TEST(DialogFilters, DelphiFilterBecomesQtFilter) {
    const struct {
        const char* delphi;
        const char* qt;
    } cases[] = {
        {"Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS", "Excel XLSX (*.XLSX *.xlsx);;Excel XLS (*.XLS *.xls)"},
        {"Arquivos de Texto (*.txt)|*.TXT", "Arquivos de Texto (*.TXT *.txt)"},
        {"Planilhas|*.xlsx;*.xls", "Planilhas (*.xlsx *.xls)"},
        {"Todos (*.*)|*.*", "Todos (*.*)"},
        {"PDF (*.pdf)|*.pdf|Sem padrão", "PDF (*.pdf)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFilter(c.delphi), QString(c.qt)) << c.delphi;
}

// A dot counts as an extension only in the last path component, so "/tmp/saida.v2/dados" still
// gets ".xlsx". A leading dot in the extension is not doubled, and a path that names no file stays
// as it is.
TEST(DialogFilters, DefaultExtensionOnlyForANameWithoutOne) {
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"dados", "Null", "dados.Null"},
        {"/tmp/saida/dados", "xlsx", "/tmp/saida/dados.xlsx"},
        {"/tmp/saida.v2/dados", "xlsx", "/tmp/saida.v2/dados.xlsx"},
        {"/tmp/dados.xls", "Null", "/tmp/dados.xls"},
        {"dados", ".xlsx", "dados.xlsx"},
        {"dados", "", "dados"},
        {"/tmp/", "xlsx", "/tmp/"},
        {"", "xlsx", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDefaultExtension(c.path, c.extension), QString(c.expected)) << c.path << " " << c.extension;
}

// Letter case is ignored for accented letters too, so "NÃO" matches the Portuguese caption.
TEST(DialogButtons, NamedByEnglishNameOrCaption) {
    const struct {
        const char* name;
        std::optional<Button> button;
    } cases[] = {
        {"Yes", Button::Yes}, {"sim", Button::Yes},           {"NÃO", Button::No},
        {"Ok", Button::Ok},   {"yestoall", Button::YesToAll}, {"Não para todos", Button::NoToAll},
        {"All", Button::All}, {"Fechar", Button::Close},      {"Talvez", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonNamed(QString::fromUtf8(c.name)), c.button) << c.name;
}

TEST(DialogService, ScopedDialogsRestoresThePreviousService) {
    DialogService* real = &dialogs();
    EXPECT_NE(dynamic_cast<WidgetDialogService*>(real), nullptr);
    ScriptedDialogService outer;
    ScriptedDialogService inner;
    {
        ScopedDialogs useOuter(outer);
        {
            ScopedDialogs useInner(inner);
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
        // Null brings back the real service even inside a scope; outer is then set again so that
        // the scope ends from the state it created.
        setDialogs(nullptr);
        EXPECT_EQ(&dialogs(), real);
        setDialogs(&outer);
    }
    EXPECT_EQ(&dialogs(), real);
}

TEST(WidgetDialogs, MessageBoxSpeaksPortugueseAndReturnsTheButton) {
    WidgetDialogService service;
    QString caption;
    QStringList buttons;
    // Scheduled before message() is called, because that call returns only after a button has been
    // clicked.
    onNextModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QString::fromUtf8("Não para todos"))
                button->click();
    });
    const Button chosen = service.message(MessageKind::Confirmation, "Sobrescrever <Todos>?",
                                          {Button::Yes, Button::No, Button::YesToAll, Button::NoToAll, Button::All});
    EXPECT_EQ(chosen, Button::NoToAll);
    EXPECT_EQ(caption, QString::fromUtf8("Confirmação"));
    // Sorted so that the comparison does not depend on the order in which the box lists its
    // buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("Não"), QString::fromUtf8("Não para todos"), "Sim",
                                    "Sim para todos", "Todos"}));

    onNextModal([](QWidget&) {});  // closed without a button
    // Closing the box has to count as Cancel, not as the first button or as a yes.
    EXPECT_EQ(service.message(MessageKind::Warning, "Aviso", {Button::Yes, Button::No, Button::Cancel}),
              Button::Cancel);
}

TEST(WidgetDialogs, SaveDialogAppendsTheDefaultExtension) {
    QTemporaryDir dir;
    WidgetDialogService service;
    QStringList filters;
    QString title;
    onNextModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // This is the name Qt gives the line edit in its own file dialog; a native dialog would
        // have no such child.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("dados");
        static_cast<QDialog*>(dialog)->accept();  // public there, QFileDialog's own override
    });
    const auto chosen = service.saveFileName({.title = "Exportar dados do grid",
                                              .filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS",
                                              .initialDir = dir.path(),
                                              .defaultExtension = "Null"});
    // "Null" is taken as a literal extension, so "dados" is returned as "dados.Null" in the
    // initial directory.
    EXPECT_EQ(chosen, dir.filePath("dados.Null"));
    EXPECT_EQ(title, "Exportar dados do grid");
    EXPECT_EQ(filters, (QStringList{"Excel XLSX (*.XLSX *.xlsx)", "Excel XLS (*.XLS *.xls)"}));
}

TEST(WidgetDialogs, OpenWithFailsForAMissingFileOrWithoutADisplay) {
    QTemporaryDir dir;
    EXPECT_FALSE(WidgetDialogService().openWithApplication(dir.filePath("falta.pdf")));

    // The file really exists, so the second failure can come only from the absent display.
    QFile pdf(dir.filePath("gravado.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    // The environment belongs to the whole process, so both values are kept and put back for later
    // tests.
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(WidgetDialogService().openWithApplication(pdf.fileName()));
    // qgetenv gives an empty array for an unset variable; this check avoids creating one that was
    // not there.
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (!wayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", wayland);
}
