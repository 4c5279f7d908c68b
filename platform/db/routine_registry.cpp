#include "db/routine_registry.h"

#include "db/db_error.h"

namespace platform::db {

namespace {
QString key(const QString& name) { return name.trimmed().toUpper(); }
}  // namespace

void RoutineRegistry::add(const QString& name, Routine routine) {
    entries_[key(name)].routine = std::move(routine);
    ++generation_;
}

bool RoutineRegistry::contains(const QString& name) const { return entries_.contains(key(name)); }

QVariant RoutineRegistry::call(Session& session, const QString& name, const RoutineArgs& args) {
    auto it = entries_.find(key(name));
    if (it == entries_.end())
        throw DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(key(name)));
    it->calls.append(args);
    if (!it->failure.isEmpty())
        throw DatabaseError(it->failure);
    const Routine routine = it->routine;  // the routine may register others and move the table
    return routine(session, args);
}

void RoutineRegistry::failWith(const QString& name, const QString& message) { entries_[key(name)].failure = message; }

void RoutineRegistry::clearFailure(const QString& name) {
    auto it = entries_.find(key(name));
    if (it != entries_.end())
        it->failure.clear();
}

QList<RoutineArgs> RoutineRegistry::calls(const QString& name) const {
    auto it = entries_.constFind(key(name));
    return it == entries_.cend() ? QList<RoutineArgs>() : it->calls;
}

void RoutineRegistry::clearCalls() {
    for (auto& e : entries_)
        e.calls.clear();
}

}  // namespace platform::db
