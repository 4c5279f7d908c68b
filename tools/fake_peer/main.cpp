// tarvo-fake-peer: an outside service for tests and automation. It listens on 127.0.0.1 (HTTP, or
// HTTPS with --tls), answers from a script, records every request as one JSON line as it arrives,
// and runs until terminated.
//
//   tarvo-fake-peer --script FILE --record FILE --port-file FILE [--tls CERT KEY]

#include "peer_script.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace fakepeer;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray responseBytes(const Answer& a, bool closeAfter) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonPhrase(a.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : a.headers) {
        hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        out += name + ": " + value + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    if (closeAfter)
        out += "Connection: close\r\n";
    return out + "\r\n" + a.body;
}

class Peer : public QObject {
public:
    Peer(Script script, QFile& record) : script_(std::move(script)), record_(record) {}

    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { next(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        next(socket);
    }

private:
    // Handles the complete requests waiting on the connection, one at a time.
    void next(QTcpSocket* socket) {
        if (socket->property("busy").toBool())
            return;
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype q = target.indexOf('?');
        request.path = q < 0 ? target : target.left(q);
        request.query = q < 0 ? QByteArray() : target.mid(q + 1);
        qsizetype length = 0;
        bool chunked = false;
        bool closeAfter = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
            else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
                chunked = value.compare("identity", Qt::CaseInsensitive) != 0;
            else if (name.compare("Connection", Qt::CaseInsensitive) == 0)
                closeAfter = value.compare("close", Qt::CaseInsensitive) == 0;
        }
        if (chunked) {
            Answer refusal;
            refusal.status = 411;
            socket->write(responseBytes(refusal, true));
            socket->disconnectFromHost();
            return;
        }
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        socket->setProperty("buffer", buffer.mid(end + 4 + length));

        record_.write(recordLine(request));
        record_.flush();

        const Answer answer = script_.answer(request);
        socket->setProperty("busy", true);
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer, closeAfter] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            if (answer.close) {
                guard->disconnectFromHost();
                return;
            }
            guard->write(responseBytes(answer, closeAfter));
            if (closeAfter) {
                guard->disconnectFromHost();
                return;
            }
            guard->setProperty("busy", false);
            next(guard);
        });
    }

    Script script_;
    QFile& record_;
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

int run(const QStringList& args) {
    QString scriptFile, recordFile, portFile, certFile, keyFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--script" && i + 1 < args.size())
            scriptFile = args[++i];
        else if (a == u"--record" && i + 1 < args.size())
            recordFile = args[++i];
        else if (a == u"--port-file" && i + 1 < args.size())
            portFile = args[++i];
        else if (a == u"--tls" && i + 2 < args.size()) {
            certFile = args[++i];
            keyFile = args[++i];
        } else
            throw std::runtime_error("unknown argument " + a.toStdString());
    }
    if (scriptFile.isEmpty() || recordFile.isEmpty() || portFile.isEmpty())
        throw std::runtime_error("usage: tarvo-fake-peer --script FILE --record FILE --port-file FILE [--tls CERT KEY]");

    QFile record(recordFile);
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + recordFile.toStdString());
    Peer peer(Script::parse(readFile(scriptFile)), record);

    std::unique_ptr<QTcpServer> server;
    if (certFile.isEmpty()) {
        server = std::make_unique<QTcpServer>();
    } else {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificateChain(QSslCertificate::fromData(readFile(certFile), QSsl::Pem));
        config.setPrivateKey(QSslKey(readFile(keyFile), QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
        if (config.localCertificate().isNull() || config.privateKey().isNull())
            throw std::runtime_error("cannot read the certificate or its key");
        auto tls = std::make_unique<QSslServer>();
        tls->setSslConfiguration(config);
        server = std::move(tls);
    }
    QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, &peer, [&] {
        while (QTcpSocket* socket = server->nextPendingConnection())
            peer.serve(socket);
    });
    if (!server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen: " + server->errorString().toStdString());

    QSaveFile port(portFile);
    if (!port.open(QIODevice::WriteOnly) || port.write(QByteArray::number(server->serverPort()) + '\n') < 0
        || !port.commit())
        throw std::runtime_error("cannot write " + portFile.toStdString());
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo-fake-peer: %s\n", e.what());
        return 2;
    }
}
