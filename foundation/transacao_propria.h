#pragma once
// Runs a piece of work in a transaction of its own unless the caller has one open: the work
// commits alone, or becomes part of the caller's transaction and its commit or rollback.

#include "db/session.h"

#include <utility>

template <class F>
void emTransacaoPropria(platform::db::Session& db, F&& trabalho) {
    const bool propria = !db.inTransaction();
    if (propria)
        db.begin();
    try {
        std::forward<F>(trabalho)();
        if (propria)
            db.commit();
    } catch (...) {
        if (propria)
            db.rollback();
        throw;
    }
}
