#pragma once
// tarvo-host run as a process of its own, as a person or a script runs it.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace testsupport {

struct HostRun {
    int code;
    QString out;
    QString err;
};

inline HostRun runHost(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TARVO_HOST_BIN), args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("tarvo-host did not finish: %1").arg(p.errorString())};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A temporary folder holding "demo.db"; its runs of the host work on that database.
class HostFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString path(const char* name) const { return path(QString::fromUtf8(name)); }

    HostRun run(const QStringList& args) const { return runHost(QStringList{QStringLiteral("--db"), path("demo.db")} + args); }
    // The demo as made on its reference day, so its dates are those the tests compare.
    HostRun initDemo() const {
        return run({QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 08:00:00"), QStringLiteral("--init-demo")});
    }

    std::optional<QString> read(const QString& name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(f.readAll());
    }
    std::optional<QString> read(const char* name) const { return read(QString::fromUtf8(name)); }

    // Writes `text` as UTF-8; false when the file cannot be written.
    bool write(const char* name, const QString& text) const {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return f.write(text.toUtf8()) >= 0;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace testsupport
