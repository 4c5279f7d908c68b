/*
 * Gives GoogleTest quoted text for Qt strings, with non-ASCII bytes of a QByteArray as \xNN.
 */
#pragma once
// Readable QString and QByteArray in GoogleTest failure messages.

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QByteArray& data, std::ostream* os) {
    *os << '"';
    for (const char c : data) {
        // With a signed char, 0xE7 would be negative and its shifted value would index hex out of
        // range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            *os << c;
        } else {
            static const char hex[] = "0123456789ABCDEF";
            *os << "\\x" << hex[byte >> 4] << hex[byte & 0xF];
        }
    }
    *os << '"';
}
