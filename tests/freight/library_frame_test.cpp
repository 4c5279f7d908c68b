// libQuarnet_2.so loaded the way the host loads it.
#include "support/host_fixture.h"
#include "support/host_program.h"

#include "host/app/plugin_host.h"
#include "platform/text/printers.h"

#include "core/clock.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::ui::ScriptedDialogService;

// Loads the plugin library through host::PluginHost on a demo database session and checks what it
// takes from the session table, what it shows and what it leaves behind. The fixture loads the
// library before a test and afterwards calls libExit, unloads it and releases the clock, in that
// order. A test writes session rows, calls dbSync and then looks at parameterDump, Qt's
// translations or the dialogs recorded by the scripted service. Two tests stand outside the
// fixture: one keeps two copies of the library loaded together, the other runs the host from
// arguments and reads the files it wrote.
struct Plugin : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    ScriptedDialogService dialogs;
    platform::ui::ScopedDialogs scope{dialogs};
    // Declared last and so destroyed first, while the session it refers to and the scripted
    // dialogs still exist.
    host::PluginHost plugin{*db};

    void SetUp() override { plugin.load(QStringLiteral(QUARNET2_LIBRARY)); }
    void TearDown() override {
        // Some tests have already called libExit themselves, so a repeated call must do no harm.
        plugin.libExit();
        plugin.unload();
        platform::Clock::release();
    }
    QStringList sessionNames() {
        QStringList names;
        for (const auto& row : db->run(QStringLiteral("SELECT NAME FROM TARVO.TARVO_SESSION ORDER BY NAME")).rows)
            names.append(row[0].toString());
        return names;
    }
};

TEST_F(Plugin, DBSyncTakesTheLibraryRowsInOrder) {
    host::writeSessionRows(*db, {QStringLiteral("OTHER=k"), QStringLiteral("*BDE*LANGUAGE=3"),
                                 QStringLiteral("*BDE*SERVER NAME=srv1")});
    // Gives SERVER NAME position 1 and LANGUAGE position 2, the reverse of both the order of
    // writing and the order by name. The dump can then come out right only by following N_VALUE.
    db->execute(QStringLiteral("UPDATE TARVO.TARVO_SESSION SET N_VALUE = DECODE(NAME, 'OTHER', 0, '*BDE*LANGUAGE', 2, 1)"));
    plugin.dbSync();
    EXPECT_EQ(plugin.parameterDump(),
              QStringList({QStringLiteral("SERVER NAME=srv1"), QStringLiteral("LANGUAGE=3"), QStringLiteral("LANGUAGE_INDEX=3")}));
    // The sync takes the rows with the *BDE* prefix out of the table and leaves the others.
    EXPECT_EQ(sessionNames(), QStringList{QStringLiteral("OTHER")});

    // Text that is no number and a number outside the known languages both fall back to 1. The
    // language was 3 before this loop, so a value merely kept would show.
    for (const char* language : {"LANGUAGE=abc", "LANGUAGE=7"}) {
        host::writeSessionRows(*db, {QStringLiteral("*BDE*") + QLatin1String(language)});
        plugin.dbSync();
        EXPECT_EQ(plugin.parameterDump().last(), QStringLiteral("LANGUAGE_INDEX=1")) << language;
    }
    // The sync before this one used up its rows. The old LANGUAGE=7 entry must go too: a sync
    // replaces the list, it does not add to it.
    plugin.dbSync();  // no rows: empty list, language 1
    EXPECT_EQ(plugin.parameterDump(), QStringList{QStringLiteral("LANGUAGE_INDEX=1")});
}

TEST_F(Plugin, QtsOwnTextsFollowTheLanguage) {
    // Languages 1 and 2 share "Cancelar", so the key name tells them apart. English comes between
    // them, which shows that a sync also takes away the texts of the language before.
    const struct {
        const char* language;
        const char* cancel;  // a button of Qt's own dialogs
        const char* deleteKey;
    } cases[] = {{"LANGUAGE=2", "Cancelar", "Suprimir"}, {"LANGUAGE=3", "Cancel", "Del"}, {"LANGUAGE=1", "Cancelar", "Del"}};
    for (const auto& c : cases) {
        host::writeSessionRows(*db, {QStringLiteral("*BDE*") + QLatin1String(c.language)});
        plugin.dbSync();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel)) << c.language;
        EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QString::fromUtf8(c.deleteKey)) << c.language;
    }
    // The last case left "Cancelar" in force, so "Cancel" here means that libExit removed the
    // library's translations from the application.
    plugin.libExit();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(Plugin, ModalScreenAndTheServerClock) {
    platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    plugin.dbSync();
    const QString warning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
    // A difference of 0.125 is still accepted and 0.2 is not, in either direction. The modeless
    // call opens its screen even at 3.0, as the clock comparison stops modal calls alone.
    const struct {
        double offset;
        bool modal;
        QStringList expected;
    } cases[] = {
        {0.2, true, {QStringLiteral("WARNING\t") + warning}},
        {-0.2, true, {QStringLiteral("WARNING\t") + warning}},
        {0.125, true, {QStringLiteral("SHOWN\tMapa de Entregas")}},
        {-0.125, true, {QStringLiteral("SHOWN\tMapa de Entregas")}},
        {3.0, false, {QStringLiteral("SHOWN\tMapa de Entregas")}},
    };
    for (const auto& c : cases) {
        dialogs.clearShown();
        db->setServerClockOffset(c.offset);
        plugin.callScreen(QStringLiteral("Ex_F_RMapaEntregas"), c.modal);
        QStringList seen;
        for (const auto& s : dialogs.shown())
            seen.append(s.kind + '\t' + s.text);
        EXPECT_EQ(seen, c.expected) << c.offset << (c.modal ? " modal" : " modeless");
    }
    // The modeless screen is still open; LibExit closes it.
    bool open = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        open = open || (w->isVisible() && w->windowTitle() == QLatin1String("Mapa de Entregas"));
    EXPECT_TRUE(open);
    plugin.libExit();
    // Lets the close and deletion events left pending by libExit run before the windows are looked
    // at again.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QLatin1String("Mapa de Entregas"));
    plugin.unload();
    plugin.load(QStringLiteral(QUARNET2_LIBRARY));
}

TEST(TwoCopies, KeepTheirOwnLibraryObjects) {
    auto db = testsupport::demoSession();
    QTemporaryDir dir;
    // The copy needs its own file: the dynamic loader hands out the library already loaded when
    // the same file is opened again, and both hosts would then share its global objects.
    const QString copy = dir.filePath(QStringLiteral("libQuarnet_2_copia.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARNET2_LIBRARY), copy));
    host::PluginHost first(*db), second(*db);
    first.load(QStringLiteral(QUARNET2_LIBRARY));
    second.load(copy);
    host::writeSessionRows(*db, {QStringLiteral("*BDE*LANGUAGE=2")});
    first.dbSync();
    host::writeSessionRows(*db, {QStringLiteral("*BDE*LANGUAGE=3"), QStringLiteral("*BDE*USER NAME=outro")});
    second.dbSync();
    // Both dumps are read after both syncs, so objects shared between the copies would show the
    // second language in the first.
    EXPECT_EQ(first.parameterDump(), QStringList({QStringLiteral("LANGUAGE=2"), QStringLiteral("LANGUAGE_INDEX=2")}));
    EXPECT_EQ(second.parameterDump(), QStringList({QStringLiteral("LANGUAGE=3"), QStringLiteral("USER NAME=outro"),
                                                   QStringLiteral("LANGUAGE_INDEX=3")}));
    first.libExit();
    // Ending the first copy must not reset the language of the second.
    EXPECT_EQ(second.parameterDump().last(), QStringLiteral("LANGUAGE_INDEX=3"));
    second.libExit();
}

TEST(ScriptedHost, RunsAnExportAndLogsWhatWasShown) {
    const testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    const QString messages = dir.path("m.txt"), params = dir.path("p.txt");
    // The offset of 0.2 on a modal call brings the warning in place of the screen, and the run
    // still ends with code 0.
    const auto [rc, out, err] = dir.run({QStringLiteral("--session"), QStringLiteral("*BDE*SERVER NAME=srv1"), QStringLiteral("--session"),
                                QStringLiteral("*BDE*LANGUAGE=3"), QStringLiteral("--clock-offset"), QStringLiteral("0.2"),
                                QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"),
                                QStringLiteral("Ex_F_RMapaEntregas"), QStringLiteral("--modal"), QStringLiteral("--messages"),
                                messages, QStringLiteral("--dump-params"), params});
    ASSERT_EQ(rc, 0) << err.toStdString();
    QFile m(messages), p(params);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly) && p.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(m.readAll()),
              QStringLiteral("WARNING\tData/hora do servidor é muito diferente do computador local.\n"));
    EXPECT_EQ(QString::fromUtf8(p.readAll()), QStringLiteral("SERVER NAME=srv1\nLANGUAGE=3\nLANGUAGE_INDEX=3\n"));
    EXPECT_EQ(dir.run({QStringLiteral("--session"), QStringLiteral("*BDE*PASSWORD=x"), QStringLiteral("--plugin"),
                       QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"), QStringLiteral("DBSync")})
                  .code,
              1);
}

}  // namespace
