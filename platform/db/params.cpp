/*
 * Keeps bind values in a list that is searched from the start by normalized name, so " :dept",
 * "Dept" and "DEPT" reach the same entry. set() overwrites a found entry in place and appends
 * otherwise, so names() follows the order in which names were first set.
 */
#include "db/params.h"

namespace platform::db {

namespace {
// Plain upper-case ASCII names, as the bridge and most callers give them, need no copy.
bool isNormalized(QStringView name) {
    if (name.isEmpty() || name.front() == u':')
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Blanks and control characters are refused anywhere in the name, though normalized() then
        // strips them only at the ends.
        if (u > 0x7f || (u >= u'a' && u <= u'z') || u <= u' ')
            return false;
    }
    return true;
}

QString normalized(const QString& name) {
    if (isNormalized(name))
        return name;
    // Trimming comes first so that a colon after leading blanks is still found. Just one colon is
    // removed.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return n.toUpper();
}
}  // namespace

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values)
        set(name, value);
}

int Params::indexOf(const QString& name) const {
    const QString key = normalized(name);
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key)
            return i;
    return -1;
}

void Params::set(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    if (i >= 0)
        entries_[i].second = value;
    else
        entries_.append({normalized(name), value});
}

bool Params::contains(const QString& name) const { return indexOf(name) >= 0; }

QVariant Params::value(const QString& name) const {
    const int i = indexOf(name);
    return i >= 0 ? entries_[i].second : QVariant();
}

QStringList Params::names() const {
    QStringList out;
    for (const auto& e : entries_)
        out.append(e.first);
    return out;
}

}  // namespace platform::db
