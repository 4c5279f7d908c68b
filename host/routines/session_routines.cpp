// Package state of the session: company, language settings, the user's companies.

#include "core/settings.h"
#include "db/db_error.h"
#include "host/routines/routine_support.h"

#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace host::routines {

namespace {

using platform::db::DatabaseError;
using platform::db::Params;
using platform::db::RoutineArgs;
using platform::db::Session;

// COUNT(*) gives a row even when nothing matches, so a user without the company reads as 0 and not
// as a missing value.
constexpr auto kEmpresaPermitida = R"(
    SELECT COUNT(*)
      FROM TARVO.USUARIO_EMPRESA
     WHERE USUARIO = :USUARIO
       AND CODIGO_EMPRESA = :EMPRESA)";

QVariant getEmpresa(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("GET_EMPRESA"), args, 0);
    return currentCompany(session);
}

QVariant setEmpresa(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("SET_EMPRESA"), args, 1);
    const auto empresa = numberArgument(args.at(0));
    // NULL is refused before anything is stored, so the session keeps the company it had.
    if (!empresa)
        throw DatabaseError(QStringLiteral("ORA-20001: Empresa não informada."));
    // numberValue keeps a whole code integral: the text '12' is read as 12.0 and stored as the
    // qint64 12.
    session.setSessionValue(QStringLiteral("EMPRESA"), numberValue(*empresa));
    return {};
}

QVariant setNlsParameters(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("SET_NLS_PARAMETERS"), args, 0);
    // Only a mark is left under NLS; the routine itself changes no number or date format.
    session.setSessionValue(QStringLiteral("NLS"), QVariant::fromValue(qint64{1}));
    return {};
}

// 1 when the session's user may work with the company, else 0.
QVariant permissaoEmpresa(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("PERMISSAO_EMPRESA"), args, 1);
    const auto empresa = numberArgument(args.at(0));
    // An unknown company is a plain 'no' here, while SET_EMPRESA raises an error for it.
    if (!empresa)
        return QVariant::fromValue(qint64{0});
    // The name is bound in upper case because defineEmpresas stores it that way.
    const QVariant count = session.scalar(
        QString::fromUtf8(kEmpresaPermitida),
        {{QStringLiteral("USUARIO"), session.user().toUpper()}, {QStringLiteral("EMPRESA"), numberValue(*empresa)}});
    // Several matching rows still answer 1: a count of 3 becomes 1.
    return QVariant::fromValue(qint64{count.toLongLong() > 0 ? 1 : 0});
}

// SET ROLE ... IDENTIFIED BY: the role's password is a setting of the deployment.
QVariant setRole(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("SET ROLE"), args, 2);
    const QString role = args.at(0).toString().toUpper();
    // The name was put in upper case first, so 'tarvo_user' is accepted as well.
    if (role != QLatin1String("TARVO_USER"))
        throw DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    const QString expected = platform::deploymentSetting(QStringLiteral("ROLE_PASSWORD"));
    // The empty test comes first: without it, a deployment that sets no password would accept an
    // empty one.
    if (expected.isEmpty() || args.at(1).toString() != expected)
        throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    return {};
}

// The operating-system user of the process: the environment's name, else the system's for the
// effective user id (services, cron and containers often set neither USER nor LOGNAME).
QString osUser() {
    // USER wins over LOGNAME, and a variable that is set but empty counts as absent.
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    const uid_t uid = geteuid();
    // getpwuid gives null for an id without an entry in the user database; the id itself is then
    // the name, so 1001 becomes "1001". The entry lives in storage that later calls may overwrite,
    // hence the immediate copy into a QString.
    if (const passwd* entry = getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

// SYS_CONTEXT('USERENV', name): what the session tells about its server and its client.
QVariant sysContext(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("SYS_CONTEXT"), args, 2);
    const QString espaco = args.at(0).toString().toUpper();
    const QString nome = args.at(1).toString().toUpper();
    // Another namespace answers NULL, whereas an unknown parameter of USERENV ends in ORA-02003.
    if (espaco != QLatin1String("USERENV"))
        return {};
    if (nome == QLatin1String("SERVER_HOST") || nome == QLatin1String("HOST"))
        return QSysInfo::machineHostName();
    // Only the last suffix is dropped: a file named a.b.db gives a.b.
    if (nome == QLatin1String("DB_NAME"))
        return QFileInfo(session.file()).completeBaseName();
    if (nome == QLatin1String("OS_USER"))
        return osUser();
    if (nome == QLatin1String("SESSION_USER"))
        return session.user();
    throw DatabaseError(QStringLiteral("ORA-02003: invalid USERENV parameter"));
}

}  // namespace

// The functions above are local to this source, so SQL reaches them through the names given here;
// SYS_CONTEXT is registered without a schema.
void registerSessionRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO.PKG_TARVO.GET_EMPRESA"), getEmpresa);
    registry.add(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"), setEmpresa);
    registry.add(QStringLiteral("TARVO.SET_NLS_PARAMETERS"), setNlsParameters);
    registry.add(QStringLiteral("TARVO.PERMISSAO_EMPRESA"), permissaoEmpresa);
    registry.add(QStringLiteral("SYS.SET_ROLE"), setRole);
    registry.add(QStringLiteral("SYS_CONTEXT"), sysContext);
}

}  // namespace host::routines
