/*
 * Writes and reads bracketed lists of key="value" pairs: one function joins the pairs, the other
 * searches for a key and cuts out the text up to the next quote.
 */
#include "platform/soap/attribute_text.h"

#include <QStringList>

namespace platform::soap {

QString attributeText(const AttributePairs& pairs) {
    if (pairs.isEmpty())
        return {};
    QStringList parts;
    for (const auto& [key, value] : pairs)
        parts << key + QStringLiteral("=\"") + value + u'"';
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString attributeValue(const QString& text, const QString& key) {
    // Values hold no double quote, so the pairs split on quotes.
    const QString marker = key + QStringLiteral("=\"");
    qsizetype at = 0;
    while ((at = text.indexOf(marker, at)) >= 0) {
        // Only a key after a bracket or space counts, so a search for Name passes over
        // ItemName="x".
        const bool startsPair = at > 0 && (text[at - 1] == u'[' || text[at - 1] == u' ');
        const qsizetype begin = at + marker.size();
        if (startsPair) {
            const qsizetype end = text.indexOf(u'"', begin);
            return end < 0 ? QString() : text.mid(begin, end - begin);
        }
        at = begin;
    }
    return {};
}

}  // namespace platform::soap
