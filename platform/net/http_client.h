#pragma once
// Synchronous HTTP(S) calls to outside services.
//
// Each call names its time-outs. TLS always verifies the server's certificate and host name
// against the system's trusted CAs plus the PEM file of the deployment setting TLS_CA_FILE.
// Redirects are followed only within the same scheme, host and port. A request that carries
// credentials goes over https, or over plain http only to this machine or to a host named in the
// setting PLAIN_HTTP_HOSTS. Every exchange is logged under "tarvo.net" without credentials.

#include "core/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace platform::net {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpTimeouts {
    int connectMs;  // to open the connection (TLS handshake included)
    int readMs;     // without any data for this long the call ends

    // The whole call, redirects included, ends at this deadline however its data come.
    qint64 wholeMs() const { return qint64{connectMs} + readMs; }
};

struct BasicCredentials {
    QString user;
    QString password;
};

struct HttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    HttpHeaders headers;  // sent in this order
    QByteArray body;
    std::optional<BasicCredentials> basic;  // sent with the first request, no challenge round
    QString bearerToken;
    bool secretBody = false;            // the body holds a password, login or access value
    QList<QByteArray> secretHeaders;    // further header names whose values are never logged
};

struct TARVO_PLATFORM_EXPORT HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;  // where the answer came from, after same-origin redirects

    // The first value of the header, whatever the case of its name; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

class TARVO_PLATFORM_EXPORT HttpError : public Error {
public:
    enum class Kind {
        Refused,           // not sent: credentials over plain http, or an address that is not http(s)
        Tls,               // certificate or handshake failure
        Timeout,
        ConnectionFailed,  // no connection, or an answer that is not HTTP
        ConnectionClosed,  // the server closed the connection before the whole answer
        ServerError,       // status 500 or above, for callers that count it as a failed send
        AnswerTooLarge,    // the answer passed the setting HTTP_MAX_ANSWER_MB
    };
    HttpError(Kind kind, QString message);
    ~HttpError() override;
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// For callers that treat 500 and above as a failed send: throws HttpError (ServerError) naming
// the status and the address.
TARVO_PLATFORM_EXPORT void throwOnServerError(const HttpResponse& response);

class TARVO_PLATFORM_EXPORT HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Waits on a local event loop that repaints windows but holds user input until the call
    // ends. Returns the answer whatever its status; throws HttpError when there is none. A method
    // other than GET, HEAD, OPTIONS or TRACE is sent once on a connection of its own: a peer that
    // drops it before answering fails the call. The answer body is read as it comes and the call
    // fails past HTTP_MAX_ANSWER_MB (default 16); the call ends at timeouts.wholeMs().
    HttpResponse send(const HttpRequest& request, HttpTimeouts timeouts);

private:
    struct Limits;
    HttpResponse exchange(const HttpRequest& request, const QUrl& url, const QByteArray& method,
                          const QByteArray& body, HttpTimeouts timeouts, const Limits& limits);

    std::unique_ptr<QNetworkAccessManager> manager_;
};

// The address without user information, as messages and logs show it.
TARVO_PLATFORM_EXPORT QString displayAddress(const QUrl& url);

}  // namespace platform::net
