// tarvo-host --plugin P --soap-dump F: the plug-ins' SOAP registries written without a database.
#include "support/host_program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

using testsupport::HostRun;
using testsupport::runHost;

// Runs the host program with --plugin and --soap-dump pairs and checks its exit code, its error
// text and the files it leaves. This helper reads a whole file for comparison and returns a marker
// text when the file cannot be opened, so a missing dump is not mistaken for an empty one. Each
// test that writes does so in its own temporary folder.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(HostSoapDump, BothLibrariesInOneProcessWriteTheGoldenRegistries) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    // Each --soap-dump belongs to the --plugin just before it, so one run must write two separate
    // files.
    const HostRun r = runHost({QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--soap-dump"), a,
                               QStringLiteral("--plugin"), QStringLiteral(QUARNET3_LIBRARY), QStringLiteral("--soap-dump"), b});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Both libraries are held to the same golden file, byte for byte, so a change in one registry
    // must be made in the other too.
    const QByteArray golden = readFile(QStringLiteral(TEST_FIXTURES_DIR "/soap/registros_soap.tsv"));
    EXPECT_EQ(readFile(a), golden);
    EXPECT_EQ(readFile(b), golden);
}

TEST(HostSoapDump, APluginWithoutTheExportOrAnUnwritableFileFailsWithoutAFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x"));
    const QString missingFolder = dir.filePath(QStringLiteral("nenhuma/x"));
    const struct {
        QString plugin, file, error;
    } cases[] = {
        {QStringLiteral(STUB_PLUGIN), out,
         QStringLiteral("A biblioteca %1 não exporta SoapRegistryDump.\n").arg(QStringLiteral(STUB_PLUGIN))},
        {QStringLiteral(QUARNET2_LIBRARY), missingFolder,
         QStringLiteral("Não foi possível gravar o arquivo %1: ").arg(missingFolder)},
    };
    // The error is compared as a prefix because the message for the unwritable file goes on with a
    // reason after the colon.
    for (const auto& c : cases) {
        const HostRun r = runHost({QStringLiteral("--plugin"), c.plugin, QStringLiteral("--soap-dump"), c.file});
        EXPECT_EQ(r.code, 1) << c.plugin.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.error)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.file)) << c.file.toStdString();
    }
    // Also catches leftovers under other names, such as a temporary file or a newly created
    // "nenhuma" folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(HostSoapDump, TheFormTakesOnlyPluginsEachWithItsFile) {
    const QString plugin = QStringLiteral(QUARNET2_LIBRARY);
    // The cases are a dump before any plug-in, a second plug-in without its dump, and a dump
    // combined with --db.
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{QStringLiteral("--soap-dump"), QStringLiteral("a")}, "Cada --soap-dump vem logo depois do seu --plugin."},
        {{QStringLiteral("--plugin"), plugin, QStringLiteral("--soap-dump"), QStringLiteral("a"), QStringLiteral("--plugin"), plugin},
         "Cada --plugin leva o seu --soap-dump."},
        {{QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--plugin"), plugin, QStringLiteral("--soap-dump"),
          QStringLiteral("a")},
         "--soap-dump não se combina com --db."},
    };
    for (const auto& c : cases) {
        const HostRun r = runHost(c.args);
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.error))) << r.err.toStdString();
    }
}
