#pragma once
// --routine-log: one line per call of a host routine on any session of the run, as it ends:
// "<session>\t<routine>(<arguments>)\t<outcome>", the session "host" or "plug-in", the outcome
// "ok" or "erro: <message>". The role's password is never among the arguments.

#include "db/session.h"

#include <QFile>

namespace host {

class RoutineLog {
public:
    // Starts the file (replacing it) and watches every routine call until destroyed.
    RoutineLog(const QString& path, const platform::db::Session& hostSession);
    ~RoutineLog();
    RoutineLog(const RoutineLog&) = delete;
    RoutineLog& operator=(const RoutineLog&) = delete;

    // One line of the log.
    static QString line(bool host, const QString& routine, const platform::db::RoutineArgs& args,
                        const QString& failure);

private:
    QFile file_;
};

}  // namespace host
