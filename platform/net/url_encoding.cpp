/*
 * Turns text into UTF-8 bytes, percent-encodes them one at a time and builds queries, form bodies
 * and path segments from the result. One helper does all the encoding; its callers differ only in
 * the punctuation they leave plain.
 */
#include "net/url_encoding.h"

namespace platform::net {

namespace {

QByteArray percentEncoded(const QString& value, const QByteArray& keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : value.toUtf8()) {
        // As a plain char, a byte such as 0xC3 may be negative and would index outside kHex. "é"
        // has the bytes C3 A9 and gives "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || keep.contains(ch);
        if (plain) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(kHex[c >> 4]);
            out.append(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

QByteArray formEncoded(const NameValuePairs& pairs) {
    QByteArray out;
    for (const auto& [name, value] : pairs) {
        if (!out.isEmpty())
            out.append('&');
        out.append(percentEncoded(name, "-._~/"));
        out.append('=');
        out.append(percentEncoded(value, "-._~/"));
    }
    return out;
}

QUrl withQuery(const QUrl& url, const NameValuePairs& pairs) {
    QUrl out = url;
    out.setQuery(QString::fromLatin1(formEncoded(pairs)), QUrl::StrictMode);
    return out;
}

QString pathSegment(const QString& value) {
    return QString::fromLatin1(percentEncoded(value, "-._~"));
}

}  // namespace platform::net
