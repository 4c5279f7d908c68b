/*
 * Converts between QString and Windows-1252 bytes through one 32-entry table, and builds or splits
 * line-based data on top of that. The table is indexed by byte minus 0x80 for decoding and
 * searched for encoding, so both directions stay in step.
 */
#include "text/windows1252.h"

#include <array>

namespace platform::text {
namespace {

// 0x80..0x9F; the unassigned bytes keep their C1 code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// The byte for `c`, or -1 when the code page lacks it.
int toByte(char16_t c) {
    // These ranges have equal byte and code point; the rest must be looked up, so U+20AC at index
    // 0 gives 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

QByteArray toWindows1252(const QString& text, QChar replacement) {
    int fallback = toByte(replacement.unicode());
    if (fallback < 0)
        fallback = '?';
    QByteArray out;
    out.reserve(text.size());
    // A character outside the BMP is two QChars and so becomes two replacement bytes.
    for (const QChar c : text) {
        const int byte = toByte(c.unicode());
        out += static_cast<char>(byte < 0 ? fallback : byte);
    }
    return out;
}

QString fromWindows1252(const QByteArray& data) {
    QString out;
    out.reserve(data.size());
    for (const char b : data) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // table index.
        const auto byte = static_cast<unsigned char>(b);
        out += QChar(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte});
    }
    return out;
}

QByteArray toCrLfLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += toWindows1252(line) + "\r\n";
    return out;
}

QStringList splitLines(const QByteArray& data) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Breaks are sought in the raw bytes before decoding, as CR and LF are single bytes here.
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines.append(fromWindows1252(data.mid(start, i - start)));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < data.size())
        lines.append(fromWindows1252(data.mid(start)));
    return lines;
}

}  // namespace platform::text
