/*
 * Unpacks a workbook's XML parts with the unzip program and walks them with a stream reader, so a
 * test can compare what was written. The shared strings are loaded before a sheet's cells, because
 * a cell of type "s" carries a position in that list. Empty or broken XML ends a loop early, and
 * the caller gets what was read up to there.
 */
#pragma once
// Reads an xlsx file back in tests (through the unzip program).

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace testsupport {

inline QByteArray unzipEntry(const QString& zip, const QString& entry) {
    QProcess unzip;
    // With -p the entry's bytes go to standard output without file names around them, so the
    // output is the XML itself.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

struct XlsxCell {
    QString type;    // "s" shared string, "n" number (also dates)
    QString value;   // the string itself for "s"
    int style = 0;
};

// The cells of one sheet (1-based), by reference ("A1").
inline QMap<QString, XlsxCell> readSheet(const QString& path, int sheet) {
    QStringList strings;
    QXmlStreamReader ss(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            strings << ss.readElementText();
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader xml(unzipEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    QString ref;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            // A cell without a "t" attribute is a number, and a missing "s" gives style 0. It is
            // stored at once, so a cell without a value still appears in the map.
            cells[ref] = {xml.attributes().hasAttribute(QStringLiteral("t"))
                              ? xml.attributes().value(QStringLiteral("t")).toString()
                              : QStringLiteral("n"),
                          {},
                          xml.attributes().value(QStringLiteral("s")).toInt()};
        } else if (xml.name() == u"v") {
            XlsxCell& c = cells[ref];
            c.value = xml.readElementText();
            // Positions count from 0: with the strings "a" and "b", a value of 1 becomes "b". A
            // position past the end gives an empty string.
            if (c.type == QLatin1String("s"))
                c.value = strings.value(c.value.toInt());
        }
    }
    return cells;
}

// The names of the workbook's sheets, in order.
inline QStringList sheetNames(const QString& path) {
    QStringList names;
    QXmlStreamReader xml(unzipEntry(path, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            names << xml.attributes().value(QStringLiteral("name")).toString();
    return names;
}

}  // namespace testsupport
