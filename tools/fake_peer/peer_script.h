#pragma once
// The script of the fake peer: routes of a method and a path, each with the answers it gives in
// turn (the last one repeated).
//
// {"routes": [{"method": "GET", "path": "/ping", "headers": {"SOAPAction": "\"urn:x#op\""},
//              "answers": [{"status": 200, "headers": {"X-A": "1"}, "body": "pong"},
//                          {"status": 200, "bodyBase64": "/wD+", "delayMs": 3000},
//                          {"status": 200, "body": "slow", "dribbleMs": 20000},
//                          {"close": true}]}]}
//
// A path ending with "*" matches every path that starts with the rest; route headers are values
// the request must carry (names without regard to case, values exactly).

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace fakepeer {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

struct Answer {
    int status = 200;
    Headers headers;
    QByteArray body;
    int delayMs = 0;
    int dribbleMs = 0;   // sends the body a byte at a time, this long apart, after the head
    bool close = false;  // drop the connection without answering
};

struct Route {
    QByteArray method;
    QByteArray path;
    Headers required;
    QList<Answer> answers;
    qsizetype used = 0;
};

struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    Headers headers;
    QByteArray body;
};

class Script {
public:
    // Throws std::runtime_error with the reason when the text is not a valid script.
    static Script parse(const QByteArray& json);

    // The next answer of the first route that matches; 404 with an empty body when none does.
    Answer answer(const Request& request);

private:
    QList<Route> routes_;
};

// One JSON line of the record: method, path, query, headers in the order received, and the body as
// text, or as "bodyBase64" when it is not UTF-8.
QByteArray recordLine(const Request& request);

// The record line of a request the peer could not read: {"malformed": problem} with the bytes it
// had of the request (at most 1 KB) as "head", or as "headBase64" when they are not UTF-8.
QByteArray malformedRecordLine(const QByteArray& problem, const QByteArray& received);

}  // namespace fakepeer
