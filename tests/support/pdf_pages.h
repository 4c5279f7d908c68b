#pragma once
// Counts the pages of a PDF file in tests.

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// The page objects of the file; -1 when it cannot be read.
inline int pdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

}  // namespace testsupport
