#pragma once
// Writes an xlsx workbook (libxlsxwriter). The file at the target path is replaced only when the
// whole workbook was written: it is built in a temporary file beside it and renamed at save().

#include "core/error.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct lxw_worksheet;
struct lxw_format;

namespace platform::office {

class WorkbookWriter;

// The file an xlsx export writes for `path`: a name ending in ".xls" (any letter case) gets ".xlsx",
// since the content is xlsx; any other name stays as it is.
TARVO_PLATFORM_EXPORT QString xlsxPathFor(const QString& path);

struct TARVO_PLATFORM_EXPORT CellFormat {
    bool bold = false;
    QString numberFormat{};   // Excel's own codes: "#,##0.00", "dd/mm/yyyy"
};

// A sheet of a workbook; rows and columns count from 0. Failures throw platform::Error.
class TARVO_PLATFORM_EXPORT Sheet {
public:
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    void writeText(int row, int column, const QString& text, const CellFormat& format = {});
    void writeNumber(int row, int column, double value, const CellFormat& format = {});
    void writeInteger(int row, int column, qint64 value, const CellFormat& format = {});
    // A date-time cell in local time; without a number format: "dd/mm/yyyy" when the time is
    // midnight, otherwise "dd/mm/yyyy hh:mm:ss". An invalid value writes an empty cell.
    void writeDateTime(int row, int column, const QDateTime& value, const CellFormat& format = {});
    void writeBlank(int row, int column, const CellFormat& format = {});
    // By the value's type: integers, floating numbers, dates and date-times, null as empty,
    // anything else as text.
    void write(int row, int column, const QVariant& value, const CellFormat& format = {});
    // Bold texts from `column` on.
    void writeHeader(int row, const QStringList& titles, int column = 0);
    // Width in characters of the default font. A column given no width is widened at save() to
    // its widest cell, so no number or date shows as "###".
    void setColumnWidth(int column, double width);

private:
    friend class WorkbookWriter;
    Sheet(WorkbookWriter& book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}
    void check(int error, int row, int column) const;
    lxw_format* formatOf(const CellFormat& format) const;
    void noteWidth(int column, qsizetype characters);
    void fitColumns();

    WorkbookWriter& book_;
    lxw_worksheet* sheet_;
    QHash<int, qsizetype> contentWidths_;  // widest cell text per column, in characters
    QSet<int> setWidths_;                   // columns given a width
};

class TARVO_PLATFORM_EXPORT WorkbookWriter {
public:
    // Starts a workbook that save() will place at `path`. Throws when no file can be made beside it.
    explicit WorkbookWriter(const QString& path);
    // Without save(), nothing is left on disk.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Sheet names: at most 31 characters, none of []:*?/\ , unique regardless of letter case.
    Sheet& addSheet(const QString& name);
    void save();

    const QString& path() const { return path_; }

private:
    friend class Sheet;
    struct Impl;
    [[noreturn]] void fail(const QString& reason) const;

    QString path_;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform::office
