// The fake peer as tests use it: answers in turn, unknown paths, exact bytes, dropped
// connections, required headers and the record.

#include "net/http_client.h"
#include "support/fake_peer.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace platform::net;
using testsupport::FakePeer;

TEST(FakePeer, AnswersFromItsScriptAndRecordsEachRequest) {
    FakePeer peer(R"({"routes": [
        {"method": "GET", "path": "/contagem", "answers": [{"status": 200, "body": "um"}, {"status": 200, "body": "dois"}]},
        {"method": "GET", "path": "/bytes", "answers": [{"status": 200, "bodyBase64": "/wD+"}]},
        {"method": "POST", "path": "/acao", "headers": {"SOAPAction": "\"urn:op\""}, "answers": [{"status": 200, "body": "ok"}]},
        {"method": "GET", "path": "/rotas/*", "answers": [{"status": 200, "body": "rota"}]},
        {"method": "GET", "path": "/queda", "answers": [{"close": true}]}]})");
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

    for (const char* expected : {"um", "dois", "dois"})
        EXPECT_EQ(call("GET", QStringLiteral("/contagem")).body, expected);
    const HttpResponse unknown = call("GET", QStringLiteral("/nada"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body, QByteArray());
    EXPECT_EQ(call("GET", QStringLiteral("/bytes")).body, QByteArray("\xFF\x00\xFE", 3));
    EXPECT_EQ(call("GET", QStringLiteral("/rotas/7?x=1")).body, "rota");
    EXPECT_EQ(call("POST", QStringLiteral("/acao"), {{"Content-Type", "text/xml"}}, "x").status, 404);
    EXPECT_EQ(call("POST", QStringLiteral("/acao"), {{"Content-Type", "text/xml"}, {"SOAPAction", "\"urn:op\""}},
                   QByteArray("\xFF\x01", 2)).body, "ok");
    try {
        call("GET", QStringLiteral("/queda"));
        ADD_FAILURE() << "a dropped connection gave an answer";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ConnectionClosed) << e.message().toStdString();
    }

    const auto records = peer.records();
    ASSERT_GE(records.size(), 9);
    QStringList paths;
    for (const QJsonObject& r : records)
        paths << r.value(u"path").toString();
    EXPECT_EQ(paths.mid(0, 9).join(u' '), u"/contagem /contagem /contagem /nada /bytes /rotas/7 /acao /acao /queda");
    EXPECT_EQ(records[5].value(u"query").toString(), u"x=1");
    EXPECT_EQ(records[6].value(u"body").toString(), u"x");
    EXPECT_EQ(records[7].value(u"bodyBase64").toString(), u"/wE=");
    const QJsonArray headers = records[7].value(u"headers").toArray();
    QStringList names;
    for (const QJsonValue& h : headers)
        names << h.toArray().at(0).toString();
    EXPECT_LT(names.indexOf(u"Content-Type"), names.indexOf(u"SOAPAction"));
}
