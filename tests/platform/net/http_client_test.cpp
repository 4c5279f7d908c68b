// The HTTP client against the fake peer: verified TLS, time-outs, answers of every status,
// same-origin redirects, the credentials rule and what reaches the log.

#include "net/http_client.h"
#include "platform/text/printers.h"
#include "support/fake_peer.h"
#include "support/scoped_setting.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform::net;
using testsupport::FakePeer;
using testsupport::recordedHeader;
using testsupport::testCaFile;

namespace {

// Generous limits for calls that are not about time. The second value bounds a silent wait for the
// answer, and the sum of both, here 10 s, bounds the whole call.
constexpr HttpTimeouts kTimeouts{5000, 5000};

using testsupport::ScopedSetting;

// The method is left at the default of HttpRequest; the record in the first test below confirms
// that this goes out as GET.
HttpRequest get(const QUrl& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

// Turns the expected exception into a value that can be compared. A call that succeeds is reported
// as a failure here and then returns ServerError, a kind no caller below expects; `message` keeps
// its old content in that case. Exceptions of other types pass through.
HttpError::Kind failureKind(HttpClient& client, const HttpRequest& request, HttpTimeouts timeouts, QString* message) {
    try {
        client.send(request, timeouts);
    } catch (const HttpError& e) {
        *message = e.message();
        return e.kind();
    }
    ADD_FAILURE() << "the call did not fail: " << request.url.toString().toStdString();
    return HttpError::Kind::ServerError;
}

const QByteArray kPing = R"({"routes": [{"method": "GET", "path": "/ping",
    "answers": [{"status": 200, "headers": {"X-A": "1"}, "body": "pong"}]}]})";

}  // namespace

TEST(HttpClient, CallsAVerifiedHttpsPeer) {
    // The second argument picks the certificate and makes the peer speak TLS; without it the peer
    // serves plain HTTP.
    FakePeer peer(kPing, QStringLiteral("server"));
    ASSERT_EQ(peer.error(), QString());
    // Set before the client is built and kept until the end of the test, so the CA is in place for
    // the whole call.
    ScopedSetting ca("TLS_CA_FILE", testCaFile(QStringLiteral("ca.pem")));

    HttpClient client;
    HttpRequest r = get(peer.url(QStringLiteral("/ping?a=1")));
    r.headers = {{"Accept", "text/plain"}};
    const HttpResponse answer = client.send(r, kTimeouts);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "pong");
    // The script sends "X-A" and the lookup asks for "x-a": header names are compared without
    // regard to case.
    EXPECT_EQ(answer.header("x-a"), "1");

    const auto records = peer.records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value(u"method").toString(), u"GET");
    EXPECT_EQ(records[0].value(u"path").toString(), u"/ping");
    EXPECT_EQ(records[0].value(u"query").toString(), u"a=1");
    EXPECT_EQ(recordedHeader(records[0], QStringLiteral("Accept")), u"text/plain");
}

TEST(HttpClient, RefusesACertificateItCannotVerify) {
    // The first two cases have no trusted issuer, the third is refused for its name alone. In the
    // last one the certificate would verify with the right CA file, but a configured file that
    // cannot be read fails the call instead of falling back to the system's CAs.
    const struct {
        const char* served;
        const char* caFile;  // of the test CA folder; empty: the system's CAs only
        const char* reason;
    } cases[] = {
        {"server", "", "autoridade confiável"},
        {"rogue-server", "ca.pem", "autoridade confiável"},
        {"other-name", "ca.pem", "não vale para o nome 127.0.0.1"},
        {"server", "ausente.pem", "ausente.pem\" de TLS_CA_FILE não pôde ser lido"},
    };
    for (const auto& c : cases) {
        FakePeer peer(kPing, QString::fromUtf8(c.served));
        ASSERT_EQ(peer.error(), QString());
        // Optional so that the first case runs with no setting made at all, which is not the same
        // as a setting with an empty value.
        std::optional<ScopedSetting> ca;
        if (*c.caFile)
            ca.emplace("TLS_CA_FILE", testCaFile(QString::fromUtf8(c.caFile)));
        HttpClient client;
        QString message;
        EXPECT_EQ(failureKind(client, get(peer.url(QStringLiteral("/ping"))), kTimeouts, &message),
                  HttpError::Kind::Tls)
            << c.served;
        EXPECT_TRUE(message.contains(u"127.0.0.1")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        // The handshake fails before the request is written, so the peer must have seen nothing of
        // it.
        EXPECT_TRUE(peer.records().isEmpty()) << c.served;
    }
}

TEST(HttpClient, EndsACallThatWaitsLongerThanItsReadTimeout) {
    FakePeer peer(R"({"routes": [
        {"method": "GET", "path": "/lento", "answers": [{"status": 200, "body": "tarde", "delayMs": 3000}]},
        {"method": "GET", "path": "/ping", "answers": [{"status": 200, "body": "pong"}]}]})");
    ASSERT_EQ(peer.error(), QString());
    HttpClient client;
    QElapsedTimer clock;
    clock.start();
    QString message;
    // The answer is due after 3000 ms and the read limit is 300 ms. The whole-call limit would be
    // 5300 ms, so ending below 2500 ms shows that it was the read limit that fired, neither the
    // answer nor the total.
    EXPECT_EQ(failureKind(client, get(peer.url(QStringLiteral("/lento"))), {5000, 300}, &message),
              HttpError::Kind::Timeout);
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(message.contains(peer.url(QStringLiteral("/lento")).toString())) << message.toStdString();
    EXPECT_TRUE(message.contains(u"300 ms")) << message.toStdString();

    // A timed-out call must leave the client usable for the next one.
    EXPECT_EQ(client.send(get(peer.url(QStringLiteral("/ping"))), kTimeouts).body, "pong");
}

TEST(HttpClient, RepaintsWindowsWhileItWaits) {
    FakePeer peer(R"({"routes": [{"method": "GET", "path": "/lento",
        "answers": [{"status": 200, "body": "tarde", "delayMs": 300}]}]})");
    ASSERT_EQ(peer.error(), QString());
    // Counts paints just while `waiting` is set, so those before or after the call do not matter.
    struct Painted : QWidget {
        bool waiting = false;
        int paintsWhileWaiting = 0;
        void paintEvent(QPaintEvent*) override { paintsWhileWaiting += waiting ? 1 : 0; }
    } window;
    window.show();
    // Has to be armed before send, which blocks until the answer is there. It fires at 50 ms, well
    // inside the 300 ms delay, and update() merely queues a paint: both steps need send to keep
    // the event loop running.
    QTimer::singleShot(50, &window, [&] { window.update(); });
    HttpClient client;
    window.waiting = true;
    EXPECT_EQ(client.send(get(peer.url(QStringLiteral("/lento"))), kTimeouts).body, "tarde");
    window.waiting = false;
    // The first paint from show() may also fall within the wait, so the exact count is left open.
    EXPECT_GT(window.paintsWhileWaiting, 0);
}

TEST(HttpClient, HandsBackEveryStatusAndChecksServerErrorsOnRequest) {
    FakePeer peer(R"({"routes": [
        {"method": "GET", "path": "/fora", "answers": [{"status": 503, "body": "indisponível"}]},
        {"method": "GET", "path": "/negado", "answers": [{"status": 401, "body": "sem acesso"}]}]})");
    ASSERT_EQ(peer.error(), QString());
    HttpClient client;

    const HttpResponse denied = client.send(get(peer.url(QStringLiteral("/negado"))), kTimeouts);
    EXPECT_EQ(denied.status, 401);
    EXPECT_EQ(denied.body, "sem acesso");
    // A 401 is an answer for the caller to judge; the check leaves it alone and reacts to the 503
    // below.
    EXPECT_NO_THROW(throwOnServerError(denied));

    const HttpResponse down = client.send(get(peer.url(QStringLiteral("/fora"))), kTimeouts);
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.body, QStringLiteral("indisponível").toUtf8());
    try {
        // The check receives nothing but the response, yet its message names the address, so the
        // response has to carry the URL it came from.
        throwOnServerError(down);
        ADD_FAILURE() << "503 passed the check";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ServerError);
        EXPECT_TRUE(e.message().contains(u"503")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(peer.url(QStringLiteral("/fora")).toString())) << e.message().toStdString();
    }
}

TEST(HttpClient, FollowsRedirectsOnlyToTheSameOrigin) {
    // A second peer on the same host has another port, which is enough to make it a different
    // origin.
    FakePeer other(kPing);
    ASSERT_EQ(other.error(), QString());
    // The address of the other peer is known only once it runs, so it is filled in at %1. The
    // script must hold no other such marker.
    const QByteArray script = QStringLiteral(R"({"routes": [
        {"method": "GET", "path": "/a", "answers": [{"status": 302, "headers": {"Location": "/b"}}]},
        {"method": "GET", "path": "/b", "answers": [{"status": 200, "body": "bê"}]},
        {"method": "GET", "path": "/fora", "answers": [{"status": 302, "headers": {"Location": "%1"}}]}]})")
                                  .arg(other.url(QStringLiteral("/ping")).toString())
                                  .toUtf8();
    FakePeer peer(script);
    ASSERT_EQ(peer.error(), QString());
    HttpClient client;

    const HttpResponse followed = client.send(get(peer.url(QStringLiteral("/a"))), kTimeouts);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, QStringLiteral("bê").toUtf8());
    // After a followed redirect the response reports the final URL, not the one asked for.
    EXPECT_EQ(followed.url, peer.url(QStringLiteral("/b")));

    // A redirect to another origin is not an error: the 302 comes back as it was received, with
    // its Location, and the caller can decide. The empty record of the other peer proves that the
    // client did not go there.
    const HttpResponse kept = client.send(get(peer.url(QStringLiteral("/fora"))), kTimeouts);
    EXPECT_EQ(kept.status, 302);
    EXPECT_EQ(kept.header("Location"), other.url(QStringLiteral("/ping")).toEncoded());
    EXPECT_TRUE(other.records().isEmpty());
}

TEST(HttpClient, SendsCredentialsOnlyOverHttpsLoopbackOrAllowedHosts) {
    HttpRequest basic;
    basic.basic = BasicCredentials{QStringLiteral("edoc"), QStringLiteral("s3nha")};
    HttpRequest bearer;
    bearer.bearerToken = QStringLiteral("tok-XYZ");
    // A body can be a credential as well: with secretBody set it falls under the same rule as a
    // password or a token, although no authorization header is involved.
    HttpRequest secretBody;
    secretBody.method = "POST";
    secretBody.body = "password=p%40ss";
    secretBody.secretBody = true;
    // The address belongs to a block reserved for documentation, so a connection attempt is not
    // expected to reach a real host.
    const QUrl remote(QStringLiteral("http://192.0.2.10:9/x"));

    HttpClient client;
    // Taken by value because the URL is filled in on the copy; `basic` is used again further down
    // with another one.
    for (HttpRequest r : {basic, bearer, secretBody}) {
        r.url = remote;
        QElapsedTimer clock;
        clock.start();
        QString message;
        EXPECT_EQ(failureKind(client, r, {300, 300}, &message), HttpError::Kind::Refused);
        // Far below the 300 ms limits, so the refusal comes from the rule itself and not from a
        // failed attempt to connect.
        EXPECT_LT(clock.elapsed(), 100);
        EXPECT_TRUE(message.contains(u"PLAIN_HTTP_HOSTS")) << message.toStdString();
        EXPECT_TRUE(message.contains(u"192.0.2.10")) << message.toStdString();
    }
    {
        // The client already exists, so the setting is read for each call and not at construction.
        // The host stands second, after a comma and a space, which checks that the entries are
        // split and trimmed.
        ScopedSetting allowed("PLAIN_HTTP_HOSTS", QStringLiteral("intranet.local, 192.0.2.10"));
        for (HttpRequest r : {basic, bearer, secretBody}) {
            r.url = remote;
            QString message;
            // The call is still expected to fail, since nothing should answer there, but on the
            // network: the rule has let it through.
            EXPECT_NE(failureKind(client, r, {300, 300}, &message), HttpError::Kind::Refused) << message.toStdString();
        }
    }

    FakePeer peer(R"({"routes": [{"method": "GET", "path": "/x", "answers": [{"status": 200}]}]})");
    ASSERT_EQ(peer.error(), QString());
    // The peer speaks plain HTTP on the loopback address, and by now no host is allowed by
    // setting, so the loopback exception is what lets this pass.
    basic.url = peer.url(QStringLiteral("/x"));
    EXPECT_EQ(client.send(basic, kTimeouts).status, 200);
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 1);
    // Basic authentication sends the user name, a colon and the password joined and encoded as
    // Base64.
    EXPECT_EQ(recordedHeader(records[0], QStringLiteral("Authorization")), u"Basic ZWKnZkniS71mRR==");
}

namespace {

// Qt may call a message handler from any thread, so the lines are guarded. They live at file level
// because the handler is a plain function pointer and cannot carry state.
QMutex logMutex;
QStringList logLines;

void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    QMutexLocker lock(&logMutex);
    // The line is stored and not passed on, so nothing reaches the previous handler while this one
    // is installed.
    logLines << QString::fromUtf8(context.category) + u' ' + message;
}

}  // namespace

TEST(HttpClient, LogsEachExchangeWithoutItsSecrets) {
    FakePeer peer(R"({"routes": [
        {"method": "GET", "path": "/x", "answers": [{"status": 200, "headers": {"Set-Cookie": "sessao=abc"}}]},
        {"method": "POST", "path": "/x", "answers": [{"status": 201}]}]})");
    ASSERT_EQ(peer.error(), QString());
    // Between them the three requests and their answers carry secrets in an authorization header,
    // a custom header, a request body and a Set-Cookie header.
    HttpRequest basic = get(peer.url(QStringLiteral("/x")));
    basic.basic = BasicCredentials{QStringLiteral("edoc"), QStringLiteral("s3nha")};
    HttpRequest bearer = get(peer.url(QStringLiteral("/x")));
    bearer.bearerToken = QStringLiteral("tok-XYZ");
    bearer.headers = {{"X-Chave", "k-123"}};
    // Named in lower case while the header is sent as "X-Chave", so the masking must ignore case.
    bearer.secretHeaders = {"x-chave"};
    HttpRequest form;
    form.method = "POST";
    form.url = peer.url(QStringLiteral("/x"));
    form.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    form.body = "password=p%40ss";
    form.secretBody = true;

    // The store is shared by the whole file and may hold lines from an earlier run of this test.
    logLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.net.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    HttpClient client;
    for (const HttpRequest& r : {basic, bearer, form})
        client.send(r, kTimeouts);
    // The previous handler returns before the checks, so messages from here on go where they
    // usually do and the list no longer grows.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString all = logLines.join(u'\n');
    const QString address = peer.url(QStringLiteral("/x")).toString();
    EXPECT_TRUE(all.contains(QStringLiteral("GET %1 200").arg(address))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("POST %1 201").arg(address))) << all.toStdString();
    // The name of the header stays in the log and its value is masked, so a reader can still see
    // that credentials were sent.
    EXPECT_TRUE(all.contains(u"Authorization: ***")) << all.toStdString();
    // The password is searched for both plain and in its Base64 form, because the header carries
    // the latter and a search for the plain text would miss it.
    for (const char* secret : {"s3nha", "ZWKnZkniS71mRR==", "tok-XYZ", "p%40ss", "k-123", "sessao=abc"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(secret))) << secret << "\n" << all.toStdString();
}

TEST(HttpClient, SendsARequestThatChangesThingsOnlyOnce) {
    ScopedSetting ca("TLS_CA_FILE", testCaFile(QStringLiteral("ca.pem")));
    // The whole sequence runs once over plain HTTP and once over TLS; the CA set above matters to
    // the second round.
    for (const QString& tls : {QString(), QStringLiteral("server")}) {
        // Every changing route drops its first request and would answer a second one with 200. A
        // client that quietly tried again would therefore succeed, and failureKind would report
        // it.
        FakePeer peer(R"({"routes": [
            {"method": "GET", "path": "/ping", "answers": [{"status": 200, "body": "pong"}]},
            {"method": "POST", "path": "/pedido", "answers": [{"close": true}, {"status": 200, "body": "dois"}]},
            {"method": "PUT", "path": "/pedido", "answers": [{"close": true}, {"status": 200, "body": "dois"}]},
            {"method": "PATCH", "path": "/pedido", "answers": [{"close": true}, {"status": 200, "body": "dois"}]},
            {"method": "DELETE", "path": "/pedido", "answers": [{"close": true}, {"status": 200, "body": "dois"}]}]})",
                      tls);
        ASSERT_EQ(peer.error(), QString());
        HttpClient client;
        QStringList expected;
        for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
            // A connection kept from an earlier call is not the one the request goes on.
            EXPECT_EQ(client.send(get(peer.url(QStringLiteral("/ping"))), kTimeouts).body, "pong");
            HttpRequest r;
            r.method = method;
            r.url = peer.url(QStringLiteral("/pedido"));
            r.headers = {{"Content-Type", "application/json"}};
            r.body = R"({"pedido": 7011})";
            QString message;
            EXPECT_EQ(failureKind(client, r, kTimeouts, &message), HttpError::Kind::ConnectionClosed) << method;
            EXPECT_EQ(message.toStdString(), QStringLiteral("A conexão com %1 foi encerrada antes da resposta completa.")
                                                 .arg(peer.url(QStringLiteral("/pedido")).toString())
                                                 .toStdString());
            // Each round adds two entries, the ping and the changing request, which makes eight in
            // order. A repeated request would show up as an extra entry.
            expected << QStringLiteral("GET /ping") << QString::fromUtf8(method) + QStringLiteral(" /pedido");
        }
        QStringList sent;
        for (const QJsonObject& r : peer.records())
            sent << r.value(u"method").toString() + u' ' + r.value(u"path").toString();
        EXPECT_EQ(sent, expected) << tls.toStdString();
        // Entry 1 is the first POST, right after the first ping: its body had arrived in full
        // before the connection was dropped, so the server may well have acted on it. value()
        // gives an empty object instead of failing if the record is shorter.
        EXPECT_EQ(peer.records().value(1).value(u"body").toString(), uR"({"pedido": 7011})");
    }
}

TEST(HttpClient, EndsAtItsWholeDeadlineACallWhoseAnswerTrickles) {
    // With 100 ms between bytes the read limit of 400 ms is never reached, and the 42 bytes of the
    // body would take about 4 s. Just the limit on the whole call can end it: 1000 + 400 = 1400
    // ms.
    FakePeer peer(R"({"routes": [{"method": "GET", "path": "/gotas",
        "answers": [{"status": 200, "body": "uma resposta que chega um byte de cada vez", "dribbleMs": 100}]}]})");
    ASSERT_EQ(peer.error(), QString());
    HttpClient client;
    QElapsedTimer clock;
    clock.start();
    QString message;
    EXPECT_EQ(failureKind(client, get(peer.url(QStringLiteral("/gotas"))), {1000, 400}, &message),
              HttpError::Kind::Timeout);
    // The lower bound rules out the 400 ms read limit and leaves 100 ms for timer tolerance; the
    // upper one shows that the body was not awaited to its end.
    EXPECT_GE(clock.elapsed(), 1300);
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(message.toStdString(), QStringLiteral("Tempo esgotado (1400 ms no total) aguardando a resposta de %1.")
                                         .arg(peer.url(QStringLiteral("/gotas")).toString())
                                         .toStdString());
}

TEST(HttpClient, RefusesAnAnswerPastTheSizeLimit) {
    constexpr qsizetype kMb = 1024 * 1024;
    const QByteArray half(kMb / 2, 'a');
    // Chunk sizes are hexadecimal: 80000 is 524288 bytes, half a megabyte. Two of them and a chunk
    // of one byte give 1 MB + 1, a total that is not announced up front and shows only by
    // counting.
    const QByteArray chunked = "80000\r\n" + half + "\r\n80000\r\n" + half + "\r\n1\r\na\r\n0\r\n\r\n";
    // qCompress puts a 4-byte length before the zlib data, and HTTP's "deflate" expects the zlib
    // stream alone. The compressed form is tiny, so the limit must apply to the inflated size.
    const QByteArray deflated = qCompress(QByteArray(2 * kMb, '0')).mid(4);  // zlib stream, 2 MB inflated
    // Bodies go in as Base64 because chunk framing and compressed bytes cannot stand in a JSON
    // string as they are. The last route announces a huge length and sends one byte, so it can be
    // refused on the header.
    const QByteArray script = R"({"routes": [
        {"method": "GET", "path": "/igual", "answers": [{"status": 200, "bodyBase64": ")" + QByteArray(kMb, 'a').toBase64() + R"("}]},
        {"method": "GET", "path": "/maior", "answers": [{"status": 200, "bodyBase64": ")" + QByteArray(kMb + 1, 'a').toBase64() + R"("}]},
        {"method": "GET", "path": "/pedacos", "answers": [{"status": 200, "headers": {"Transfer-Encoding": "chunked"},
            "bodyBase64": ")" + chunked.toBase64() + R"("}]},
        {"method": "GET", "path": "/comprimida", "answers": [{"status": 200, "headers": {"Content-Encoding": "deflate"},
            "bodyBase64": ")" + deflated.toBase64() + R"("}]},
        {"method": "GET", "path": "/anunciada", "answers": [{"status": 200, "headers": {"Content-Length": "99999999999"}, "body": "x"}]}]})";
    FakePeer peer(script);
    ASSERT_EQ(peer.error(), QString());
    ScopedSetting limit("HTTP_MAX_ANSWER_MB", QStringLiteral("1"));
    HttpClient client;

    // Exactly 1 MB is still accepted; /maior, one byte longer, is not.
    EXPECT_EQ(client.send(get(peer.url(QStringLiteral("/igual"))), kTimeouts).body.size(), kMb);
    for (const char* path : {"/maior", "/pedacos", "/comprimida", "/anunciada"}) {
        const QUrl url = peer.url(QString::fromUtf8(path));
        QString message;
        EXPECT_EQ(failureKind(client, get(url), kTimeouts, &message), HttpError::Kind::AnswerTooLarge) << path;
        EXPECT_EQ(message.toStdString(),
                  QStringLiteral("A resposta de %1 passou do limite de 1 MB (HTTP_MAX_ANSWER_MB) e foi descartada.")
                      .arg(url.toString())
                      .toStdString());
    }
    // Four discarded answers must not affect the next call on the same client.
    EXPECT_EQ(client.send(get(peer.url(QStringLiteral("/igual"))), kTimeouts).body.size(), kMb);

    for (const char* bad : {"0", "abc", "4097", "-1"}) {
        // Covers the value of 1 for one round. A value outside the accepted range is refused with
        // the setting's name; it is not replaced by a default.
        ScopedSetting wrong("HTTP_MAX_ANSWER_MB", QString::fromUtf8(bad));
        QString message;
        EXPECT_EQ(failureKind(client, get(peer.url(QStringLiteral("/igual"))), kTimeouts, &message), HttpError::Kind::Refused);
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\" de HTTP_MAX_ANSWER_MB").arg(QString::fromUtf8(bad))))
            << message.toStdString();
    }
    // Six calls went out: /igual twice and the four oversized ones. The calls with a bad setting
    // are missing, so they were refused before anything was sent.
    EXPECT_EQ(peer.records().size(), 6);
}
