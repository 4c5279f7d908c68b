// The fake peer as tests use it: answers in turn, unknown paths, exact bytes, dropped
// connections, required headers and the record; malformed requests and scripts refused.

#include "net/http_client.h"
#include "support/fake_peer.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace platform::net;
using testsupport::FakePeer;

// One script feeds the whole test, and the calls below run in a fixed order because the record is
// later read by position. A change to the calls shifts those indexes.
TEST(FakePeer, AnswersFromItsScriptAndRecordsEachRequest) {
    FakePeer peer(R"({"routes": [
        {"method": "GET", "path": "/contagem", "answers": [{"status": 200, "body": "um"}, {"status": 200, "body": "dois"}]},
        {"method": "GET", "path": "/bytes", "answers": [{"status": 200, "bodyBase64": "/wD+"}]},
        {"method": "POST", "path": "/acao", "headers": {"SOAPAction": "\"urn:op\""}, "answers": [{"status": 200, "body": "ok"}]},
        {"method": "GET", "path": "/rotas/*", "answers": [{"status": 200, "body": "rota"}]},
        {"method": "POST", "path": "/queda", "answers": [{"close": true}]}]})");
    ASSERT_EQ(peer.error(), QString());
    HttpClient client;
    const auto call = [&](const QByteArray& method, const QString& path, const HttpHeaders& headers = {},
                          const QByteArray& body = {}) {
        HttpRequest r;
        r.method = method;
        r.url = peer.url(path);
        r.headers = headers;
        r.body = body;
        return client.send(r, {5000, 5000});
    };

    // The route holds two answers but gets three calls: once the list runs out, the last answer is
    // repeated instead of giving a 404.
    for (const char* expected : {"um", "dois", "dois"})
        EXPECT_EQ(call("GET", QStringLiteral("/contagem")).body, expected);
    const HttpResponse unknown = call("GET", QStringLiteral("/nada"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body, QByteArray());
    // "/wD+" is Base64 for FF 00 FE. The explicit length of 3 is needed because the middle byte is
    // zero and would otherwise end the literal.
    EXPECT_EQ(call("GET", QStringLiteral("/bytes")).body, QByteArray("\xFF\x00\xFE", 3));
    // The wildcard matches on the path alone, so "?x=1" does not get in its way; the query is
    // recorded in a field of its own.
    EXPECT_EQ(call("GET", QStringLiteral("/rotas/7?x=1")).body, "rota");
    // The path and method fit, but the SOAPAction header the route requires is absent, so the
    // request counts as unknown. It is still recorded, as entry 6.
    EXPECT_EQ(call("POST", QStringLiteral("/acao"), {{"Content-Type", "text/xml"}}, "x").status, 404);
    EXPECT_EQ(call("POST", QStringLiteral("/acao"), {{"Content-Type", "text/xml"}, {"SOAPAction", "\"urn:op\""}},
                   QByteArray("\xFF\x01", 2)).body, "ok");
    try {
        // A "close" answer ends the connection without a response, so send has to throw; returning
        // normally is the failure here.
        call("POST", QStringLiteral("/queda"), {{"Content-Type", "text/plain"}}, "uma vez");
        ADD_FAILURE() << "a dropped connection gave an answer";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ConnectionClosed) << e.message().toStdString();
    }

    const auto records = peer.records();
    // Three calls to /contagem plus six single ones make 9. A tenth would mean the dropped POST
    // had been sent again. The assertion stops the test before the indexes below can run past the
    // end.
    ASSERT_EQ(records.size(), 9);
    QStringList paths;
    for (const QJsonObject& r : records)
        paths << r.value(u"path").toString();
    EXPECT_EQ(paths.mid(0, 9).join(u' '), u"/contagem /contagem /contagem /nada /bytes /rotas/7 /acao /acao /queda");
    EXPECT_EQ(records[5].value(u"query").toString(), u"x=1");
    EXPECT_EQ(records[6].value(u"body").toString(), u"x");
    // FF 01 is not valid UTF-8, so this body is recorded as Base64, while the plain "x" of the
    // entry before is recorded as text.
    EXPECT_EQ(records[7].value(u"bodyBase64").toString(), u"/wE=");
    // Headers are recorded as an array of arrays with the name first, not as an object, which
    // keeps the order in which they arrived.
    const QJsonArray headers = records[7].value(u"headers").toArray();
    QStringList names;
    for (const QJsonValue& h : headers)
        names << h.toArray().at(0).toString();
    EXPECT_LT(names.indexOf(u"Content-Type"), names.indexOf(u"SOAPAction"));
}

namespace {

// What the peer answers to `bytes` sent on a connection of their own, until it closes it.
QByteArray rawAnswer(int port, const QByteArray& bytes) {
    // A bare socket is used because these bytes break HTTP on purpose and have to arrive exactly
    // as written.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(bytes);
    QByteArray answer;
    // Ends when the peer closes or stays silent for 3 s. Bytes that arrive together with the close
    // can still be buffered after the loop, hence the last readAll.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

}  // namespace

TEST(FakePeer, AnswersAMalformedRequestWith400AndRecordsItAsSuch) {
    FakePeer peer(R"({"routes": [{"method": "POST", "path": "/x", "answers": [{"status": 200, "body": "ok"}]}]})");
    ASSERT_EQ(peer.error(), QString());
    // The well-formed case asks for "Connection: close", since HTTP/1.1 otherwise keeps the
    // connection open and rawAnswer would sit out its 3 s. The 20-digit length is past the range
    // of a 64-bit integer. The last case never ends its head, so the peer has to answer on size
    // alone, without waiting for a blank line.
    const struct {
        QByteArray request;
        const char* problem;  // empty: a well-formed request the script answers
    } cases[] = {
        {"POST /x HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nab", ""},
        {"POST /x HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "a bad Content-Length"},
        {"POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "a bad Content-Length"},
        {"POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", "a bad Content-Length"},
        {"5 /x HTTP/1.1\r\n\r\n", "not a request line"},
        {"POST x HTTP/1.1\r\n\r\n", "not a request line"},
        {"POST /x HTTP/1.1 extra\r\n\r\n", "not a request line"},
        {"POST /x HTTP/1.1\nContent-Length: 0\n\n", "a line ending with a bare LF"},
        {"POST /x HTTP/1.1\r\nContent-Length: 0\rX: 1\r\n\r\n", "a CR without LF"},
        {"POST /x HTTP/1.1\r\nX-A\r\n\r\n", "a header line without a name"},
        {"POST /x HTTP/1.1\r\n folded: 1\r\n\r\n", "a header line without a name"},
        {"POST /x HTTP/1.1\r\nX: a\x01\r\n\r\n", "a control byte in the head"},
        {"POST /x HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a'), "a head longer than 64 KB"},
    };
    for (const auto& c : cases) {
        const QByteArray answer = rawAnswer(peer.port(), c.request);
        const QByteArray expected = *c.problem ? "HTTP/1.1 400 " : "HTTP/1.1 200 ";
        // Just the status line is compared, and the request is cut to 60 bytes so that the 70 KB
        // case does not flood the failure text.
        EXPECT_TRUE(answer.startsWith(expected)) << c.request.left(60).constData() << "\n" << answer.constData();
    }
    const auto records = peer.records();
    // rawAnswer finishes one connection before the next opens, so the record has the order of the
    // table and one index serves both.
    ASSERT_EQ(records.size(), std::size(cases));
    for (qsizetype i = 0; i < records.size(); ++i) {
        // A record without "malformed" reads as an empty string, which matches the empty problem
        // of the well-formed case.
        EXPECT_EQ(records[i].value(u"malformed").toString(), QString::fromUtf8(cases[i].problem)) << i;
        EXPECT_EQ(records[i].contains(u"method"), !*cases[i].problem) << i;
    }
    EXPECT_EQ(records[4].value(u"head").toString().toStdString(), "5 /x HTTP/1.1\r\n\r\n");
}

TEST(FakePeer, RefusesAScriptWhoseNumbersAreOutOfRange) {
    // These numbers could pass a careless conversion: 4294967496 is 2^32 + 200 and would shrink to
    // a valid 200 in 32 bits, and 3000000000 is past the largest signed 32-bit value.
    const struct {
        const char* answer;
        const char* reason;
    } cases[] = {
        {R"({"status": 1e300})", "status must be a whole number from 100 to 999"},
        {R"({"status": 4294967496})", "status must be a whole number from 100 to 999"},
        {R"({"status": -200})", "status must be a whole number from 100 to 999"},
        {R"({"status": "200"})", "status must be a whole number"},
        {R"({"delayMs": 3000000000})", "delayMs must be a whole number from 0 to 86400000"},
        {R"({"delayMs": -5})", "delayMs must be a whole number"},
        {R"({"delayMs": 1.5})", "delayMs must be a whole number"},
        {R"({"dribbleMs": 18446744073709551615})", "dribbleMs must be a whole number"},
        {R"("close")", "an answer must be an object"},
    };
    for (const auto& c : cases) {
        const QByteArray script = QByteArray(R"({"routes": [{"method": "GET", "path": "/x", "answers": [)") + c.answer + "]}]}";
        // A bad script does not throw from the constructor; the reason is left in error(), which
        // is why the other tests assert that it is empty before they go on.
        FakePeer peer(script);
        EXPECT_TRUE(peer.error().contains(QString::fromUtf8(c.reason))) << c.answer << ": " << peer.error().toStdString();
    }
}
