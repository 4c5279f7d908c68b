#pragma once
// The host's database: schema, stored routines and demo data, installed on a Session.

#include "db/session.h"

#include <QDate>

#include <memory>

namespace host {

// Registers the host's stored procedures and functions (host/routines) on the session.
void registerRoutines(platform::db::Session& session);

// Creates every host table, index, sequence and dictionary view.
void installSchema(platform::db::Session& session);

// The day the demo data set is written for: 05/03/2024.
QDate demoReferenceDay();

// Fills a fresh schema with the demo data set, every date in it moved by the days from the
// reference day to `day` (the same spread of days before it).
void installDemoData(platform::db::Session& session, const QDate& day = demoReferenceDay());

// Opens a session on `file` with the host's routines registered and its session-private tables made.
std::unique_ptr<platform::db::Session> openSession(const QString& file);

}  // namespace host
