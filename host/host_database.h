#pragma once
// The host's database: schema, stored routines and demo data, installed on a Session.

#include "db/session.h"

#include <memory>

namespace host {

// Registers the host's stored procedures and functions (host/routines) on the session.
void registerRoutines(platform::db::Session& session);

// Creates every host table, index, sequence and dictionary view.
void installSchema(platform::db::Session& session);

// Fills a fresh schema with the demo data set.
void installDemoData(platform::db::Session& session);

// Opens a session on `file` with the host's routines registered and its session-private tables made.
std::unique_ptr<platform::db::Session> openSession(const QString& file);

}  // namespace host
