#pragma once
// A host database in memory with the schema and the demo data, for tests.

#include "db/session.h"
#include "host/host_database.h"

#include <memory>

namespace testsupport {

inline std::unique_ptr<platform::db::Session> demoSession() {
    auto session = host::openSession(QStringLiteral(":memory:"));
    host::installSchema(*session);
    host::installDemoData(*session);
    return session;
}

}  // namespace testsupport
