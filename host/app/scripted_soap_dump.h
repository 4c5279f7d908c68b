#pragma once
// The host's form without a database: loads the plug-ins into one process, has each write its
// SOAP registries to its file, then calls LibExit and unloads them in reverse order.

#include "host/app/host_options.h"

namespace host {

// 0 when every file was written; else 1, with the reason on standard error.
int runSoapDumps(const QList<HostOptions::SoapDump>& dumps);

}  // namespace host
