#pragma once
// How the fake peer reads a request off its connection: HTTP/1.1 with CRLF line ends, the body
// by Content-Length. Anything else is malformed and answered with 400.

#include "peer_script.h"

#include <QByteArray>

namespace fakepeer {

struct ReadRequest {
    enum class State {
        Incomplete,  // more bytes are needed
        Complete,    // `request` and `consumed` hold the request
        Chunked,     // a body in another transfer coding, answered with 411
        Malformed,   // `problem` says why; answered with 400
    };
    State state = State::Incomplete;
    Request request;
    qsizetype consumed = 0;  // bytes of the buffer the request took
    bool closeAfter = false;  // the request said "Connection: close"
    QByteArray problem;
};

// Reads the first request of `buffer`.
ReadRequest readRequest(const QByteArray& buffer);

}  // namespace fakepeer
