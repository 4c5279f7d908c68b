// tarvo-fake-peer: an outside service for tests and automation. It listens on 127.0.0.1 (HTTP, or
// HTTPS with --tls), answers from a script, records every request as one JSON line as it arrives,
// and runs until terminated.
//
//   tarvo-fake-peer --script FILE --record FILE --port-file FILE [--tls CERT KEY]

#include "peer_request.h"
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

// The body goes last and unchanged, so the head's length is the total less the body's length; the
// slow sending in next() relies on that.
QByteArray responseBytes(const Answer& a, bool closeAfter) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonPhrase(a.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : a.headers) {
        // A length or transfer coding given by the script goes out as written, even when it
        // disagrees with the body; the computed length is added only when the script gives
        // neither.
        hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0
            || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
        out += name + ": " + value + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    if (closeAfter)
        out += "Connection: close\r\n";
    return out + "\r\n" + a.body;
}

// Serves the connections, keeping the state of each on its socket: "buffer" holds bytes not yet
// taken by a request, "busy" says an answer is under way. next() takes one request off the buffer
// and starts its answer on a timer; answered() clears "busy" and calls next() again, so requests
// sent ahead are answered in order. The record file is held by reference and must outlive this
// object.
class Peer : public QObject {
public:
    Peer(Script script, QFile& record) : script_(std::move(script)), record_(record) {}

    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { next(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no new signal is due for
        // them, so the first look is made by hand.
        next(socket);
    }

private:
    // Handles the complete requests waiting on the connection, one at a time.
    void next(QTcpSocket* socket) {
        // While an answer is under way new bytes stay in the socket; answered() comes back here
        // and reads them.
        if (socket->property("busy").toBool())
            return;
        const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const ReadRequest read = readRequest(buffer);
        switch (read.state) {
        case ReadRequest::State::Incomplete:
            return;
        case ReadRequest::State::Malformed:
            record(malformedRecordLine(read.problem, buffer));
            refuse(socket, 400);
            return;
        case ReadRequest::State::Chunked:
            refuse(socket, 411);
            return;
        case ReadRequest::State::Complete:
            break;
        }
        // What follows the request stays in the buffer: it may be the start, or the whole, of the
        // next one.
        socket->setProperty("buffer", buffer.mid(read.consumed));
        record(recordLine(read.request));

        // The answer is picked on arrival, before its delay, so the route moves on to its next
        // answer even if the client leaves during the wait.
        const Answer answer = script_.answer(read.request);
        socket->setProperty("busy", true);
        // The socket deletes itself after disconnecting, which can happen before the timer fires;
        // the guarded pointer is then null.
        QPointer<QTcpSocket> guard(socket);
        const bool closeAfter = read.closeAfter;
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer, closeAfter] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            // The delay applies here too: with delayMs 3000 and close set, the connection drops
            // after three seconds without a byte sent.
            if (answer.close) {
                guard->disconnectFromHost();
                return;
            }
            const QByteArray bytes = responseBytes(answer, closeAfter);
            if (answer.dribbleMs > 0) {
                // The head goes out in one piece and only the body is spread out. An empty body
                // makes head equal to the total size, so dribble() finishes at once.
                const qsizetype head = bytes.size() - answer.body.size();
                guard->write(bytes.left(head));
                dribble(guard, bytes, head, answer.dribbleMs, closeAfter);
                return;
            }
            guard->write(bytes);
            answered(guard, closeAfter);
        });
    }

    // Writes `bytes` from `from` on, one byte every `everyMs`.
    void dribble(QPointer<QTcpSocket> socket, QByteArray bytes, qsizetype from, int everyMs, bool closeAfter) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (from == bytes.size()) {
            answered(socket, closeAfter);
            return;
        }
        // The first byte goes out without a wait. A body of 3 bytes with 100 ms between them is
        // written at 0, 100 and 200 ms, and the request counts as answered at 300 ms.
        socket->write(bytes.mid(from, 1));
        QTimer::singleShot(everyMs, this, [this, socket, bytes, from, everyMs, closeAfter] {
            dribble(socket, bytes, from + 1, everyMs, closeAfter);
        });
    }

    void answered(QTcpSocket* socket, bool closeAfter) {
        if (closeAfter) {
            // Bytes still waiting to be written are sent before the connection closes.
            socket->disconnectFromHost();
            return;
        }
        // Clear the mark before calling next(), which would otherwise return at once and leave
        // waiting requests unanswered.
        socket->setProperty("busy", false);
        next(socket);
    }

    void refuse(QTcpSocket* socket, int status) {
        Answer refusal;
        refusal.status = status;
        socket->write(responseBytes(refusal, true));
        // "busy" is not cleared again on this path: where the next request would start is unknown,
        // so the rest of the buffer must not be read as one.
        socket->setProperty("busy", true);
        socket->disconnectFromHost();
    }

    void record(const QByteArray& line) {
        record_.write(line);
        // The process runs until it is terminated, so a line left in the file's buffer would be
        // invisible to a test reading the record meanwhile.
        record_.flush();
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
        // An option counts only if its values follow it. A "--script" at the very end therefore
        // falls through to the unknown argument error, as does "--tls" with a single value.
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
    // Truncating drops the lines of an earlier run, so the record covers this process alone.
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
        // Unreadable PEM data gives null objects, not an exception. The key is read as RSA, so a
        // key of another kind ends here as well, at the start and not at a client's first
        // handshake.
        if (config.localCertificate().isNull() || config.privateKey().isNull())
            throw std::runtime_error("cannot read the certificate or its key");
        auto tls = std::make_unique<QSslServer>();
        tls->setSslConfiguration(config);
        server = std::move(tls);
    }
    // With QSslServer this signal comes after the TLS handshake, unlike newConnection. The loop
    // empties the queue in case several connections wait.
    QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, &peer, [&] {
        while (QTcpSocket* socket = server->nextPendingConnection())
            peer.serve(socket);
    });
    // Port 0 lets the system pick a free port, so several peers can run side by side.
    if (!server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen: " + server->errorString().toStdString());

    // Written after listen() has succeeded, and put in place by commit() in one step: whoever
    // waits for the file finds a complete port number that already accepts connections.
    QSaveFile port(portFile);
    if (!port.open(QIODevice::WriteOnly) || port.write(QByteArray::number(server->serverPort()) + '\n') < 0
        || !port.commit())
        throw std::runtime_error("cannot write " + portFile.toStdString());
    // The event loop runs inside this function, so the record file, the peer and the server stay
    // alive while requests are served.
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
