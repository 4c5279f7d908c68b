// The library's own connection: the connection text, the login through the host's user model,
// the after-connect steps and the company of the session.
#include "quarnet_fixture.h"

#include "U_ParametrosVenda.h"

#include "U_RotinasBancoXE.h"
#include "C_PesquisaGlobalXE.h"
#include "conexao_xe.h"
#include "library_application.h"

#include "core/error.h"
#include "ui/handler_guard.h"

using namespace Qt::StringLiterals;

using testsupport::QuarnetFixture;

namespace {

// Asks the host's session for its company, to show that a change in the library's connection
// leaves it alone.
QString empresaDoHost(platform::db::Session& host) {
    return host.scalar(QStringLiteral("select TARVO.PKG_TARVO.Get_Empresa from dual")).toString();
}

}  // namespace

TEST(ConexaoXE, ReadsKeysWithoutRegardToCaseAndValuesAfterTheFirstEquals) {
    // The value runs from the first equals sign to the end of the line, so "PASSWORD=a=b c" gives
    // "a=b c" and the blanks around " ana " stay. Lines may end in CRLF or LF, unknown keys and
    // lines without a sign are skipped, the first of two equal keys wins, and a missing key gives
    // an empty text.
    const struct {
        const char* texto;
        const char* servidor;
        const char* usuario;
        const char* senha;
        const char* empresa;
    } casos[] = {
        {"SERVER NAME=a.db\r\nUSER NAME=ana\r\nPASSWORD=a=b c\r\nDEFAULT COMPANY=3\r\n", "a.db", "ana", "a=b c", "3"},
        {"server name=a.db\nuser name= ana \npassword=x\n", "a.db", " ana ", "x", ""},
        {"OUTRA=1\r\nsem igual\r\nUSER NAME=ana\r\nUSER NAME=bia\r\n", "", "ana", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : casos) {
        const DadosConexao d = leConexao(c.texto);
        EXPECT_EQ(d.servidor, QString::fromUtf8(c.servidor)) << c.texto;
        EXPECT_EQ(d.usuario, QString::fromUtf8(c.usuario)) << c.texto;
        EXPECT_EQ(d.senha, QString::fromUtf8(c.senha)) << c.texto;
        EXPECT_EQ(d.empresaPadrao, QString::fromUtf8(c.empresa)) << c.texto;
    }
}

TEST_F(QuarnetFixture, OpensItsOwnConnectionAsTheNamedUserAndKeepsItsOwnCompany) {
    conectaAna();
    // The order is part of the check: role, then number and date settings, then company.
    EXPECT_EQ(chamadasDoPlugin(), QStringList({u"SYS.SET_ROLE"_s, u"TARVO.SET_NLS_PARAMETERS"_s, u"TARVO.PKG_TARVO.SET_EMPRESA"_s}));
    // The text names no default company, so the session's company is set to 0 rather than left
    // unset.
    EXPECT_EQ(chamadas.last().argumentos, platform::db::RoutineArgs({0.0}));
    // The role's password never reaches a record of the calls.
    for (const auto& c : chamadas) {
        if (c.rotina == QLatin1String("SYS.SET_ROLE")) {
            EXPECT_EQ(c.argumentos, platform::db::RoutineArgs({QStringLiteral("TARVO_USER")}));
        }
    }
    EXPECT_EQ(EmpresaAtual(), QVariant(0));
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("ANA"));

    SetEmpresaBiblioteca(3.0);
    EXPECT_EQ(EmpresaAtual(), QVariant(3));
    // The host stays on company 1 while the library moves to 3, so the two sessions must not share
    // this state.
    EXPECT_EQ(empresaDoHost(*host), QStringLiteral("1"));
    const auto permitidas = Global_Library->DBXConnection().run(
        QStringLiteral("SELECT CODIGO_EMPRESA FROM TARVO.EMPRESAS_PERMITIDAS ORDER BY CODIGO_EMPRESA"));
    ASSERT_EQ(permitidas.rows.size(), 2);
    EXPECT_EQ(permitidas.rows[0][0].toInt(), 1);
    EXPECT_EQ(permitidas.rows[1][0].toInt(), 3);
}

TEST_F(QuarnetFixture, DefaultCompanyIsReadAsAPtBrNumberAndIsZeroOtherwise) {
    // The valid number comes first on purpose: each later case connects again and must go back to
    // 0, not keep the 3.
    const struct {
        const char* linha;
        int empresa;
    } casos[] = {{"DEFAULT COMPANY=3\r\n", 3}, {"DEFAULT COMPANY=abc\r\n", 0}, {"DEFAULT COMPANY=\r\n", 0}, {"", 0}};
    for (const auto& c : casos) {
        DBSyncXEBiblioteca(texto(QStringLiteral("a=b c"), QString::fromUtf8(c.linha)).constData());
        EXPECT_EQ(EmpresaAtual(), QVariant(c.empresa)) << c.linha;
    }
}

TEST_F(QuarnetFixture, AFailedLoginRunsNoConnectStepAndNeverShowsThePassword) {
    // In turn: a wrong password, an unknown user, a database file that doesn't exist, and no
    // server name at all.
    const QByteArray casos[] = {
        texto(QStringLiteral("a=b")),
        QByteArray("SERVER NAME=") + banco.toUtf8() + "\r\nUSER NAME=ninguem\r\nPASSWORD=a=b c\r\n",
        QByteArray("SERVER NAME=") + pasta.filePath(QStringLiteral("nao.db")).toUtf8() +
            "\r\nUSER NAME=ana\r\nPASSWORD=a=b c\r\n",
        QByteArray("USER NAME=ana\r\nPASSWORD=a=b c\r\n"),
    };
    for (const QByteArray& c : casos) {
        try {
            DBSyncXEBiblioteca(c.constData());
            ADD_FAILURE() << c.constData();
        } catch (const platform::Error& e) {
            // "a=b" is the wrong password and also the start of "a=b c", so one search covers the
            // four cases.
            EXPECT_FALSE(e.message().contains(QLatin1String("a=b"))) << e.message().toStdString();
        }
        EXPECT_FALSE(Global_Library->Connected());
        EXPECT_TRUE(chamadasDoPlugin().isEmpty()) << c.constData();
    }
    // Trying to open a missing database must not create it, or the next login would meet an empty
    // one instead of an error.
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("nao.db"))));
}

// The statement carries the password unquoted, where Oracle reads a word: a letter first.
TEST_F(QuarnetFixture, ARolePasswordThatIsNoPlainWordFailsBeforeTheDatabase) {
    // In turn: a blank, a leading digit, digits alone, a leading underscore, a hyphen, a letter
    // outside ASCII, and one character too many.
    const QByteArray recusadas[] = {"x y", "1A2B3C", "9", "_Papel1", "Papel-1", "Papel\u00e71", QByteArray(129, 'A')};
    for (const QByteArray& senha : recusadas) {
        qputenv("TARVO_ROLE_PASSWORD", senha);
        try {
            conectaAna();
            ADD_FAILURE() << senha.constData();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A senha do papel TARVO_USER (ROLE_PASSWORD) deve começar com uma letra "
                                                  "e ter só letras e dígitos, até 128."));
        }
        // No recorded call, not even the one for the role: the check comes before the first
        // connect step.
        EXPECT_TRUE(chamadasDoPlugin().isEmpty()) << senha.constData();
        EXPECT_FALSE(Global_Library->Connected());
    }
    // One letter and 127 digits make 128 characters, the longest password accepted; the last
    // refused case has 129.
    qputenv("TARVO_ROLE_PASSWORD", "P" + QByteArray(127, '7'));
    conectaAna();
    EXPECT_TRUE(Global_Library->Connected());
}

// Server clock against the local one: a modal screen is refused beyond 0.125 day, exactly.
TEST_F(QuarnetFixture, TheScreenChecksTheServerClockWhenModal) {
    // With the local clock held still, the difference is the offset itself. A running clock would
    // add a little and push the 0.125 case, exactly three hours, over the limit.
    platform::Clock::fix(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    conectaAna();
    // The limit holds in both directions. The non-modal case comes last because it leaves the
    // screen open, which the check of the shutdown below needs.
    const struct {
        double dias;
        bool modal;
        const char* mostrado;
    } casos[] = {
        {0.2, true, "WARNING\tData/hora do servidor é muito diferente do computador local."},
        {-0.2, true, "WARNING\tData/hora do servidor é muito diferente do computador local."},
        {0.125, true, "SHOWN\tParâmetros Módulo de Vendas"},
        {0.2, false, "SHOWN\tParâmetros Módulo de Vendas"},
    };
    for (const auto& c : casos) {
        dialogos.clearShown();
        Global_Library->DBXConnection().setServerClockOffset(c.dias);
        Ex_F_ParametrosVendaBiblioteca(c.modal);
        EXPECT_EQ(dialogos.logLines(), QStringList{QString::fromUtf8(c.mostrado)}) << c.dias << c.modal;
        if (c.modal) {
            // A modal call must leave no screen behind, whether it was refused or shown and
            // closed.
            EXPECT_EQ(F_ParametrosVenda, nullptr);
        }
    }
    // LibExit closes the screen left open and frees the library's objects.
    ASSERT_NE(F_ParametrosVenda, nullptr);
    encerraQuarnet();
    EXPECT_EQ(F_ParametrosVenda, nullptr);
    EXPECT_EQ(F_PesquisaGlobalXE, nullptr);
    EXPECT_EQ(F_PesquisaGlobal7, nullptr);
    EXPECT_EQ(Global_Library, nullptr);
}

// No exception dialog of its own: a failure in a screen's handler shows the plain message box.
TEST_F(QuarnetFixture, HandlerFailuresShowThePlainMessageBox) {
    conectaAna();
    EXPECT_FALSE(Application->exceptions().hasHandler());
    // The guard catches the error, so the throw doesn't reach the test; its text must arrive
    // unchanged in a plain error box.
    platform::ui::runGuarded(F_PesquisaGlobalXE, [] { throw platform::Error(QStringLiteral("Falhou a pesquisa.")); });
    EXPECT_EQ(dialogos.logLines(), QStringList{QStringLiteral("ERROR\tFalhou a pesquisa.")});
}
