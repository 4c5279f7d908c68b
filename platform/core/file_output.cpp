/*
 * Joins the lines into one UTF-8 buffer before the file is opened; a failed open, a short write
 * and a failed flush all end in the same exception, with the file's own reason.
 */
#include "core/file_output.h"

#include <QFile>

namespace platform {

Error fileWriteError(const QString& path, const QString& reason) {
    return Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason));
}

void writeTextLines(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + '\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush())
        throw fileWriteError(path, file.errorString());
}

}  // namespace platform
