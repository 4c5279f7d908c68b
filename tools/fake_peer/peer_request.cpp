/*
 * Reads one request from the start of the bytes a connection has collected, keeping nothing
 * between calls: the caller passes the whole buffer again when more has arrived. The head is
 * checked first, then split into request line and headers, and the body is cut out once its full
 * length is there. Reading stops at the first problem, whose text ends up in the record.
 */
#include "peer_request.h"

#include <algorithm>
#include <optional>

namespace fakepeer {

namespace {

constexpr qsizetype kMaxHead = 64 * 1024;
// This also keeps the body length small enough for the later cast to qsizetype.
constexpr qint64 kMaxBody = 64 * 1024 * 1024;

ReadRequest malformed(const char* problem) {
    ReadRequest out;
    out.state = ReadRequest::State::Malformed;
    out.problem = problem;
    return out;
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& b) {
    return !b.isEmpty() && std::all_of(b.begin(), b.end(), isTokenChar);
}

bool isMethod(const QByteArray& b) {
    return !b.isEmpty() && b.size() <= 20 && std::all_of(b.begin(), b.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// CR only before LF, LF only after CR, no other control byte but HTAB.
const char* lineEndProblem(QByteArrayView head) {
    for (qsizetype i = 0; i < head.size(); ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        // A CR as the last byte passes, because its LF may simply not have arrived yet.
        if (c == '\r' && i + 1 < head.size() && head[i + 1] != '\n')
            return "a CR without LF";
        if (c == '\n' && (i == 0 || head[i - 1] != '\r'))
            return "a line ending with a bare LF";
        if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F)
            return "a control byte in the head";
    }
    return nullptr;
}

QByteArray trimmedBlanks(QByteArrayView b) {
    qsizetype from = 0, to = b.size();
    while (from < to && (b[from] == ' ' || b[from] == '\t'))
        ++from;
    while (to > from && (b[to - 1] == ' ' || b[to - 1] == '\t'))
        --to;
    return b.sliced(from, to - from).toByteArray();
}

}  // namespace

ReadRequest readRequest(const QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    const QByteArrayView head = QByteArrayView(buffer).first(end < 0 ? buffer.size() : end);
    // Checked before looking for completeness: a client that ends lines with a bare LF never sends
    // the blank line awaited here, and would otherwise wait forever.
    if (const char* problem = lineEndProblem(head))
        return malformed(problem);
    if (end < 0)
        return buffer.size() > kMaxHead ? malformed("a head longer than 64 KB") : ReadRequest{};
    if (end > kMaxHead)
        return malformed("a head longer than 64 KB");

    ReadRequest out;
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    // Splitting at LF leaves a CR at the end of all lines but the last, whose CRLF belongs to the
    // blank line. So "GET /a HTTP/1.1\r" loses one byte when headers follow and none when it
    // stands alone. Two blanks in a row give a fourth field and are refused.
    const QList<QByteArray> first = lines[0].chopped(lines.size() > 1 ? 1 : 0).split(' ');
    if (first.size() != 3 || !isMethod(first[0]) || !first[1].startsWith('/')
        || (first[2] != "HTTP/1.1" && first[2] != "HTTP/1.0"))
        return malformed("not a request line");
    out.request.method = first[0];
    const QByteArray& target = first[1];
    // The first "?" divides the target: "/a?b=1?c" has path "/a" and query "b=1?c". A "?" with
    // nothing after it gives the same empty query as none.
    const qsizetype q = target.indexOf('?');
    out.request.path = q < 0 ? target : target.left(q);
    out.request.query = q < 0 ? QByteArray() : target.mid(q + 1);

    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = QByteArrayView(lines[i]).chopped(i + 1 < lines.size() ? 1 : 0);
        const qsizetype colon = line.indexOf(':');
        // A blank is no token character, so "Host : x" and a continuation line that starts with a
        // blank are refused too.
        if (colon <= 0 || !isToken(line.first(colon).toByteArray()))
            return malformed("a header line without a name");
        const QByteArray name = line.first(colon).toByteArray();
        const QByteArray value = trimmedBlanks(line.sliced(colon + 1));
        out.request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Up to 18 digits fit in a qint64, so the conversion cannot overflow. A sign is
            // refused because only digits pass.
            bool ok = value.size() <= 18 && !value.isEmpty()
                && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const qint64 n = ok ? value.toLongLong(&ok) : -1;
            // A repeated header is accepted if the number is the same, as with "5" and "05".
            if (!ok || n > kMaxBody || (length && *length != n))
                return malformed("a bad Content-Length");
            length = n;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            chunked = value.compare("identity", Qt::CaseInsensitive) != 0;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            out.closeAfter = value.compare("close", Qt::CaseInsensitive) == 0;
        }
    }
    if (chunked) {
        out.state = ReadRequest::State::Chunked;
        return out;
    }
    const qsizetype bodyLength = static_cast<qsizetype>(length.value_or(0));
    // The state is still Incomplete here although the request is partly filled, so callers must
    // look at the state first. With a length of 5 and 3 body bytes present, the next call starts
    // over from the head.
    if (buffer.size() - (end + 4) < bodyLength)
        return out;
    out.request.body = buffer.mid(end + 4, bodyLength);
    // The 4 is the blank line's CRLF pair: a head of 30 bytes and a body of 5 consume 39.
    out.consumed = end + 4 + bodyLength;
    out.state = ReadRequest::State::Complete;
    return out;
}

}  // namespace fakepeer
