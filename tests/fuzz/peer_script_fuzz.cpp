// The fake peer's script reader on any text, then a request through the routes it read.

#include "peer_script.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        fakepeer::Script script = fakepeer::Script::parse(text);
        fakepeer::Request request;
        request.method = "GET";
        request.path = "/ping";
        request.headers = {{"Accept", "text/plain"}};
        for (int i = 0; i < 3; ++i)
            (void)script.answer(request);
    } catch (const std::runtime_error&) {
        // a refused script
    }
    return 0;
}
