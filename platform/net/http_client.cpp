/*
 * Sends an HTTP request, waits for the answer and follows redirects within the same origin. send()
 * refuses a bad address or exposed credentials first, then fixes the size limit and the overall
 * deadline, which all hops share, and calls exchange() once per hop. exchange() drives Qt's
 * asynchronous reply from a local event loop, where two timers and the size check can abort it;
 * the first cause recorded decides which error is thrown. An answer with an error status such as
 * 404 or 500 is returned, not thrown; throwOnServerError() turns a 5xx into an exception for
 * callers that want one.
 */
#include "net/http_client.h"

#include "core/settings.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::net {

namespace {

// A line per exchange at info level; the headers at debug level, credentials masked.
Q_LOGGING_CATEGORY(lcNet, "tarvo.net", QtInfoMsg)

constexpr int kMaxRedirects = 10;
constexpr qint64 kDefaultAnswerLimitMb = 16;
// Used both as the reply's read buffer and as the largest single read, so a body overshoots its
// limit by at most this much before the call stops.
constexpr qint64 kReadChunk = 256 * 1024;

// POST, PUT, PATCH, DELETE and any other method that may change something at the peer.
bool sentOnlyOnce(const QByteArray& method) {
    // The comparison is case-sensitive: a method spelled "get" counts as one that may change
    // something.
    return method != "GET" && method != "HEAD" && method != "OPTIONS" && method != "TRACE";
}

// The body of a request that is never sent again: it reads once and cannot be rewound, so Qt's
// network layer fails the call (ContentReSendError) where it would otherwise send it again on a
// new connection after the peer dropped the first one.
class OneShotBody : public QIODevice {
public:
    // The device holds its own QByteArray, so it doesn't depend on the caller's body, and it is
    // open from the start because Qt reads only from an open device.
    explicit OneShotBody(const QByteArray& body) : body_(body) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The base class may hold bytes it has read ahead from readData(); they count as available,
    // and atEnd() waits for them too.
    qint64 bytesAvailable() const override { return body_.size() - read_ + QIODevice::bytesAvailable(); }
    // Sending a body again starts with a rewind; refusing it here and in seek() is what makes Qt
    // give up instead of repeating the request.
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    bool atEnd() const override { return read_ == body_.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Once everything is read n is 0, so nothing is copied and read_ never passes the end of
        // the body.
        const qint64 n = qMin(maxSize, body_.size() - read_);
        std::memcpy(data, body_.constData() + read_, static_cast<size_t>(n));
        read_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray body_;
    qint64 read_ = 0;
};

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasHeader(const HttpHeaders& headers, const QByteArray& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

// Names that are masked whatever the request says, then those the request itself lists as secret.
// It is used for the headers of the answer as well, hence Set-Cookie.
bool isSecretHeader(const QByteArray& name, const HttpRequest& request) {
    static const QByteArray kAlways[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"};
    for (const QByteArray& s : kAlways) {
        if (sameName(name, s))
            return true;
    }
    return std::any_of(request.secretHeaders.begin(), request.secretHeaders.end(),
                       [&](const QByteArray& s) { return sameName(name, s); });
}

void logHeaders(const char* direction, const HttpHeaders& headers, const HttpRequest& request) {
    // Leaves before any text is built, since the debug level is off by default.
    if (!lcNet().isDebugEnabled())
        return;
    for (const auto& [name, value] : headers) {
        qCDebug(lcNet).noquote() << direction << QString::fromLatin1(name) + QStringLiteral(": ")
                + (isSecretHeader(name, request) ? QStringLiteral("***") : QString::fromLatin1(value));
    }
}

// Credentials may come from the request's own fields, from the address (user:password@host) or
// from a header the caller wrote by hand. secretBody marks a body that needs the same protection.
bool carriesCredentials(const HttpRequest& r) {
    return r.basic || !r.bearerToken.isEmpty() || r.secretBody || !r.url.userInfo().isEmpty()
        || hasHeader(r.headers, "Authorization") || hasHeader(r.headers, "Proxy-Authorization");
}

// Loopback or a host the deployment allows plain http to.
bool plainHttpAllowed(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback())
        return true;
    // Entries are whole host names or addresses without port or wildcard. Spaces around them are
    // ignored, so "a.local, b.local" allows both.
    const QStringList allowed = deploymentSetting(QStringLiteral("PLAIN_HTTP_HOSTS")).split(QLatin1Char(','));
    return std::any_of(allowed.begin(), allowed.end(), [&](const QString& h) {
        return !h.trimmed().isEmpty() && h.trimmed().compare(host, Qt::CaseInsensitive) == 0;
    });
}

// Runs once per call, on the first address only. That is enough because send() follows a redirect
// only within the same origin, so scheme and host stay those checked here; following other origins
// would need this check on every hop.
void checkBeforeSending(const HttpRequest& r) {
    const QString scheme = r.url.scheme().toLower();
    if (!r.url.isValid() || r.url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        throw HttpError(HttpError::Kind::Refused,
                        QStringLiteral("Endereço inválido para uma requisição HTTP: %1").arg(displayAddress(r.url)));
    if (scheme == u"http" && carriesCredentials(r) && !plainHttpAllowed(r.url.host()))
        throw HttpError(HttpError::Kind::Refused,
                        QStringLiteral("Requisição com credenciais para %1 recusada: o servidor %2 não usa https "
                                       "e não está em PLAIN_HTTP_HOSTS.")
                            .arg(displayAddress(r.url), r.url.host()));
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const int defaultPort = a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort) == b.port(defaultPort);
}

// The setting HTTP_MAX_ANSWER_MB in bytes: the largest answer body a call keeps.
qint64 answerLimitBytes(int* megabytes) {
    // Also hands back the limit in megabytes, which exchange() quotes in its error message. The
    // setting is read anew for each call.
    const QString text = deploymentSetting(QStringLiteral("HTTP_MAX_ANSWER_MB")).trimmed();
    if (text.isEmpty()) {
        *megabytes = static_cast<int>(kDefaultAnswerLimitMb);
        return kDefaultAnswerLimitMb * 1024 * 1024;
    }
    bool ok = false;
    const int mb = text.toInt(&ok);
    // A value such as "16 MB" or "1.5" isn't an integer and is refused like one out of range; the
    // call fails instead of falling back to the default.
    if (!ok || mb < 1 || mb > 4096)
        throw HttpError(HttpError::Kind::Refused,
                        QStringLiteral("O valor \"%1\" de HTTP_MAX_ANSWER_MB não é um tamanho válido: informe os megabytes "
                                       "de 1 a 4096.")
                            .arg(text));
    *megabytes = mb;
    // Widened before multiplying: 4096 MB is 4294967296 bytes, more than a 32-bit int holds.
    return qint64{mb} * 1024 * 1024;
}

// Other 3xx statuses, such as 304, are not followed and reach the caller as they are.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

const QList<QSslCertificate>& systemCaCertificates() {
    // Loaded on first use and kept for the life of the process, so a later change to the system's
    // certificates is seen only after a restart.
    static const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    return certificates;
}

QSslConfiguration tlsConfiguration(const QString& address) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // A copy: the certificates of TLS_CA_FILE are added to this list and not to the shared one.
    QList<QSslCertificate> cas = systemCaCertificates();
    const QString caFile = deploymentSetting(QStringLiteral("TLS_CA_FILE"));
    if (!caFile.isEmpty()) {
        QFile file(caFile);
        const QList<QSslCertificate> extra =
            file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.readAll(), QSsl::Pem) : QList<QSslCertificate>{};
        // A file that can't be opened and one without a PEM certificate both end here. The call is
        // refused rather than continued with the system's authorities alone.
        if (extra.isEmpty())
            throw HttpError(HttpError::Kind::Tls,
                            QStringLiteral("Conexão segura com %1 recusada: o arquivo de certificados \"%2\" de "
                                           "TLS_CA_FILE não pôde ser lido.")
                                .arg(address, caFile));
        cas += extra;
    }
    config.setCaCertificates(cas);
    return config;
}

QString tlsReason(const QSslError& error, const QString& host) {
    switch (error.error()) {
    case QSslError::HostNameMismatch:
        return QStringLiteral("o certificado do servidor não vale para o nome %1").arg(host);
    // These are different ways of saying that no known authority stands behind the certificate.
    // They share one sentence, and exchange() drops repeated sentences, so a chain that raises
    // several of them is reported once.
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return QStringLiteral("o certificado do servidor não foi emitido por uma autoridade confiável");
    case QSslError::CertificateExpired:
        return QStringLiteral("o certificado do servidor expirou");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("o certificado do servidor ainda não é válido");
    case QSslError::CertificateRevoked:
        return QStringLiteral("o certificado do servidor foi revogado");
    default:
        return error.errorString();
    }
}

// `fallback` is Qt's own error text, used for errors that have no wording here.
QString networkReason(QNetworkReply::NetworkError error, const QString& fallback) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("conexão recusada");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("servidor não encontrado");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("a resposta não é HTTP válido");
    default:
        return fallback;
    }
}

// A reply error that still left an HTTP answer to hand back (4xx, 5xx and the like).
bool isAnswer(QNetworkReply::NetworkError error, const QVariant& status) {
    // Without a status no HTTP answer arrived, whatever the error says.
    if (!status.isValid())
        return false;
    if (error == QNetworkReply::NoError)
        return true;
    // Relies on the order of Qt's enum: connection, TLS and proxy errors come before
    // ContentAccessDenied, and errors made from HTTP statuses from there on. A 404 gives
    // ContentNotFoundError and is an answer; a connection closed halfway through the body gives
    // RemoteHostClosedError and is not, even though a status was received.
    return error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolFailure
        && error != QNetworkReply::ProtocolUnknownError;
}

}  // namespace

// Worked out once in send() and passed to every hop, so redirects can't extend the time allowed
// for a call.
struct HttpClient::Limits {
    qint64 answerBytes = 0;
    int answerMb = 0;
    QDeadlineTimer whole;  // of the whole call, redirects included
};

HttpError::HttpError(Kind kind, QString message) : Error(std::move(message)), kind_(kind) {}

HttpError::~HttpError() = default;

// Returns the first header of that name, compared without regard to case. A missing header and one
// with an empty value both give an empty result.
QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name))
            return v;
    }
    return {};
}

// User name and password are removed, since this form goes into log lines and error messages.
QString displayAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

void throwOnServerError(const HttpResponse& response) {
    // A 4xx passes without an exception; the caller has to look at the status itself.
    if (response.status >= 500)
        throw HttpError(HttpError::Kind::ServerError,
                        QStringLiteral("Falha no envio para %1: o servidor respondeu com o status HTTP %2.")
                            .arg(displayAddress(response.url))
                            .arg(response.status));
}

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::send(const HttpRequest& request, HttpTimeouts timeouts) {
    checkBeforeSending(request);
    Limits limits;
    limits.answerBytes = answerLimitBytes(&limits.answerMb);
    // The clock starts before the first hop, so time spent on earlier hops shortens what is left
    // for later ones.
    limits.whole = QDeadlineTimer(timeouts.wholeMs());
    // Only address, method and body change from hop to hop; headers and credentials are taken from
    // `request` each time.
    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray body = request.body;
    // Up to 10 redirects are followed, which makes 11 exchanges at most. If the last one is still
    // a redirect, it is returned as the answer instead of raising an error.
    for (int hop = 0;; ++hop) {
        HttpResponse response = exchange(request, url, method, body, timeouts, limits);
        if (!isRedirect(response.status) || hop == kMaxRedirects)
            return response;
        const QUrl target = url.resolved(QUrl::fromEncoded(response.header("Location")));
        // A redirect to another origin is handed back unfollowed, which keeps the request's
        // credentials and body from reaching another server. A move from http to https counts as
        // another origin too.
        if (!target.isValid() || !sameOrigin(url, target))
            return response;
        // 303 turns any method into GET; 301 and 302 turn a POST into GET, as browsers do.
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            // After the switch the body must go as well, or the GET would carry it. With 307 and
            // 308, and with 301 and 302 for methods other than POST, both method and body stay.
            method = QByteArrayLiteral("GET");
            body.clear();
        }
        url = target;
    }
}

HttpResponse HttpClient::exchange(const HttpRequest& request, const QUrl& url, const QByteArray& method,
                                  const QByteArray& body, HttpTimeouts timeouts, const Limits& limits) {
    QNetworkRequest req(url);
    // Qt must not follow redirects itself: send() has to see each one to apply its origin, method
    // and hop rules.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Cookies are neither sent from the manager's jar nor stored in it, so one call leaves no
    // session behind for the next. A Cookie header set by the caller still goes out.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The credentials are added to a copy of the headers, so that the log below shows the same
    // list that is sent, with secrets masked.
    HttpHeaders sent = request.headers;
    // Basic credentials win when a bearer token is set as well. User "a" with password "b" gives
    // "a:b", sent as "Basic YTpi".
    if (request.basic) {
        const QByteArray pair = (request.basic->user + QLatin1Char(':') + request.basic->password).toUtf8();
        sent.append({QByteArrayLiteral("Authorization"), "Basic " + pair.toBase64()});
    } else if (!request.bearerToken.isEmpty()) {
        sent.append({QByteArrayLiteral("Authorization"), "Bearer " + request.bearerToken.toUtf8()});
    }
    // setRawHeader() replaces an earlier value of the same name. The Authorization built above
    // comes last in the list and therefore overrides one in the caller's headers.
    for (const auto& [name, value] : sent)
        req.setRawHeader(name, value);
    const QString address = displayAddress(url);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        req.setSslConfiguration(tlsConfiguration(address));

    logHeaders(">", sent, request);
    QElapsedTimer clock;
    clock.start();

    // A request sent only once goes on a connection of its own, so that a connection the peer
    // closed while it lay idle is never the reason it fails, and with a body Qt cannot send again.
    const bool once = sentOnlyOnce(method);
    // Declared before `reply` so that it is destroyed after it: Qt reads the body from this device
    // for as long as the reply lives.
    std::unique_ptr<OneShotBody> oneShot;
    if (once) {
        // Drops the idle connections the manager keeps, so the request below has to open a new
        // one.
        manager_->clearConnectionCache();
        oneShot = std::make_unique<OneShotBody>(body);
        // Without this Qt would first copy a sequential body into a buffer of its own, which it
        // could send again. Unbuffered, it can't work out the length, so Content-Length is set by
        // hand.
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        req.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    }
    // An empty POST or PUT still says "Content-Length: 0"; a GET carries no body at all.
    const bool withBody = !body.isEmpty() || (method != "GET" && method != "HEAD");
    std::unique_ptr<QNetworkReply> reply(once       ? manager_->sendCustomRequest(req, method, oneShot.get())
                                         : withBody ? manager_->sendCustomRequest(req, method, body)
                                                    : manager_->sendCustomRequest(req, method));
    // Qt stops reading from the connection while this much lies unread, so a fast peer can't fill
    // memory faster than take() checks the size.
    reply->setReadBufferSize(kReadChunk);
    // The loop is also the context object of the connections below. It is destroyed before
    // `reply`, which disconnects the handlers before the reply is torn down.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer whole;
    whole.setSingleShot(true);
    bool connected = false;
    // Tells an abort made here from a failure of the connection: Quiet is the timer between signs
    // of life, Whole the deadline of the call, TooLarge the size limit.
    enum class Stop { No, Quiet, Whole, TooLarge } stopped = Stop::No;
    QList<QSslError> sslErrors;
    QByteArray received;
    // The cause is recorded before abort(), because abort() makes the reply finish, which ends the
    // loop. A second cause doesn't replace the first.
    const auto stop = [&](Stop why) {
        if (stopped == Stop::No)
            stopped = why;
        reply->abort();
    };
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(Stop::Quiet); });
    QObject::connect(&whole, &QTimer::timeout, &loop, [&] { stop(Stop::Whole); });
    // The same timer serves two phases: it starts with connectMs, and each sign of life restarts
    // it with readMs. With readMs at 30000, a peer sending a little every 20 seconds never trips
    // it; only the `whole` timer ends such a call.
    const auto progressed = [&] {
        connected = true;
        deadline.start(timeouts.readMs);
    };
    // The body is taken as it comes, so that an answer past the limit ends the call before it
    // is held whole.
    const auto take = [&] {
        // `stopped` is tested on every round so that nothing more is read once the limit has
        // aborted the reply. A body of exactly the limit is accepted.
        while (stopped == Stop::No && reply->bytesAvailable() > 0) {
            received += reply->read(qMin<qint64>(reply->bytesAvailable(), kReadChunk));
            if (received.size() > limits.answerBytes)
                stop(Stop::TooLarge);
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, progressed);
    // A report of 0 bytes sent proves no connection yet, so it must not switch the timer from
    // connectMs to readMs.
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, [&](qint64 done, qint64) {
        if (done > 0)
            progressed();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        progressed();
        // A declared length over the limit ends the call before the body is read. An answer
        // without Content-Length, such as a chunked one, is caught by the count in take().
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > limits.answerBytes)
            stop(Stop::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        progressed();
        take();
    });
    // The errors are only collected for the message. As ignoreSslErrors() is never called, Qt ends
    // the handshake by itself.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeouts.connectMs);
    // The part of the overall time that earlier hops left over: of 60 seconds with 45 used, 15
    // remain. If nothing remains, the timer fires as soon as the loop runs.
    whole.start(std::chrono::milliseconds(std::max<qint64>(0, limits.whole.remainingTime())));
    // A reply may already be finished here, and its signal would not come again to end the loop.
    // While the loop runs, user input is held back but timers and other events of this thread are
    // still handled, so other code can run in the middle of a call.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    whole.stop();

    // Logs the failure and returns the exception instead of throwing it, so that each `throw`
    // stays visible where the flow ends.
    const auto fail = [&](HttpError::Kind kind, const QString& message) -> HttpError {
        qCWarning(lcNet).noquote() << method << address << "failed after" << clock.elapsed() << "ms:" << message;
        return HttpError(kind, message);
    };
    const auto tooLarge = [&] {
        return fail(HttpError::Kind::AnswerTooLarge,
                    QStringLiteral("A resposta de %1 passou do limite de %2 MB (HTTP_MAX_ANSWER_MB) e foi descartada.")
                        .arg(address)
                        .arg(limits.answerMb));
    };
    // The causes recorded in `stopped` come before any look at the reply's error: after abort() Qt
    // reports a cancelled operation, which would otherwise be described as a communication
    // failure.
    if (stopped == Stop::TooLarge)
        throw tooLarge();
    if (stopped == Stop::Whole)
        throw fail(HttpError::Kind::Timeout, QStringLiteral("Tempo esgotado (%1 ms no total) aguardando a resposta de %2.")
                                                 .arg(timeouts.wholeMs())
                                                 .arg(address));
    if (stopped == Stop::Quiet)
        throw fail(HttpError::Kind::Timeout,
                   (connected ? QStringLiteral("Tempo esgotado (%1 ms) aguardando a resposta de %2.")
                              : QStringLiteral("Tempo esgotado (%1 ms) ao conectar a %2."))
                       .arg(connected ? timeouts.readMs : timeouts.connectMs)
                       .arg(address));
    // The handshake can fail without any certificate error being listed; the general sentence
    // below covers that case.
    if (!sslErrors.isEmpty() || reply->error() == QNetworkReply::SslHandshakeFailedError) {
        QStringList reasons;
        for (const QSslError& e : sslErrors) {
            const QString reason = tlsReason(e, url.host());
            if (!reasons.contains(reason))
                reasons << reason;
        }
        if (reasons.isEmpty())
            reasons << QStringLiteral("a negociação TLS falhou");
        throw fail(HttpError::Kind::Tls,
                   QStringLiteral("Conexão segura com %1 recusada: %2.").arg(address, reasons.join(QStringLiteral("; "))));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!isAnswer(reply->error(), status)) {
        // A request sent only once that Qt would have had to send again lost its connection too.
        if (reply->error() == QNetworkReply::RemoteHostClosedError || reply->error() == QNetworkReply::ContentReSendError)
            throw fail(HttpError::Kind::ConnectionClosed,
                       QStringLiteral("A conexão com %1 foi encerrada antes da resposta completa.").arg(address));
        throw fail(HttpError::Kind::ConnectionFailed,
                   QStringLiteral("Falha na comunicação com %1: %2.")
                       .arg(address, networkReason(reply->error(), reply->errorString())));
    }
    // Bytes can still lie in the reply when it finishes. They are taken now and count towards the
    // limit, which is why it is tested once more.
    take();
    if (stopped == Stop::TooLarge)
        throw tooLarge();

    HttpResponse response;
    response.status = status.toInt();
    // The address of this hop, so after redirects the caller sees where the answer really came
    // from.
    response.url = url;
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    response.body = std::move(received);
    qCInfo(lcNet).noquote() << method << address << response.status << clock.elapsed() << "ms, sent"
                            << body.size() << "bytes, received" << response.body.size() << "bytes";
    logHeaders("<", response.headers, request);
    return response;
}

}  // namespace platform::net
