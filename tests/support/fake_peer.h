#pragma once
// tarvo-fake-peer run for one test: started on a script (the text of a JSON script, for example one
// read from tests/peers/<peer>/), its port read from the port file, its record read back, stopped
// when the object goes.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace testsupport {

// A file of the test CA made at build time ("ca.pem", "server.pem", "rogue-server.key" ...).
inline QString testCaFile(const QString& name) {
    return QDir(QStringLiteral(TEST_CA_DIR)).filePath(name);
}

// The value of a header in one record line; empty when the request did not carry it.
inline QString recordedHeader(const QJsonObject& record, const QString& name) {
    for (const QJsonValue& h : record.value(u"headers").toArray()) {
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    }
    return {};
}

class FakePeer {
public:
    // `tlsName` names a certificate and key pair of the test CA folder ("server", "other-name",
    // "rogue-server"); empty for plain HTTP.
    explicit FakePeer(const QByteArray& script, const QString& tlsName = {}) : tls_(!tlsName.isEmpty()) {
        QFile f(dir_.filePath(QStringLiteral("script.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size()) {
            error_ = QStringLiteral("cannot write the script");
            return;
        }
        f.close();
        QStringList args{QStringLiteral("--script"), f.fileName(), QStringLiteral("--record"), recordFile(),
                         QStringLiteral("--port-file"), dir_.filePath(QStringLiteral("port"))};
        if (tls_)
            args << QStringLiteral("--tls") << testCaFile(tlsName + QStringLiteral(".pem"))
                 << testCaFile(tlsName + QStringLiteral(".key"));
        process_.start(QStringLiteral(TARVO_FAKE_PEER_BIN), args);
        QElapsedTimer waited;
        waited.start();
        QFile portFile(dir_.filePath(QStringLiteral("port")));
        while (waited.elapsed() < 10000) {
            if (portFile.open(QIODevice::ReadOnly)) {
                port_ = portFile.readAll().trimmed().toInt();
                return;
            }
            if (process_.state() == QProcess::NotRunning || process_.waitForFinished(20)) {
                error_ = QString::fromUtf8(process_.readAllStandardError()) + process_.errorString();
                return;
            }
        }
        error_ = QStringLiteral("no port file after 10 s");
    }

    ~FakePeer() { stop(); }
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    // Empty when the peer is listening.
    const QString& error() const { return error_; }
    int port() const { return port_; }

    // "http(s)://127.0.0.1:PORT" + pathAndQuery.
    QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(port_)
                        .arg(pathAndQuery));
    }

    // The requests recorded so far, in order of arrival.
    QList<QJsonObject> records() const {
        QList<QJsonObject> out;
        QFile f(recordFile());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QString recordFile() const { return dir_.filePath(QStringLiteral("record.jsonl")); }

    QTemporaryDir dir_;
    QProcess process_;
    bool tls_;
    int port_ = 0;
    QString error_;
};

}  // namespace testsupport
