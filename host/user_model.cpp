/*
 * Keeps accounts, rights and permitted companies in three TARVO tables and checks logins against
 * them. Setting a password derives a hash from it and a fresh random salt and stores both as hex;
 * a login repeats the derivation with the stored salt and compares the bytes. The writing
 * functions and the login put the user name in upper case, so they meet on the same key. Rights
 * are read back through routines that each return one column for the session's user.
 */
#include "host/user_model.h"

#include "core/clock.h"
#include "db/db_error.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace host::users {

namespace {

using platform::db::DatabaseError;
using platform::db::Session;

// Stored hashes depend on this count and no count is stored beside them, so changing it makes
// existing passwords fail until they are set again.
constexpr int kIteracoes = 20000;
constexpr int kTamanhoHash = 32;

// PBKDF2 with HMAC-SHA-256, one block: enough for a 32-byte key.
QByteArray derivaChave(const QString& senha, const QByteArray& sal) {
    const QByteArray chave = senha.toUtf8();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, chave);
    mac.addData(sal);
    // The block number 1 as four big-endian bytes, as PBKDF2 appends it to the salt. The length is
    // explicit because the literal begins with a zero byte and would otherwise be read as empty.
    mac.addData("\x00\x00\x00\x01", 4);
    QByteArray u = mac.result();
    QByteArray t = u;
    // Starts at 1 because the first HMAC is already in t; 19999 more rounds make 20000. Each round
    // hashes the previous result and is folded into t by XOR.
    for (int i = 1; i < kIteracoes; ++i) {
        // Clears the data but keeps the key, so the password is not set again in each round.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < kTamanhoHash; ++b)
            t[b] = char(t[b] ^ u[b]);
    }
    return t;
}

// Differences are gathered over the whole length with no early exit, so the time does not show
// where the first wrong byte is. A missing stored hash decodes to no bytes and fails on the size.
bool iguais(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca = char(diferenca | (a[i] ^ b[i]));
    return diferenca == 0;
}

// An unset right becomes an empty QVariant, which keeps it distinct from an explicit 0.
QVariant opcional(const std::optional<int>& valor) {
    return valor ? QVariant::fromValue(qint64{*valor}) : QVariant();
}

constexpr auto kConta = R"(
    SELECT SAL, HASH_SENHA, STATUS_CONTA
      FROM TARVO.USUARIO_BANCO
     WHERE USUARIO = :USUARIO)";

constexpr auto kDireito = R"(
    SELECT %1
      FROM TARVO.USUARIO_DIREITO
     WHERE USUARIO = :USUARIO)";

// A column name cannot be a bound parameter, so it is put into the text once, at registration. The
// closure holds its own copy of the SQL because it outlives this call.
platform::db::Routine direito(const char* coluna) {
    const QString sql = QString::fromUtf8(kDireito).arg(QLatin1String(coluna));
    return [sql](Session& session, const platform::db::RoutineArgs&) -> QVariant {
        return session.scalar(sql, {{QStringLiteral("USUARIO"), session.user()}});
    };
}

}  // namespace

void criaUsuario(Session& session, const QString& usuario, const QString& senha) {
    QByteArray sal(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words, so the salt's size must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
    const QString nome = usuario.toUpper();
    const QString hash = QString::fromLatin1(derivaChave(senha, sal).toHex());
    const QString salHex = QString::fromLatin1(sal.toHex());
    // The update is tried first and its row count tells whether the account exists. An existing
    // account keeps its id, status and creation date.
    const int alterados = session.execute(
        QStringLiteral("UPDATE TARVO.USUARIO_BANCO SET SAL = :SAL, HASH_SENHA = :HASH WHERE USUARIO = :USUARIO"),
        {{QStringLiteral("SAL"), salHex}, {QStringLiteral("HASH"), hash}, {QStringLiteral("USUARIO"), nome}});
    if (alterados > 0)
        return;
    // MAX without GROUP BY yields one row even on an empty table, so the first account gets 60 + 1
    // = 61; with 75 as the highest id the next is 76.
    session.execute(QStringLiteral(R"(
        INSERT INTO TARVO.USUARIO_BANCO (USUARIO, ID_USUARIO, SAL, HASH_SENHA, DATA_CRIACAO)
        SELECT :USUARIO, NVL(MAX(ID_USUARIO), 60) + 1, :SAL, :HASH, :AGORA FROM TARVO.USUARIO_BANCO)"),
                    {{QStringLiteral("USUARIO"), nome},
                     {QStringLiteral("SAL"), salHex},
                     {QStringLiteral("HASH"), hash},
                     {QStringLiteral("AGORA"), platform::Clock::now()}});
}

void defineDireitos(Session& session, const QString& usuario, const Direitos& direitos) {
    const QString nome = usuario.toUpper();
    // The old row goes first, so a right left unset in `direitos` does not keep its former value.
    session.execute(QStringLiteral("DELETE FROM TARVO.USUARIO_DIREITO WHERE USUARIO = :USUARIO"),
                    {{QStringLiteral("USUARIO"), nome}});
    session.execute(QStringLiteral(R"(
        INSERT INTO TARVO.USUARIO_DIREITO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)
        VALUES (:USUARIO, :NO_INSERT, :NO_UPDATE, :NO_DELETE))"),
                    {{QStringLiteral("USUARIO"), nome},
                     {QStringLiteral("NO_INSERT"), opcional(direitos.noInsert)},
                     {QStringLiteral("NO_UPDATE"), opcional(direitos.noUpdate)},
                     {QStringLiteral("NO_DELETE"), opcional(direitos.noDelete)}});
}

void defineEmpresas(Session& session, const QString& usuario, const QList<int>& empresas) {
    const QString nome = usuario.toUpper();
    session.execute(QStringLiteral("DELETE FROM TARVO.USUARIO_EMPRESA WHERE USUARIO = :USUARIO"),
                    {{QStringLiteral("USUARIO"), nome}});
    // An empty list leaves the user with no company, and PERMISSAO_EMPRESA then answers 0.
    for (int empresa : empresas)
        session.execute(
            QStringLiteral("INSERT INTO TARVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:USUARIO, :EMPRESA)"),
            {{QStringLiteral("USUARIO"), nome}, {QStringLiteral("EMPRESA"), qint64{empresa}}});
}

void confereLogin(Session& session, const QString& usuario, const QString& senha) {
    const auto conta = session.run(QString::fromUtf8(kConta), {{QStringLiteral("USUARIO"), usuario.toUpper()}});
    const QByteArray sal = conta.rows.isEmpty() ? QByteArray(16, '\0')
                                                : QByteArray::fromHex(conta.rows[0].value(0).toString().toLatin1());
    // The hash is worked out for an unknown user too, so the answer takes the same time.
    const QByteArray calculado = derivaChave(senha, sal);
    // The row test must stay first, since the others read rows[0]. Unknown user, wrong password
    // and an account that is not OPEN end in the same error, which does not tell them apart.
    const bool aceito = !conta.rows.isEmpty() &&
                        iguais(calculado, QByteArray::fromHex(conta.rows[0].value(1).toString().toLatin1())) &&
                        conta.rows[0].value(2).toString() == QLatin1String("OPEN");
    if (!aceito)
        throw DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

// The setter is static on Session, so one call serves the whole process.
void installLoginCheck() { Session::setServerAuthenticator(confereLogin); }

void registerRightsRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO.PKG_TARVO.GET_NO_INSERT"), direito("NO_INSERT"));
    registry.add(QStringLiteral("TARVO.PKG_TARVO.GET_NO_UPDATE"), direito("NO_UPDATE"));
    registry.add(QStringLiteral("TARVO.PKG_TARVO.GET_NO_DELETE"), direito("NO_DELETE"));
}

}  // namespace host::users
