// The fake peer's request reader on any bytes a connection may bring, then the record line of
// what it read.

#include "peer_request.h"
#include "peer_script.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Requests one after another on one connection, as the peer reads them.
    for (int i = 0; i < 8; ++i) {
        const fakepeer::ReadRequest read = fakepeer::readRequest(buffer);
        if (read.state == fakepeer::ReadRequest::State::Malformed) {
            (void)fakepeer::malformedRecordLine(read.problem, buffer);
            break;
        }
        if (read.state != fakepeer::ReadRequest::State::Complete)
            break;
        if (read.consumed <= 0 || read.consumed > buffer.size())
            __builtin_trap();
        (void)fakepeer::recordLine(read.request);
        buffer.remove(0, read.consumed);
    }
    return 0;
}
