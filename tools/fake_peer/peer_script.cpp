/*
 * Turns the script's JSON into routes, picks the answer for a request, and formats the lines of
 * the record. Routes are tried in script order and the first match wins, so a narrow route must
 * stand before a wider one. Picking an answer advances that route's count, which makes the result
 * depend on the requests that came before. JSON errors leave parsing as std::runtime_error, so
 * callers need not know the JSON library.
 */
#include "peer_script.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace fakepeer {

namespace {

using Json = nlohmann::ordered_json;

QByteArray bytes(const Json& value) {
    // Throws the library's type error when the value is not a string; Script::parse turns it into
    // its own. The size is passed on, so a zero byte inside the string survives.
    const std::string s = value.get<std::string>();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string text(const QByteArray& b) {
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

Headers headersOf(const Json& object) {
    Headers out;
    // Null stands for a missing "headers" key, which the callers replace with an empty Json.
    if (object.is_null())
        return out;
    if (!object.is_object())
        throw std::runtime_error("headers must be an object");
    for (const auto& [name, value] : object.items())
        out.append({QByteArray::fromStdString(name), bytes(value)});
    return out;
}

// The whole number `name` of `a` within [low, high], or `fallback` when absent.
int whole(const Json& a, const char* name, int fallback, qint64 low, qint64 high) {
    // A name that is present with null is not absent: it is refused below, as is a number with a
    // fraction part such as 3.0.
    if (!a.contains(name))
        return fallback;
    const Json& v = a.at(name);
    const bool fits = (v.is_number_unsigned() && v.get<quint64>() <= static_cast<quint64>(high))
        || (v.is_number_integer() && !v.is_number_unsigned() && v.get<qint64>() >= low && v.get<qint64>() <= high);
    if (!fits)
        throw std::runtime_error(std::string(name) + " must be a whole number from " + std::to_string(low) + " to "
                                 + std::to_string(high) + ", not " + v.dump());
    return static_cast<int>(v.get<qint64>());
}

Answer answerOf(const Json& a) {
    if (!a.is_object())
        throw std::runtime_error("an answer must be an object");
    // A day is 86,400,000 ms, which fits in the int the delays are kept in.
    constexpr qint64 kDay = 24 * 3600 * 1000;
    Answer out;
    out.status = whole(a, "status", 200, 100, 999);
    out.headers = headersOf(a.value("headers", Json()));
    // When both keys are given, "bodyBase64" wins and "body" is ignored.
    if (a.contains("bodyBase64"))
        out.body = QByteArray::fromBase64(bytes(a.at("bodyBase64")));
    else if (a.contains("body"))
        out.body = bytes(a.at("body"));
    out.delayMs = whole(a, "delayMs", 0, 0, kDay);
    out.dribbleMs = whole(a, "dribbleMs", 0, 0, kDay);
    out.close = a.value("close", false);
    return out;
}

bool isUtf8(const QByteArray& b) {
    // Stateless makes a character cut off at the end count as an error; by default the decoder
    // would keep its bytes for a later call and report none.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work only when its result is turned into a string, so this variable is
    // needed for hasError() to mean anything.
    const QString decoded = decoder.decode(b);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

bool matches(const Route& route, const Request& request) {
    if (route.method.compare(request.method, Qt::CaseInsensitive) != 0)
        return false;
    if (route.path.endsWith('*')) {
        if (!request.path.startsWith(route.path.chopped(1)))
            return false;
    } else if (route.path != request.path) {
        return false;
    }
    for (const auto& [name, value] : route.required) {
        bool found = false;
        // If the request repeats a header, one line with the right value is enough.
        for (const auto& [n, v] : request.headers)
            found = found || (n.compare(name, Qt::CaseInsensitive) == 0 && v == value);
        if (!found)
            return false;
    }
    return true;
}

}  // namespace

Script Script::parse(const QByteArray& json) {
    Script script;
    try {
        const Json doc = Json::parse(json.constData(), json.constData() + json.size());
        for (const Json& r : doc.at("routes")) {
            Route route;
            route.method = bytes(r.at("method"));
            route.path = bytes(r.at("path"));
            route.required = headersOf(r.value("headers", Json()));
            for (const Json& a : r.at("answers"))
                route.answers.append(answerOf(a));
            // answer() takes the last answer by size - 1, so a route must have at least one.
            if (route.answers.isEmpty())
                throw std::runtime_error("a route without answers: " + text(route.path));
            script.routes_.append(route);
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    return script;
}

Answer Script::answer(const Request& request) {
    for (Route& route : routes_) {
        if (!matches(route, request))
            continue;
        // With two answers the counts 0, 1, 2 and 3 pick positions 0, 1, 1 and 1.
        const Answer& a = route.answers[qMin(route.used, route.answers.size() - 1)];
        ++route.used;
        return a;
    }
    Answer notFound;
    notFound.status = 404;
    return notFound;
}

QByteArray recordLine(const Request& request) {
    Json line;
    line["method"] = text(request.method);
    line["path"] = text(request.path);
    line["query"] = text(request.query);
    Json headers = Json::array();
    for (const auto& [name, value] : request.headers)
        headers.push_back(Json::array({text(name), text(value)}));
    line["headers"] = headers;
    if (isUtf8(request.body))
        line["body"] = text(request.body);
    else
        line["bodyBase64"] = text(request.body.toBase64());
    // Line breaks inside strings are escaped, so the record stays one line per request. Header
    // bytes that are not UTF-8 become replacement characters; without that handler dump() would
    // throw.
    return QByteArray::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n';
}

QByteArray malformedRecordLine(const QByteArray& problem, const QByteArray& received) {
    // The cut can fall inside a character of several bytes; the head then fails the UTF-8 check
    // and is written as base64.
    const QByteArray head = received.left(1024);
    Json line;
    line["malformed"] = text(problem);
    if (isUtf8(head))
        line["head"] = text(head);
    else
        line["headBase64"] = text(head.toBase64());
    return QByteArray::fromStdString(line.dump(-1, ' ', false, Json::error_handler_t::replace)) + '\n';
}

}  // namespace fakepeer
