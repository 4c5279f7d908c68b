// A plug-in with only the entry points every plug-in has, and no SOAP contracts.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT void DBSync(void*, void*, void*) {}
STUB_EXPORT void LibExit() {}
