#pragma once
// Files the platform writes for a person or a script to read.

#include "core/error.h"

#include <QString>
#include <QStringList>

namespace platform {

// "Não foi possível gravar o arquivo <path>: <reason>"
TARVO_PLATFORM_EXPORT Error fileWriteError(const QString& path, const QString& reason);

// Writes each line followed by LF, in UTF-8, over the file `path`. Throws fileWriteError.
TARVO_PLATFORM_EXPORT void writeTextLines(const QString& path, const QStringList& lines);

}  // namespace platform
