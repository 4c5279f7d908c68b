#pragma once
// The host's scripted form: loads a plug-in, writes the session rows, calls DBSync, one export and
// LibExit, unloads; every message and screen goes to a log instead of waiting for a person.

#include "host/app/host_options.h"

#include "db/session.h"

namespace host {

// Returns the process exit code: 0, or 1 when an export raised (its message on standard error).
int runScripted(platform::db::Session& session, const HostOptions& options);

}  // namespace host
