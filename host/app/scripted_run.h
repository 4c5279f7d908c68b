#pragma once
// The host's scripted form: loads a plug-in, writes the session rows, calls DBSync, one export and
// LibExit, unloads; every message and screen goes to a log instead of waiting for a person.

#include "host/app/host_options.h"

#include "db/session.h"

namespace host {

// Returns the process exit code: 0; 1 when an export raised; 2 when the screen script (--ui-script)
// is malformed, names something a window does not have, or found no window to run on. The
// message goes to standard error.
int runScripted(platform::db::Session& session, const HostOptions& options);

}  // namespace host
