#pragma once
// How values are held in the database file: dates as ISO-8601 text "yyyy-MM-dd HH:mm:ss", numbers
// as integers or doubles, text as UTF-8, blobs as bytes, and Oracle's rule that '' is NULL.

#include "core/error.h"

#include <QDateTime>
#include <QVariant>
#include <optional>
#include <utility>

namespace platform::db {

inline constexpr const char* kStorageDateFormat = "yyyy-MM-dd HH:mm:ss";

TARVO_PLATFORM_EXPORT QString toStorageDate(const QDateTime& value);
TARVO_PLATFORM_EXPORT QString toStorageDate(const QDate& value);
// The wall-clock date and time of a text in exactly the storage form, or nothing; no time zone is
// consulted.
TARVO_PLATFORM_EXPORT std::optional<std::pair<QDate, QTime>> storageDateParts(QStringView text);
// A text in exactly the storage form as a local date and time, or nothing.
TARVO_PLATFORM_EXPORT std::optional<QDateTime> parseStorageDate(const QString& text);
TARVO_PLATFORM_EXPORT bool isStorageDate(const QVariant& value);

// A value as the database receives it: dates to storage text, '' to NULL, booleans to 1/0.
TARVO_PLATFORM_EXPORT QVariant toStorage(const QVariant& value);

}  // namespace platform::db
