/*
 * Checks how the library's data module gets its connection, either opened from its own parameters
 * or adopted from a host session, and which connect steps run in each case. The fixture seeds a
 * new database file through a host session before the library starts. Calling EmpresaAtual makes
 * the own connection open, so the tests set parameters and environment before it, then read the
 * session's log of routine calls. The localizer is tested apart, on a small language file.
 */
#include "support/host_fixture.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "library_frame.h"

#include "db/db_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DataModule : ::testing::Test {
    QTemporaryDir dir;
    QString file;

    void SetUp() override {
        file = dir.filePath(QStringLiteral("host.db"));
        auto session = host::openSession(file);
        host::installSchema(*session);
        host::installDemoData(*session);
        // An own connection needs this variable for its role step; TearDown removes it so that it
        // does not reach later tests in the same process.
        qputenv("TARVO_ROLE_PASSWORD", "SENHADEMO123");
        InicializaBiblioteca();
    }
    void TearDown() override {
        LibExitBiblioteca();
        qunsetenv("TARVO_ROLE_PASSWORD");
    }

    platform::db::Database& database() { return DataModule_Library->Database1; }
    void ownConnectionTo(const QString& path, bool withCompany) {
        // Clearing also drops the shipped DEFAULT COMPANY entry, so with withCompany false the
        // company has to come from a fallback.
        database().Params.clear();
        database().Params << QStringLiteral("SERVER NAME=") + path << QStringLiteral("USER NAME=tarvo");
        if (withCompany)
            database().Params << QStringLiteral("DEFAULT COMPANY=3");
    }
};

TEST_F(DataModule, OwnConnectionRunsTheConnectSteps) {
    ownConnectionTo(file, false);
    // No company was given, and the result is still 1.
    EXPECT_EQ(EmpresaAtual(), QVariant(1));
    auto& routines = database().session().routines();
    ASSERT_EQ(routines.calls(QStringLiteral("SYS.SET_ROLE")).size(), 1);
    EXPECT_EQ(routines.calls(QStringLiteral("SYS.SET_ROLE"))[0].value(0), QStringLiteral("TARVO_USER"));
    EXPECT_EQ(routines.calls(QStringLiteral("TARVO.SET_NLS_PARAMETERS")).size(), 1);
    EXPECT_FALSE(database().adopted());

    // The first connection is already open with the old parameters, so the library is ended and
    // started again before company 3 is asked for.
    LibExitBiblioteca();
    InicializaBiblioteca();
    ownConnectionTo(file, true);
    EXPECT_EQ(EmpresaAtual(), QVariant(3));
}

TEST_F(DataModule, NoRolePasswordLeavesNoConnection) {
    qunsetenv("TARVO_ROLE_PASSWORD");
    ownConnectionTo(file, false);
    try {
        EmpresaAtual();
        // FAIL returns from the test, so the check after the catch block runs only when the
        // expected exception type arrived.
        FAIL() << "connected without a role password";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A senha do papel TARVO_USER não está configurada (TARVO_ROLE_PASSWORD)."));
    }
    // A connect step that fails must not leave the connection half open.
    EXPECT_FALSE(database().Connected());
}

TEST_F(DataModule, AdoptedSessionRunsNoConnectStep) {
    auto host = host::openSession(file);
    // Company 7 differs from the shipped default of 1, so a connect step that set the company
    // again would show in the result.
    host->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(7); END;"));
    // The SET_EMPRESA call just made would otherwise be counted as one made by the library.
    host->routines().clearCalls();
    DBSyncBiblioteca(host.get());
    EXPECT_EQ(EmpresaAtual(), QVariant(7));
    EXPECT_TRUE(host->routines().calls(QStringLiteral("SYS.SET_ROLE")).isEmpty());
    EXPECT_TRUE(host->routines().calls(QStringLiteral("TARVO.SET_NLS_PARAMETERS")).isEmpty());
    EXPECT_TRUE(host->routines().calls(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA")).isEmpty());
}

TEST_F(DataModule, StartsWithTheShippedParametersAndNoLocalizer) {
    EXPECT_EQ(database().DatabaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(database().paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(database().paramValue(QStringLiteral("PASSWORD")), QString());
    EXPECT_FALSE(database().Connected());
    EXPECT_FALSE(DataModule_Library->cxLocalizer.active());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(DataModule_Library->Default.caption, QStringLiteral("Windows Standard"));
    // The two styles differ here: Default2 has a BandHeader style and Default has none.
    EXPECT_TRUE(DataModule_Library->Default2.style(QStringLiteral("BandHeader")));
    EXPECT_FALSE(DataModule_Library->Default.style(QStringLiteral("BandHeader")));
}

TEST(Localizer, ReadsTheLanguageAtIndexOne) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The escapes are the UTF-8 bytes of ê. Index 1 names the section to read, so the language
    // list and the section heading must match.
    file.write("[Languages]\n0=English\n1=Portugu\xc3\xaas\n[English]\nNoData=No data\n[Portugu\xc3\xaas]\nNoData=Sem dados\n");
    // Closing flushes the buffered text to disk before the localizer opens the file.
    file.close();
    platform::ui::Localizer localizer;
    localizer.loadFromFile(file.fileName());
    localizer.selectLanguage(1);
    // Loading and selecting a language is not enough: an inactive localizer gives back the
    // fallback text.
    EXPECT_EQ(localizer.text(QStringLiteral("NoData"), QStringLiteral("x")), QStringLiteral("x"));
    localizer.setActive(true);
    EXPECT_EQ(localizer.text(QStringLiteral("NoData"), QStringLiteral("x")), QStringLiteral("Sem dados"));
    // A key that the section lacks gives the fallback even when active.
    EXPECT_EQ(localizer.text(QStringLiteral("Outro"), QStringLiteral("y")), QStringLiteral("y"));
}

}  // namespace
