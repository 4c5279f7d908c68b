#pragma once
// The host's stored procedures and functions, as C++ routines registered on a Session by name
// ("TARVO.PKG_TARVO.GET_EMPRESA"). SQL reaches them as function calls inside statements and as
// procedure calls inside BEGIN ... END blocks. Tests can make any routine fail and read the
// arguments of every call.

#include "core/error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform::db {

class Session;

using RoutineArgs = QVariantList;
// Arguments arrive as the database holds them (see value.h: dates as storage text). The result of
// a procedure is ignored. A routine fails by throwing; the statement that called it fails with
// that exception.
using Routine = std::function<QVariant(Session& session, const RoutineArgs& args)>;

class TARVO_PLATFORM_EXPORT RoutineRegistry {
public:
    // `name` is the dotted name as SQL writes it, matched without regard to letter case.
    void add(const QString& name, Routine routine);
    bool contains(const QString& name) const;
    // Changes with every add, so translations that resolved names can tell they are stale.
    int generation() const { return generation_; }

    // Arguments from `secretFrom` on reach the routine only: no record of the call keeps them.
    QVariant call(Session& session, const QString& name, const RoutineArgs& args, int secretFrom = -1);

    // Sees every call of every registry of the process once it ended: the recorded arguments and
    // an empty failure text, or the failure's message.
    using CallObserver =
        std::function<void(Session& session, const QString& name, const RoutineArgs& args, const QString& failure)>;
    static void setCallObserver(CallObserver observer);

    // From now on, calls of `name` fail with a DatabaseError carrying `message` (after being recorded).
    void failWith(const QString& name, const QString& message);
    void clearFailure(const QString& name);

    // Every call of `name` since the last clearCalls(), with its arguments, oldest first.
    QList<RoutineArgs> calls(const QString& name) const;
    void clearCalls();

private:
    struct Entry {
        Routine routine;
        QString failure;
        QList<RoutineArgs> calls;
    };
    QHash<QString, Entry> entries_;
    int generation_ = 0;
};

}  // namespace platform::db
