// libQuarnet_2.so's start-up and shut-down as hosts meet them: a start-up that fails, a shared
// object that is not a plug-in, and a host that exits without LibExit.
#include "support/host_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testsupport::HostRun;

// Each case runs the host as a separate process with a start-up that cannot succeed, then checks
// four things: a normal end, exit code 1, the message that opens the error output, and an empty
// messages file.
TEST(PluginStartExit, FailuresEndTheRunWithAMessageAndTheMessagesFile) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    // The host's own copy, so a folder can sit beside it without touching the build's.
    const QString host = dir.path("bin/tarvo-host");
    // A folder takes the place of the settings file, so reading it fails. mkpath also creates
    // `bin`, which the copy on the next statement needs.
    ASSERT_TRUE(QDir().mkpath(dir.path("bin/traducaodevexpress.ini")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_HOST_BIN), host));

    // The first case fails while starting, the second loads a real library that lacks the export,
    // and the third names a file that does not exist.
    const struct {
        QString program;
        QString plugin;
        QString error;
    } cases[] = {
        {host, QStringLiteral(QUARNET2_LIBRARY),
         QStringLiteral("Não foi possível ler o arquivo %1: é uma pasta.\n").arg(dir.path("bin/traducaodevexpress.ini"))},
        {QStringLiteral(TARVO_HOST_BIN), QStringLiteral(PLATFORM_LIBRARY),
         QStringLiteral("A biblioteca %1 não exporta DBSync.").arg(QStringLiteral(PLATFORM_LIBRARY))},
        {QStringLiteral(TARVO_HOST_BIN), dir.path("nenhuma.so"),
         QStringLiteral("Não foi possível carregar %1: ").arg(dir.path("nenhuma.so"))},
    };
    for (const auto& c : cases) {
        // Removed before each run, so a file left by the previous case cannot satisfy the check at
        // the end.
        QFile::remove(dir.path("mensagens.txt"));
        QProcess p;
        p.start(c.program, {QStringLiteral("--db"), dir.path("demo.db"), QStringLiteral("--plugin"), c.plugin,
                            QStringLiteral("--call"), QStringLiteral("DBSync"), QStringLiteral("--messages"),
                            dir.path("mensagens.txt")});
        ASSERT_TRUE(p.waitForFinished(60000)) << c.plugin.toStdString();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // A crash also yields an exit code, so the kind of exit is checked separately.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.plugin.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        // Compared by its start because the loading failure goes on with a reason after the colon.
        EXPECT_TRUE(err.startsWith(c.error)) << err.toStdString();
        EXPECT_EQ(dir.read("mensagens.txt"), QString()) << c.plugin.toStdString();
    }
}

// A small separate program is given the database and the library, so a crash while the process is
// being torn down is seen from outside.
TEST(PluginStartExit, AHostThatEndsWithoutLibExitEndsCleanly) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    QProcess p;
    p.start(QStringLiteral(LOAD_AND_EXIT_BIN), {dir.path("demo.db"), QStringLiteral(QUARNET2_LIBRARY)});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Trouble in the library's destructors during exit would appear here as a crash, even with the
    // program's own work finished.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace
