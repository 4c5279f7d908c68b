#include "net/http_client.h"

#include "core/settings.h"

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

namespace platform::net {

namespace {

// A line per exchange at info level; the headers at debug level, credentials masked.
Q_LOGGING_CATEGORY(lcNet, "tarvo.net", QtInfoMsg)

constexpr int kMaxRedirects = 10;

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasHeader(const HttpHeaders& headers, const QByteArray& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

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
    if (!lcNet().isDebugEnabled())
        return;
    for (const auto& [name, value] : headers) {
        qCDebug(lcNet).noquote() << direction << QString::fromLatin1(name) + QStringLiteral(": ")
                + (isSecretHeader(name, request) ? QStringLiteral("***") : QString::fromLatin1(value));
    }
}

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
    const QStringList allowed = deploymentSetting(QStringLiteral("PLAIN_HTTP_HOSTS")).split(QLatin1Char(','));
    return std::any_of(allowed.begin(), allowed.end(), [&](const QString& h) {
        return !h.trimmed().isEmpty() && h.trimmed().compare(host, Qt::CaseInsensitive) == 0;
    });
}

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

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

const QList<QSslCertificate>& systemCaCertificates() {
    static const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    return certificates;
}

QSslConfiguration tlsConfiguration(const QString& address) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QList<QSslCertificate> cas = systemCaCertificates();
    const QString caFile = deploymentSetting(QStringLiteral("TLS_CA_FILE"));
    if (!caFile.isEmpty()) {
        QFile file(caFile);
        const QList<QSslCertificate> extra =
            file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.readAll(), QSsl::Pem) : QList<QSslCertificate>{};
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
    if (!status.isValid())
        return false;
    if (error == QNetworkReply::NoError)
        return true;
    return error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolFailure
        && error != QNetworkReply::ProtocolUnknownError;
}

}  // namespace

HttpError::HttpError(Kind kind, QString message) : Error(std::move(message)), kind_(kind) {}

HttpError::~HttpError() = default;

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name))
            return v;
    }
    return {};
}

QString displayAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

void throwOnServerError(const HttpResponse& response) {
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
    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray body = request.body;
    for (int hop = 0;; ++hop) {
        HttpResponse response = exchange(request, url, method, body, timeouts);
        if (!isRedirect(response.status) || hop == kMaxRedirects)
            return response;
        const QUrl target = url.resolved(QUrl::fromEncoded(response.header("Location")));
        if (!target.isValid() || !sameOrigin(url, target))
            return response;
        // 303 turns any method into GET; 301 and 302 turn a POST into GET, as browsers do.
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = QByteArrayLiteral("GET");
            body.clear();
        }
        url = target;
    }
}

HttpResponse HttpClient::exchange(const HttpRequest& request, const QUrl& url, const QByteArray& method,
                                  const QByteArray& body, HttpTimeouts timeouts) {
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    HttpHeaders sent = request.headers;
    if (request.basic) {
        const QByteArray pair = (request.basic->user + QLatin1Char(':') + request.basic->password).toUtf8();
        sent.append({QByteArrayLiteral("Authorization"), "Basic " + pair.toBase64()});
    } else if (!request.bearerToken.isEmpty()) {
        sent.append({QByteArrayLiteral("Authorization"), "Bearer " + request.bearerToken.toUtf8()});
    }
    for (const auto& [name, value] : sent)
        req.setRawHeader(name, value);
    const QString address = displayAddress(url);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        req.setSslConfiguration(tlsConfiguration(address));

    logHeaders(">", sent, request);
    QElapsedTimer clock;
    clock.start();

    // An empty POST or PUT still says "Content-Length: 0"; a GET carries no body at all.
    const bool withBody = !body.isEmpty() || (method != "GET" && method != "HEAD");
    std::unique_ptr<QNetworkReply> reply(withBody ? manager_->sendCustomRequest(req, method, body)
                                                  : manager_->sendCustomRequest(req, method));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool connected = false;
    bool timedOut = false;
    QList<QSslError> sslErrors;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    const auto progressed = [&] {
        connected = true;
        deadline.start(timeouts.readMs);
    };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, progressed);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, [&](qint64 done, qint64) {
        if (done > 0)
            progressed();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, progressed);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, progressed);
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeouts.connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const auto fail = [&](HttpError::Kind kind, const QString& message) -> HttpError {
        qCWarning(lcNet).noquote() << method << address << "failed after" << clock.elapsed() << "ms:" << message;
        return HttpError(kind, message);
    };
    if (timedOut)
        throw fail(HttpError::Kind::Timeout,
                   (connected ? QStringLiteral("Tempo esgotado (%1 ms) aguardando a resposta de %2.")
                              : QStringLiteral("Tempo esgotado (%1 ms) ao conectar a %2."))
                       .arg(connected ? timeouts.readMs : timeouts.connectMs)
                       .arg(address));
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
        if (reply->error() == QNetworkReply::RemoteHostClosedError)
            throw fail(HttpError::Kind::ConnectionClosed,
                       QStringLiteral("A conexão com %1 foi encerrada antes da resposta completa.").arg(address));
        throw fail(HttpError::Kind::ConnectionFailed,
                   QStringLiteral("Falha na comunicação com %1: %2.")
                       .arg(address, networkReason(reply->error(), reply->errorString())));
    }

    HttpResponse response;
    response.status = status.toInt();
    response.url = url;
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    response.body = reply->readAll();
    qCInfo(lcNet).noquote() << method << address << response.status << clock.elapsed() << "ms, sent"
                            << body.size() << "bytes, received" << response.body.size() << "bytes";
    logHeaders("<", response.headers, request);
    return response;
}

}  // namespace platform::net
