#pragma once
// A copy of a database file, whole as of one moment while other sessions may go on writing it.

#include "core/error.h"

#include <QString>

namespace platform::db {

// The file beside a database through which its sessions reserve sequence values.
TARVO_PLATFORM_EXPORT QString reservationsFileOf(const QString& databaseFile);

// Copies the database `file` into the new file `copy` (never over an existing one), with its
// sequences going on where the original's stand: the engine's online backup in one step, then
// the reservations made by then written into the copy. Written beside `copy` and moved into
// place when complete. Throws DatabaseError.
TARVO_PLATFORM_EXPORT void backupDatabase(const QString& file, const QString& copy);

}  // namespace platform::db
