/*
 * Writes a log line for each routine call that the registry reports to its observer. The
 * constructor opens the file and installs the observer, which formats the call through line and
 * writes it; the destructor removes the observer. The observer is one registry-wide setting, so a
 * second log would replace the first one's.
 */
#include "host/app/routine_log.h"

#include "core/file_output.h"
#include "db/oracle_functions.h"

namespace host {

namespace {

// Quotes set text apart from other values: the string 5 is logged as '5', the number as 5, and a
// null as a bare NULL.
QString argument(const QVariant& value) {
    if (platform::db::oracle::isNull(value))
        return QStringLiteral("NULL");
    const QString text = platform::db::oracle::toText(value);
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    return text;
}

}  // namespace

RoutineLog::RoutineLog(const QString& path, const platform::db::Session& hostSession) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw platform::fileWriteError(path, file_.errorString());
    // Sessions are told apart by address, so the host session must be the very object the host
    // works with.
    const platform::db::Session* host = &hostSession;
    platform::db::RoutineRegistry::setCallObserver(
        [this, host](platform::db::Session& session, const QString& name, const platform::db::RoutineArgs& args,
                     const QString& failure) {
            file_.write(line(&session == host, name, args, failure).toUtf8() + '\n');
            // Flushed after each line, so the lines so far are in the file even if a later call
            // brings the process down.
            file_.flush();
        });
}

// The observer holds this object's address and writes to file_, so it has to go before the members
// are destroyed.
RoutineLog::~RoutineLog() { platform::db::RoutineRegistry::setCallObserver({}); }

QString RoutineLog::line(bool host, const QString& routine, const platform::db::RoutineArgs& args,
                         const QString& failure) {
    QString call;
    if (routine == QLatin1String("SYS.SET_ROLE")) {
        call = QStringLiteral("SET ROLE ") + platform::db::oracle::toText(args.value(0));
    } else {
        QStringList values;
        for (const QVariant& v : args)
            values.append(argument(v));
        call = routine + QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Line feeds in a message become spaces, which keeps one call on one line.
    const QString outcome = failure.isEmpty() ? QStringLiteral("ok") : QStringLiteral("erro: ") + failure;
    return (host ? QStringLiteral("host") : QStringLiteral("plug-in")) + QLatin1Char('\t') + call + QLatin1Char('\t') +
           QString(outcome).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace host
