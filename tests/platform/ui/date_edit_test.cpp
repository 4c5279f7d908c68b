// The date field that may be empty, typed by hand and through the screen driver.
#include "platform/ui/ui_printers.h"

#include "ui/date_edit.h"
#include "platform/automation/ui_script.h"
#include "platform/automation/ui_script_driver.h"

#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::ui::DateEdit;

namespace {

TEST(DateEdit, EmptyOrADate) {
    DateEdit data;
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(data.date().isNull());
    data.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(data.text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(data.date(), QDate(2024, 3, 5));
    // A null date is how code empties the field; it does not keep the 5 March set before.
    data.setDate(QDate());
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(data.date().isNull());
}

TEST(DateEdit, TextThatIsNoDateGoesBackWhenTheFocusLeaves) {
    QDialog tela;
    auto* data = new DateEdit(&tela);
    auto* outro = new DateEdit(&tela);
    auto* layout = new QVBoxLayout(&tela);
    layout->addWidget(data);
    layout->addWidget(outro);
    tela.show();
    tela.activateWindow();
    // Focus events reach a widget only in the active window, and the field restores its date on
    // losing focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    data->setDate(QDate(2024, 3, 5));

    // The rows run in order on one field, so each starts from the date the row before left: the
    // last one empties a field that held 4 March.
    const struct {
        const char* digitado;
        QDate esperada;
    } casos[] = {
        {"31022024", QDate(2024, 3, 5)},   // no such day: back to the last date
        {"0403", QDate(2024, 3, 5)},       // incomplete
        {"04032024", QDate(2024, 3, 4)},
        {"", QDate()},                     // emptied
    };
    for (const auto& c : casos) {
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        // Digits alone are typed, as the field puts in the slashes.
        QTest::keyClicks(data, QString::fromLatin1(c.digitado));
        if (*c.digitado) {
            // While the focus stays, date() reads what is typed. For "31022024" and "0403"
            // fromString gives a null date, so the field must report null here and go back to 5
            // March only afterwards.
            EXPECT_EQ(data->date(), QDate::fromString(QString::fromLatin1(c.digitado), QStringLiteral("ddMMyyyy")))
                << c.digitado;
        }
        // Moving the focus to the second field is what makes the first one accept or undo its
        // text.
        outro->setFocus();
        EXPECT_EQ(data->date(), c.esperada) << c.digitado;
    }
}

// The script names the field by its object name, so setObjectName has to come before the commands
// run. A quoted empty value is an instruction to clear the field, not a missing argument.
TEST(DateEdit, TheScreenDriverTypesAndClearsIt) {
    QDialog tela;
    tela.setWindowTitle(QStringLiteral("Datas"));
    auto* data = new DateEdit(&tela);
    data->setObjectName(QStringLiteral("edtData"));
    (new QVBoxLayout(&tela))->addWidget(data);
    tela.show();
    platform::automation::runUiCommands(tela, platform::automation::parseUiScript(QStringLiteral("set edtData 04/03/2024\n")).commands);
    EXPECT_EQ(data->date(), QDate(2024, 3, 4));
    platform::automation::runUiCommands(tela, platform::automation::parseUiScript(QStringLiteral("set edtData \"\"\n")).commands);
    EXPECT_TRUE(data->isEmpty());
}

}  // namespace
