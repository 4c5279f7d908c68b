/*
 * Looks a name up in the environment first and, when no variable of that name exists, in the
 * settings file, which is read anew at such a lookup.
 */
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace platform {

namespace {

QString settingsFile() {
    const QString path = qEnvironmentVariable("TARVO_SETTINGS");
    if (!path.isEmpty())
        return path;
    if (!QCoreApplication::instance())
        return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvo.ini"));
}

}  // namespace

QString deploymentSetting(const QString& name) {
    const QString key = name.trimmed().toUpper();
    const QByteArray env = QByteArray("TARVO_") + key.toUtf8();
    // A variable set to an empty text still counts as set, and hides the file's value.
    if (qEnvironmentVariableIsSet(env.constData()))
        return qEnvironmentVariable(env.constData());
    QFile file(settingsFile());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first matching line wins, and only its first '=' splits it: NAME=a=b gives a=b.
        if (eq > 0 && line.left(eq).trimmed().toUpper() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

}  // namespace platform
