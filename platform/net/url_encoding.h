#pragma once
// Values put into addresses and form bodies, encoded so that no value can end its field or add
// another one.

#include "core/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace platform::net {

using NameValuePairs = QList<std::pair<QString, QString>>;

// "name=value&name=value" in the order given, for a query string or an
// application/x-www-form-urlencoded body: every byte of the UTF-8 text percent-encoded except
// letters, digits and "-._~/".
TARVO_PLATFORM_EXPORT QByteArray formEncoded(const NameValuePairs& pairs);

// `url` with its query replaced by the encoded pairs.
TARVO_PLATFORM_EXPORT QUrl withQuery(const QUrl& url, const NameValuePairs& pairs);

// A value as one path segment: everything but letters, digits and "-._~" percent-encoded, so a
// "/" in the value becomes "%2F". Every address built from data puts its values through here.
TARVO_PLATFORM_EXPORT QString pathSegment(const QString& value);

}  // namespace platform::net
