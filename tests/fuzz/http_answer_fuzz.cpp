// The HTTP client on any answer: a server in this process reads each request and writes the
// input back as the whole answer, then closes the connection. Odd inputs also ask for a POST.
// The answer limit is 1 MB, so that compressed answers can pass it.

#include "net/http_client.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray answer;

QTcpServer* startServer() {
    auto* server = new QTcpServer;
    QObject::connect(server, &QTcpServer::newConnection, server, [server] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(answer);
                socket->disconnectFromHost();
            });
        }
    });
    if (!server->listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen");
    return server;
}

QTcpServer* server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Kept to the end of the process, as the server is.
    new QCoreApplication(*argc, *argv);
    qputenv("TARVO_HTTP_MAX_ANSWER_MB", "1");
    server = startServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::net::HttpClient client;
    answer = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::net::HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/recurso").arg(server->serverPort()));
    if (size % 2) {
        request.method = "POST";
        request.headers = {{"Content-Type", "application/json"}};
        request.body = R"({"pedido": 1})";
    }
    try {
        const platform::net::HttpResponse response = client.send(request, {2000, 2000});
        (void)response.header("Content-Type");
    } catch (const platform::net::HttpError&) {
        // no answer
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
