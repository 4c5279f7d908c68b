/*
 * Tests names before they are put into SQL text, where a bind cannot stand for a table or column,
 * and quotes names on request.
 */
#include "db/identifiers.h"

namespace platform::db {

bool isIdentifier(const QString& name) {
    // isLetter also accepts accented letters, so the first character is held to ASCII as well.
    if (name.isEmpty() || name.size() > 128 || !name[0].isLetter() || name[0].unicode() > 127)
        return false;
    for (QChar c : name) {
        const bool ascii = c.unicode() < 128;
        if (!ascii || !(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'))
            return false;
    }
    return true;
}

bool isQualifiedIdentifier(const QString& name) {
    // Empty parts are kept by split, so "A..B" and "A." fail in isIdentifier.
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() > 3)
        return false;
    for (const QString& p : parts)
        if (!isIdentifier(p))
            return false;
    return true;
}

const QString& requireIdentifier(const QString& name, IdentifierForm form) {
    if (!(form == IdentifierForm::Plain ? isIdentifier(name) : isQualifiedIdentifier(name)))
        throw Error(QStringLiteral("Identificador inválido: %1").arg(name));
    return name;
}

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    // The name a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace platform::db
