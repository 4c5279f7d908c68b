#pragma once
// The host's database: schema, stored routines and demo data, installed on a Session.

#include "db/session.h"

#include <QDate>

#include <functional>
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

// Opens a session on `file` with the host's routines registered and its session-private tables made;
// the sequences reserve their values through `sequenceFile` (empty: beside the file).
std::unique_ptr<platform::db::Session> openSession(const QString& file, const QString& sequenceFile = {});

// Opens a session on an existing host database, refusing (with notHostDatabase) a file without
// the host's schema and writing nothing to it; the schema is read once, by the session's connection.
std::unique_ptr<platform::db::Session> openHostDatabase(const QString& file);
// The refusal of a file that is not a whole host database, telling how to start over.
QString notHostDatabase(const QString& file);

// Makes a database at `file` whole or not at all: `fill` writes it beside the file, and it is moved
// into place when complete. Throws when `file` already holds a database, or any other file.
void createDemoDatabase(const QString& file, const std::function<void(platform::db::Session&)>& fill);

}  // namespace host
