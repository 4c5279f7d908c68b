/*
 * Keeps C++ routines under trimmed, upper-case names and runs them on request. A call looks up the
 * entry, stores its arguments there, then either throws the failure set for that name or runs the
 * routine. The process-wide observer hears of the outcome, while failures still reach the caller
 * as exceptions.
 */
#include "db/routine_registry.h"

#include "db/db_error.h"

namespace platform::db {

namespace {
QString key(const QString& name) { return name.trimmed().toUpper(); }

// A function-local static is built on first use and shared by all registries.
RoutineRegistry::CallObserver& callObserver() {
    static RoutineRegistry::CallObserver observer;
    return observer;
}
}  // namespace

void RoutineRegistry::setCallObserver(CallObserver observer) { callObserver() = std::move(observer); }

void RoutineRegistry::add(const QString& name, Routine routine) {
    // Replaces the routine alone: a failure set earlier and the recorded calls of that name stay.
    entries_[key(name)].routine = std::move(routine);
    ++generation_;
}

bool RoutineRegistry::contains(const QString& name) const { return entries_.contains(key(name)); }

QVariant RoutineRegistry::call(Session& session, const QString& name, const RoutineArgs& args, int secretFrom) {
    // With secretFrom 2, a call of four arguments is recorded and observed with its first two.
    const RoutineArgs recorded = secretFrom < 0 ? args : args.mid(0, secretFrom);
    const auto observe = [&](const QString& failure) {
        if (callObserver())
            callObserver()(session, key(name), recorded, failure);
    };
    auto it = entries_.find(key(name));
    // An unknown name has no entry to record in, so only the observer learns of this call.
    if (it == entries_.end()) {
        const DatabaseError error(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(key(name)));
        observe(error.message());
        throw error;
    }
    it->calls.append(recorded);
    if (!it->failure.isEmpty()) {
        const DatabaseError error(it->failure);
        observe(error.message());
        throw error;
    }
    const Routine routine = it->routine;  // the routine may register others and move the table
    try {
        QVariant result = routine(session, args);
        observe({});
        return result;
    } catch (const Error& e) {
        // The exception is rethrown unchanged, so the caller can still catch its own type.
        observe(e.message());
        throw;
    } catch (const std::exception& e) {
        observe(QString::fromUtf8(e.what()));
        throw;
    }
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
