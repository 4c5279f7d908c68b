/*
 * Checks that an exception thrown in a signal handler ends in a message and not in Qt's event
 * loop. guarded wraps the handler, and the error goes to the sink found by walking up the parents
 * of the object it was given. A handler installed in that sink receives the exception; without
 * one, the text is shown through dialogs(), which the fixture replaces with a scripted service
 * that records what it was asked to show.
 */
#include "platform/ui/ui_printers.h"
#include "ui/handler_guard.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::ui;
using Shown = ScriptedDialogService::Shown;

namespace {

// A library's form: the sink attached to the window, the button two levels below it.
class HandlerGuard : public ::testing::Test {
protected:
    HandlerGuard() {
        attachExceptionSink(&form, &sink);
        // The plain QWidget between form and button gives the lookup a level without a sink to
        // pass through; the form owns both.
        button = new QPushButton("Gerar", new QWidget(&form));
    }

    // Left out of the constructor because some tests need a sink that has no handler yet.
    void installRecordingHandler() {
        sink.install([this](const std::exception& e) { handled << messageOf(e); });
    }

    ScriptedDialogService scripted;
    // Declared after scripted, so it is built from a live service and puts the previous one back
    // before that service is destroyed.
    ScopedDialogs useScripted{scripted};
    QWidget form;
    ExceptionSink sink;
    QPushButton* button = nullptr;
    QStringList handled;
};

}  // namespace

TEST_F(HandlerGuard, ReachesTheInstalledHandlerWithTheExactMessage) {
    installRecordingHandler();
    int runs = 0;
    QObject::connect(button, &QPushButton::clicked, button, guarded(button, [&runs] {
                         ++runs;
                         throw platform::Error("Extensão de arquivo não suportada!");
                     }));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(handled, QStringList{QString::fromUtf8("Extensão de arquivo não suportada!")});
    // An installed handler takes over completely: no message box appears besides it.
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// A handler may take fewer arguments than the signal sends. currentCellChanged carries four
// numbers and the lambda takes the first, so moving to cell (2, 1) reports row 2.
TEST_F(HandlerGuard, PassesOnTheArgumentsTheHandlerTakes) {
    installRecordingHandler();
    auto* spin = new QSpinBox(&form);
    QObject::connect(spin, &QSpinBox::valueChanged, &form,
                     guarded(&form, [](int value) { throw std::runtime_error("valor " + std::to_string(value)); }));
    spin->setValue(7);

    auto* table = new QTableWidget(3, 2, &form);
    QObject::connect(table, &QTableWidget::currentCellChanged, &form,
                     guarded(table, [](int row) { throw platform::Error(QString("linha %1").arg(row)); }));
    table->setCurrentCell(2, 1);

    QObject::connect(button, &QPushButton::clicked, &form,
                     guarded(&form, [](bool checked) { throw platform::Error(checked ? "marcado" : "desmarcado"); }));
    // The button is not checkable, so clicked carries false and the message is "desmarcado".
    button->click();

    EXPECT_EQ(handled, (QStringList{"valor 7", "linha 2", "desmarcado"}));
}

TEST_F(HandlerGuard, WithoutAHandlerShowsAPlainError) {
    const struct {
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {[] { throw platform::Error("Tipo de dado inválido!"); }, "Tipo de dado inválido!"},
        {[] { throw std::runtime_error("falha de E/S"); }, "falha de E/S"},
        {[] { throw 42; }, "Erro desconhecido."},
    };
    for (const auto& c : cases) {
        // The recorded messages pile up, and the comparison below expects just the one from this
        // row.
        scripted.clearShown();
        QPushButton local("Gerar", &form);
        QObject::connect(&local, &QPushButton::clicked, &local, guarded(&local, c.fail));
        QTest::mouseClick(&local, Qt::LeftButton);
        EXPECT_EQ(scripted.shown(), (QList<Shown>{{"ERROR", QString::fromUtf8(c.message)}})) << c.message;
    }

    // An unknown exception reaches an installed handler as a platform::Error.
    installRecordingHandler();
    // runGuarded runs the function at once, without a signal, but takes the same path to the sink.
    runGuarded(button, [] { throw 42; });
    EXPECT_EQ(handled, QStringList{"Erro desconhecido."});
}

TEST_F(HandlerGuard, AFailingHandlerIsContained) {
    sink.install([](const std::exception&) { throw platform::Error("O tratador falhou"); });
    QObject::connect(button, &QPushButton::clicked, button,
                     guarded(button, [] { throw platform::Error("Falha original"); }));
    QTest::mouseClick(button, Qt::LeftButton);
    // The handler's own error is shown in place of the original one, and the handler is not called
    // again for it.
    EXPECT_EQ(scripted.shown(), (QList<Shown>{{"ERROR", "O tratador falhou"}}));

    scripted.clearShown();
    sink.install([](const std::exception&) { throw 1; });
    runGuarded(button, [] { throw platform::Error("Falha original"); });
    // A handler that throws something other than a std::exception still ends in a message, with
    // the generic text.
    EXPECT_EQ(scripted.shown(), (QList<Shown>{{"ERROR", "Erro desconhecido."}}));
}

TEST_F(HandlerGuard, FindsTheNearestAttachedSink) {
    // An action is no widget, so the search has to follow QObject parents: action, button, plain
    // widget, form.
    auto* action = new QAction(button);
    EXPECT_EQ(exceptionSinkFor(action), &sink);

    ExceptionSink inner;
    attachExceptionSink(button->parentWidget(), &inner);
    // The sink on the plain widget now hides the form's sink for what lies below it, while the
    // form itself keeps its own.
    EXPECT_EQ(exceptionSinkFor(button), &inner);
    EXPECT_EQ(exceptionSinkFor(&form), &sink);

    QWidget elsewhere;
    EXPECT_EQ(exceptionSinkFor(&elsewhere), &defaultExceptionSink());
    EXPECT_EQ(exceptionSinkFor(nullptr), &defaultExceptionSink());

    // Passing null detaches a sink. inner is a local variable, so it is detached before it goes
    // out of scope.
    attachExceptionSink(button->parentWidget(), nullptr);
    attachExceptionSink(&form, nullptr);
    EXPECT_EQ(exceptionSinkFor(button), &defaultExceptionSink());
}
