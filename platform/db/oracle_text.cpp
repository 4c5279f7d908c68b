// Oracle's character functions: characters counted as Oracle counts them, LIKE, case, padding, trimming.
#include "db/oracle_support.h"

namespace platform::db::oracle::detail {

// ---------------------------------------------------------------------------------------------
// Characters: Oracle counts characters, not UTF-16 units.

std::u32string chars(const QString& text) {
    // toUcs4() joins each surrogate pair into one element and turns an unpaired surrogate into
    // U+FFFD. Lengths and positions taken from the result therefore count characters: a text of
    // one emoji has size 1, though QString::size() gives 2.
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString fromChars(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Both loops narrow the same range [from, to), so a text made up only of set characters ends with
// from == to and gives an empty text. For "xxabx" with the set "x", from stops at 2 and to at 4,
// which leaves "ab".
QString trimmed(const QString& text, const std::u32string& set, bool leading, bool trailing) {
    const std::u32string s = chars(text);
    size_t from = 0, to = s.size();
    if (leading)
        while (from < to && set.find(s[from]) != std::u32string::npos)
            ++from;
    if (trailing)
        while (to > from && set.find(s[to - 1]) != std::u32string::npos)
            --to;
    return fromChars(s.substr(from, to - from));
}

Value pad(const QVariantList& args, bool left) {
    checkCount(args, 2, 3);
    if (anyNull(args))
        return {};
    const qint64 length = integerArg(args[1]);
    if (length < 1)
        return {};
    const std::u32string s = chars(toText(args[0]));
    const std::u32string filler = args.size() > 2 ? chars(toText(args[2])) : std::u32string(U" ");
    // The cap of 16,777,216 characters bounds the memory a huge length argument can claim.
    const auto target = static_cast<size_t>(std::min<qint64>(length, 1 << 24));
    // A text already long enough is cut at its right end for both directions: LPAD('abcdef', 3)
    // gives 'abc'.
    if (s.size() >= target)
        return textResult(fromChars(s.substr(0, target)));
    std::u32string padding;
    // Whole fillers are added until the gap is covered, then the surplus is cut off. LPAD('7', 4,
    // 'ab') has a gap of 3, so 'abab' is built, cut to 'aba', and the result is 'aba7'.
    while (padding.size() < target - s.size())
        padding += filler;
    padding.resize(target - s.size());
    return textResult(fromChars(left ? padding + s : s + padding));
}

}  // namespace platform::db::oracle::detail

namespace platform::db::oracle {

using namespace detail;

namespace {

// The characters of a text one at a time: next() gives the one at `at` and moves past it, or a value
// above U+10FFFF on a broken sequence.
constexpr char32_t kBroken = 0x110000;

// Reads an unpaired surrogate as U+FFFD, just as chars() does for the pattern, so the two sides
// compare alike and next() never returns kBroken here.
struct Utf16Text {
    const QString& s;
    size_t size() const { return size_t(s.size()); }
    char32_t next(size_t& at) const {
        const char16_t c = s[qsizetype(at++)].unicode();
        if (QChar::isHighSurrogate(c) && at < size() && QChar::isLowSurrogate(s[qsizetype(at)].unicode()))
            return QChar::surrogateToUcs4(c, s[qsizetype(at++)].unicode());
        return QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : char32_t(c);
    }
};

struct Utf8Text {
    std::string_view s;
    size_t size() const { return s.size(); }
    char32_t next(size_t& at) const {
        const auto b = static_cast<unsigned char>(s[at++]);
        if (b < 0x80)
            return b;
        const int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        // Checked before the loop, so the reads of the following bytes stay inside the text.
        if (more < 0 || at + size_t(more) > s.size())
            return kBroken;
        // The mask keeps the value bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes, each of which then adds six bits. For C3 A9, c starts as 3 and becomes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t c = b & (0x3F >> more);
        for (int k = 0; k < more; ++k) {
            const auto t = static_cast<unsigned char>(s[at++]);
            if ((t & 0xC0) != 0x80)
                return kBroken;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the number of following bytes. E0 80 80 decodes to 0, which is
        // below 0x800, so it is refused as overlong.
        if (c < kLeast[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return kBroken;
        return c;
    }
};

}  // namespace

// Turns the pattern into tokens once, so that one object can be matched against many texts, and
// notes whether the pattern is simple enough for matchesUtf8() to compare bytes without decoding.
LikePattern::LikePattern(const QString& pattern, QChar escape) {
    const std::u32string p = chars(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        // The escape is tested before the wildcards, so it loses its wildcard meaning if it is '%'
        // or '_' itself. With the escape '!', 'a!%' becomes the two literals 'a' and '%'.
        if (!escape.isNull() && c == escape.unicode()) {
            if (i + 1 >= p.size() || (p[i + 1] != U'%' && p[i + 1] != U'_' && p[i + 1] != c))
                fail("ORA-01424: missing or illegal character following the escape character");
            tokens_.push_back({Token::Char, p[++i]});
        } else if (c == U'%') {
            // A run of '%' matches the same texts as a single one, so it is kept as one token.
            // This also lets 'a%%b' count as having one '%' below.
            if (tokens_.empty() || tokens_.back().kind != Token::Many)
                tokens_.push_back({Token::Many, 0});
        } else if (c == U'_') {
            tokens_.push_back({Token::One, 0});
        } else {
            tokens_.push_back({Token::Char, c});
        }
    }
    size_t many = 0, chars = 0;
    bool replacement = false;
    for (const Token& t : tokens_) {
        many += t.kind == Token::Many;
        chars += t.kind == Token::Char;
        replacement = replacement || (t.kind == Token::Char && t.c == QChar::ReplacementCharacter);
    }
    // True for literals with at most one '%'. A '_' needs characters to be decoded, and a literal
    // U+FFFD, which chars() also gives for an unpaired surrogate, is left to match() as well.
    literalEnds_ = many <= 1 && chars + many == tokens_.size() && !replacement;
    if (literalEnds_) {
        anyMiddle_ = many == 1;
        std::u32string before, after;
        bool seen = false;
        for (const Token& t : tokens_)
            if (t.kind == Token::Many)
                seen = true;
            else
                (seen ? after : before) += t.c;
        // toStdString() gives UTF-8, the encoding matchesUtf8() receives. 'ab%c' is split into the
        // prefix 'ab' and the suffix 'c'; without a '%' the whole text is in prefix_.
        prefix_ = fromChars(before).toStdString();
        suffix_ = fromChars(after).toStdString();
    }
}

// Greedy, going back to the last '%' on a mismatch.
template <class Text>
std::optional<bool> LikePattern::match(const Text& text) const {
    // starToken and starText remember the last '%' and where the text after it was last tried. For
    // '%ab' on 'aab', the second 'a' fails against 'b', so matching restarts at 'a' with the text
    // moved on to index 1, and succeeds. Earlier '%' tokens need no retry, since the later one can
    // absorb whatever they leave.
    size_t si = 0, ti = 0, starToken = 0, starText = 0;
    bool star = false;
    while (si < text.size()) {
        size_t after = si;
        const char32_t c = text.next(after);
        // No answer is given for undecodable text. A mismatch found earlier returns false first,
        // so broken bytes after that point go unnoticed.
        if (c == kBroken)
            return std::nullopt;
        if (ti < tokens_.size() && (tokens_[ti].kind == Token::One || (tokens_[ti].kind == Token::Char && tokens_[ti].c == c))) {
            si = after;
            ++ti;
        } else if (ti < tokens_.size() && tokens_[ti].kind == Token::Many) {
            star = true;
            starToken = ti++;
            starText = si;
        } else if (star) {
            ti = starToken + 1;
            // Moves on by a whole character, so a retry never starts in the middle of a multi-byte
            // sequence.
            text.next(starText);
            si = starText;
        } else {
            return false;
        }
    }
    // A '%' left over at the end of the text matches nothing, so 'a%' accepts 'a'. Any other token
    // left over means the text was too short.
    while (ti < tokens_.size() && tokens_[ti].kind == Token::Many)
        ++ti;
    return ti == tokens_.size();
}

// The result can be dereferenced without a test because Utf16Text never yields kBroken, the one
// case in which match() returns no value.
bool LikePattern::matches(const QString& text) const { return *match(Utf16Text{text}); }

std::optional<bool> LikePattern::matchesUtf8(std::string_view text) const {
    // This path does not decode, so it answers true or false even for a text with broken UTF-8;
    // only match() can return no value.
    if (literalEnds_) {
        if (!anyMiddle_)
            return text == prefix_;
        // The length test keeps prefix and suffix from sharing bytes: 'ab%ba' must not match
        // 'aba', which has 3 bytes where 4 are needed.
        return text.size() >= prefix_.size() + suffix_.size() && text.starts_with(prefix_) && text.ends_with(suffix_);
    }
    return match(Utf8Text{text});
}

bool like(const QString& text, const QString& pattern, QChar escape) { return LikePattern(pattern, escape).matches(text); }

Value upper(const QVariantList& args) {
    checkCount(args, 1, 1);
    return textResult(toText(args[0]).toUpper());
}

Value lower(const QVariantList& args) {
    checkCount(args, 1, 1);
    return textResult(toText(args[0]).toLower());
}

Value initcap(const QVariantList& args) {
    checkCount(args, 1, 1);
    // Lowering everything first means that only word starts need changing afterwards. Digits
    // belong to a word and other characters end it, so "o'neil 2ND" becomes "O'Neil 2nd".
    QString text = toText(args[0]).toLower();
    bool wordStart = true;
    for (QChar& c : text) {
        if (c.isLetterOrNumber()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return textResult(text);
}

Value substr(const QVariantList& args) {
    checkCount(args, 2, 3);
    if (anyNull(args))
        return {};
    const std::u32string s = chars(toText(args[0]));
    const auto size = static_cast<qint64>(s.size());
    qint64 pos = integerArg(args[1]);
    const qint64 length = args.size() > 2 ? integerArg(args[2]) : size;
    if (length < 1)
        return {};
    // Positions 0 and 1 both mean the first character, and negative ones count from the end: for
    // 'abcdef', -2 gives start 4 and so 'ef'. A start outside the text on either side gives Null.
    const qint64 start = pos == 0 ? 0 : (pos > 0 ? pos - 1 : size + pos);
    if (start < 0 || start >= size)
        return {};
    // The length is clipped to what remains: for 'abcdef' from position 5 with length 10, start is
    // 4 and min(10, 2) gives 'ef'.
    return textResult(fromChars(s.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(length, size - start)))));
}

Value instr(const QVariantList& args) {
    checkCount(args, 2, 4);
    if (anyNull(args))
        return {};
    const std::u32string s = chars(toText(args[0]));
    const std::u32string sub = chars(toText(args[1]));
    const qint64 pos = args.size() > 2 ? integerArg(args[2]) : 1;
    const qint64 occurrence = args.size() > 3 ? integerArg(args[3]) : 1;
    if (occurrence < 1)
        outOfRange(QString::number(occurrence));
    if (pos == 0)
        return qint64(0);
    const auto size = static_cast<qint64>(s.size());
    qint64 found = 0;
    if (pos > 0) {
        size_t from = static_cast<size_t>(pos - 1);
        while (from <= s.size()) {
            const size_t at = s.find(sub, from);
            if (at == std::u32string::npos)
                return qint64(0);
            if (++found == occurrence)
                return static_cast<qint64>(at) + 1;
            // Stepping by one character instead of the length of the match lets occurrences
            // overlap: INSTR('aaa', 'aa', 1, 2) gives 2.
            from = at + 1;
        }
        return qint64(0);
    }
    // A negative position counts from the end and searches backwards.
    qint64 from = size + pos;
    while (from >= 0) {
        const size_t at = s.rfind(sub, static_cast<size_t>(from));
        if (at == std::u32string::npos)
            return qint64(0);
        if (++found == occurrence)
            return static_cast<qint64>(at) + 1;
        from = static_cast<qint64>(at) - 1;
    }
    return qint64(0);
}

Value length(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    return static_cast<qint64>(chars(toText(args[0])).size());
}

Value lpad(const QVariantList& args) { return pad(args, true); }

Value rpad(const QVariantList& args) { return pad(args, false); }

Value trim(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    // Counted in characters, so a single character stored as a surrogate pair is accepted.
    if (set.size() != 1)
        fail("ORA-30001: trim set should have only one character");
    const QString mode = args.size() > 2 ? toText(args[2]).toUpper() : QStringLiteral("BOTH");
    if (mode != QLatin1String("BOTH") && mode != QLatin1String("LEADING") && mode != QLatin1String("TRAILING"))
        fail("ORA-00907: missing right parenthesis");
    // Each end is trimmed unless the mode names the other one, so BOTH, which is also the default,
    // trims the two.
    return textResult(trimmed(toText(args[0]), set, mode != QLatin1String("TRAILING"),
                              mode != QLatin1String("LEADING")));
}

Value ltrim(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    return textResult(trimmed(toText(args[0]), set, true, false));
}

Value rtrim(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    return textResult(trimmed(toText(args[0]), set, false, true));
}

Value replace(const QVariantList& args) {
    checkCount(args, 2, 3);
    if (isNull(args[0]))
        return {};
    QString text = toText(args[0]);
    if (isNull(args[1]))
        return textResult(text);
    // Without a third argument the replacement is empty, so each match is deleted.
    const QString to = args.size() > 2 ? toText(args[2]) : QString();
    return textResult(text.replace(toText(args[1]), to));
}

Value translate(const QVariantList& args) {
    checkCount(args, 3, 3);
    if (anyNull(args))
        return {};
    const std::u32string from = chars(toText(args[1])), to = chars(toText(args[2]));
    std::map<char32_t, std::optional<char32_t>> map;
    // try_emplace() keeps the first mapping when a character is repeated in from: with 'aab' and
    // 'xyz', 'a' becomes 'x' and 'b' becomes 'z'. Characters beyond the end of to are mapped to no
    // value and dropped below, so 'cab' with 'ab' and 'x' gives 'cx'.
    for (size_t i = 0; i < from.size(); ++i)
        map.try_emplace(from[i], i < to.size() ? std::optional<char32_t>(to[i]) : std::nullopt);
    std::u32string out;
    for (const char32_t c : chars(toText(args[0]))) {
        const auto it = map.find(c);
        if (it == map.end())
            out += c;
        else if (it->second)
            out += *it->second;
    }
    return textResult(fromChars(out));
}

Value chr(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const qint64 code = integerArg(args[0]);
    // The surrogate range is refused because its codes are not characters by themselves.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        outOfRange(QString::number(code));
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

Value ascii(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    // Gives the whole code point, which can exceed 65535: U+1F600 gives 128512.
    return static_cast<qint64>(chars(toText(args[0])).front());
}

}  // namespace platform::db::oracle
