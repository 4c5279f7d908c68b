// The host's one model of users: logins against salted hashes, rights and company permissions,
// and the dictionary views over it.
#include "support/host_fixture.h"

#include "db/db_error.h"
#include "host/user_model.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::db::Session;

// Checks logins, rights and company permissions by opening several sessions on one database file.
// The fixture's host session creates the schema, the demo data and the users ana and bia; entra
// then opens a further session as one of them, which sees what the host session stored. Tests make
// their changes through the host session first and log in afterwards. The last test needs no users
// and works on a demo session of its own.
struct ModeloUsuarios : ::testing::Test {
    QTemporaryDir pasta;
    // Built from pasta, so it must stay declared after it; members are initialised in declaration
    // order.
    QString banco = pasta.filePath(QStringLiteral("u.db"));
    // Declared after pasta and so destroyed before it: the session closes its file before the
    // folder is removed.
    std::unique_ptr<Session> host;

    ModeloUsuarios() {
        host = host::openSession(banco);
        host::installSchema(*host);
        host::installDemoData(*host);
        // Both users get the same password on purpose, so the login test can show that their salts
        // and hashes still differ.
        host::users::criaUsuario(*host, QStringLiteral("ana"), QStringLiteral("a=b c"));
        host::users::criaUsuario(*host, QStringLiteral("bia"), QStringLiteral("a=b c"));
        // Only ana receives companies; bia stays without any and serves as the contrast.
        host::users::defineEmpresas(*host, QStringLiteral("ana"), {1, 3});
    }

    // The login happens in the Session constructor, so a refused one leaves this method as a
    // DatabaseError.
    std::unique_ptr<Session> entra(const QString& usuario, const QString& senha) {
        Session::Options o;
        o.file = banco;
        o.user = usuario;
        o.password = senha;
        return std::make_unique<Session>(o);
    }
};

TEST_F(ModeloUsuarios, LoginChecksTheSaltedHash) {
    // Locks bia before the cases run, so her correct password must be refused. The account is
    // stored in upper case although it was created as "bia".
    host->execute(QStringLiteral("UPDATE TARVO.USUARIO_BANCO SET STATUS_CONTA = 'LOCKED' WHERE USUARIO = 'BIA'"));
    const struct {
        const char* usuario;
        const char* senha;
        bool aceito;
    } casos[] = {
        {"ana", "a=b c", true}, {"ANA", "a=b c", true}, {"ana", "a=b", false},
        {"ana", "", false},     {"zé", "a=b c", false}, {"bia", "a=b c", false},
    };
    for (const auto& c : casos) {
        // Both outcomes are checked against aceito: a login that should fail is caught after entra
        // returns, one that should succeed in the catch block.
        try {
            auto s = entra(QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha));
            EXPECT_TRUE(c.aceito) << c.usuario << ' ' << c.senha;
            EXPECT_EQ(s->scalar(QStringLiteral("select user from dual")).toString(), QString::fromUtf8(c.usuario).toUpper());
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_FALSE(c.aceito) << c.usuario << ' ' << c.senha;
            // A wrong password, an unknown user and a locked account all give the same message, so
            // the reply does not reveal which it was.
            EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        }
    }
    // Only salted hashes are kept: the same password gives two different hashes.
    const auto contas = host->run(QStringLiteral(
        "SELECT SAL, HASH_SENHA FROM TARVO.USUARIO_BANCO WHERE USUARIO IN ('ANA', 'BIA') ORDER BY USUARIO"));
    ASSERT_EQ(contas.rows.size(), 2);
    EXPECT_NE(contas.rows[0][0], contas.rows[1][0]);
    EXPECT_NE(contas.rows[0][1], contas.rows[1][1]);
    EXPECT_FALSE(host->run(QStringLiteral("SELECT * FROM TARVO.USUARIO_BANCO WHERE HASH_SENHA LIKE '%a=b%' OR SAL LIKE '%a=b%'"))
                     .rows.size());
}

TEST_F(ModeloUsuarios, RightsAndCompaniesAreTheSessionUsers) {
    // Each right has three states: 0, 1 and not defined. The last reads back as NULL, which is
    // also what bia gets for all three, as nothing was defined for her.
    host::users::defineDireitos(*host, QStringLiteral("ana"), {.noInsert = 0, .noUpdate = 1, .noDelete = std::nullopt});
    auto ana = entra(QStringLiteral("ana"), QStringLiteral("a=b c"));
    auto bia = entra(QStringLiteral("bia"), QStringLiteral("a=b c"));
    const QString direitos = QStringLiteral(
        "select TARVO.PKG_TARVO.get_NO_INSERT, TARVO.PKG_TARVO.get_NO_UPDATE, TARVO.PKG_TARVO.get_NO_DELETE from dual");
    const auto a = ana->run(direitos).rows.value(0);
    EXPECT_EQ(a.value(0).toInt(), 0);
    EXPECT_EQ(a.value(1).toInt(), 1);
    EXPECT_FALSE(a.value(2).isValid());
    for (const QVariant& v : bia->run(direitos).rows.value(0))
        EXPECT_FALSE(v.isValid());

    // The view has no user in its query; the session that runs it decides the rows, so ana sees
    // companies 1 and 3 and bia none.
    const QString permitidas = QStringLiteral("SELECT CODIGO_EMPRESA FROM TARVO.EMPRESAS_PERMITIDAS ORDER BY 1");
    EXPECT_EQ(ana->run(permitidas).rows.size(), 2);
    EXPECT_EQ(ana->run(permitidas).rows[1][0].toInt(), 3);
    EXPECT_TRUE(bia->run(permitidas).rows.isEmpty());
    EXPECT_EQ(ana->scalar(QStringLiteral("select TARVO.PERMISSAO_EMPRESA(3) from dual")).toInt(), 1);
    EXPECT_EQ(ana->scalar(QStringLiteral("select TARVO.PERMISSAO_EMPRESA(2) from dual")).toInt(), 0);
}

TEST_F(ModeloUsuarios, DictionaryViewsListTheModelsUsers) {
    // The expected 2 matches the two users the fixture creates, neither of them locked in this
    // test.
    EXPECT_EQ(host->scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM DBA_USERS WHERE ACCOUNT_STATUS = 'OPEN' AND DEFAULT_TABLESPACE = 'USERS'"))
                  .toInt(),
              2);
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = 'ANA'")).toInt(), 1);
    // Holders of the role TARVO_USER, as the dictionary records grants.
    const auto titulares = host->run(QStringLiteral(R"(
        SELECT U.NAME FROM SYS.USER$ U
         WHERE U."TYPE#" = 1
           AND EXISTS (SELECT 1 FROM SYS.SYSAUTH$ A, SYS.USER$ R
                        WHERE A."GRANTEE#" = U."USER#" AND A."PRIVILEGE#" = R."USER#" AND R.NAME = 'TARVO_USER')
         ORDER BY U.NAME)"));
    ASSERT_EQ(titulares.rows.size(), 2);
    EXPECT_EQ(titulares.rows[0][0].toString(), QStringLiteral("ANA"));
}

TEST(HostFormatRoutines, ConvertsADayFractionToHoursAndMinutes) {
    auto db = testsupport::demoSession();
    const struct {
        const char* valor;
        QVariant esperado;
    } casos[] = {{"0.3125", QStringLiteral("07:30")}, {"0", QStringLiteral("00:00")},
                 {"0.00034", QStringLiteral("00:00")}, {"0.00035", QStringLiteral("00:01")},
                 {"1.5", QStringLiteral("36:00")},     {"NULL", QVariant()}};
    // The value is put into the SQL as text, not bound, so that NULL reaches the routine as the
    // SQL literal.
    for (const auto& c : casos)
        EXPECT_EQ(db->scalar(QStringLiteral("select TARVO.CONVERTE_NUMERO_EM_HORAS(%1) from dual").arg(QLatin1String(c.valor))),
                  c.esperado)
            << c.valor;
}

}  // namespace
