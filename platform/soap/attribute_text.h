#pragma once
// The attribute texts that method, parameter and property-name entries carry: one bracketed list
// of key="value" pairs separated by a comma and a space, e.g.
// [Namespace="http://x/", ArrayItemName="string"].

#include <QList>
#include <QPair>
#include <QString>

namespace platform::soap {

using AttributePairs = QList<QPair<QString, QString>>;

// Empty pairs give an empty text.
QString attributeText(const AttributePairs& pairs);
// The value of `key` in `text`; empty when absent.
QString attributeValue(const QString& text, const QString& key);

inline QString namespaceAttribute(const QString& ns) {
    return attributeText({{QStringLiteral("Namespace"), ns}});
}
inline QString arrayItemNameAttribute(const QString& itemName) {
    return attributeText({{QStringLiteral("ArrayItemName"), itemName}});
}

}  // namespace platform::soap
