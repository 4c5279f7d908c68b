/*
 * Builds an xlsx workbook through libxlsxwriter and moves it to its target in one final step. The
 * writer owns the library's workbook, the sheets and a cache of cell formats that the sheets
 * share. Each sheet passes its cells to the library and remembers the widest content of each
 * column, which save() turns into column widths before the workbook is closed. Closing frees the
 * library's objects, so sheets can't be added or written after save(), and a null workbook pointer
 * marks that state.
 */
#include "office/workbook_writer.h"

#include "core/file_output.h"
#include "core/value_kind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <xlsxwriter.h>

namespace platform::office {

// Only an "x" is appended, so the letter case of the name stays: "report.xls" gives "report.xlsx"
// and "REPORT.XLS" gives "REPORT.XLSx".
QString xlsxPathFor(const QString& path) {
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return path + QLatin1Char('x');
    return path;
}

// Holds what must be cleaned up. A non-null book still has to be freed here, and a non-empty
// tempPath names a temporary file that still has to be deleted.
struct WorkbookWriter::Impl {
    lxw_workbook* book = nullptr;
    QString tempPath;
    std::vector<std::unique_ptr<Sheet>> sheets;
    QHash<QString, lxw_format*> formats;   // "bold|number format"

    // Also runs when the WorkbookWriter constructor throws, because d_ is already built by then.
    // That is how a failed start cleans up after itself.
    ~Impl() {
        if (book)
            lxw_workbook_free(book);
        if (!tempPath.isEmpty())
            QFile::remove(tempPath);
    }
};

namespace {

// Gives the user a Portuguese reason for the listed errors; other codes fall back to the library's
// own text.
QString reasonOf(int error) {
    switch (error) {
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("célula fora dos limites da planilha");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("texto com mais de 32.767 caracteres");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        return QStringLiteral("nome de planilha com mais de 31 caracteres");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
        return QStringLiteral("nome de planilha com caractere inválido");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return QStringLiteral("nome de planilha começa ou termina com apóstrofo");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("nome de planilha repetido");
    default:
        return QString::fromUtf8(lxw_strerror(lxw_error(error)));
    }
}

// Column letters have no zero digit, hence the c - 1 in both steps. Row 0, column 27: c = 28 gives
// "B", then c = 1 gives "A", so the name is "AB1".
QString cellName(int row, int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

}  // namespace

// ---- WorkbookWriter

WorkbookWriter::WorkbookWriter(const QString& path) : path_(path), d_(std::make_unique<Impl>()) {
    const QFileInfo target(path);
    if (!target.dir().exists())
        fail(QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(target.absolutePath())));
    // Reserve a name beside the target (a rename across file systems would not be atomic), then
    // let the library create the file with the usual permissions.
    {
        QTemporaryFile reserve(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        if (!reserve.open())
            fail(reserve.errorString());
        reserve.setAutoRemove(false);
        // Once the name is stored here, Impl deletes the file on any later failure.
        d_->tempPath = reserve.fileName();
    }
    QFile::remove(d_->tempPath);
    d_->book = workbook_new(QFile::encodeName(d_->tempPath).constData());
    if (!d_->book)
        fail(QStringLiteral("memória insuficiente"));
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
WorkbookWriter::~WorkbookWriter() = default;

// Names the target path in the error, not the temporary file, which means nothing to the user.
void WorkbookWriter::fail(const QString& reason) const {
    throw fileWriteError(QDir::toNativeSeparators(path_), reason);
}

Sheet& WorkbookWriter::addSheet(const QString& name) {
    if (!d_->book)
        fail(QStringLiteral("a planilha já foi gravada"));
    const QByteArray utf8 = name.toUtf8();
    // Checked first for the sake of the message: workbook_add_worksheet returns only null on
    // failure, without a reason.
    const lxw_error check = workbook_validate_sheet_name(d_->book, utf8.constData());
    if (check != LXW_NO_ERROR)
        fail(reasonOf(check) + QStringLiteral(" (%1)").arg(name));
    lxw_worksheet* sheet = workbook_add_worksheet(d_->book, utf8.constData());
    if (!sheet)
        fail(QStringLiteral("não foi possível criar a planilha %1").arg(name));
    // The vector holds pointers, so a Sheet reference given out earlier stays valid when more
    // sheets are added. It lives as long as the writer.
    d_->sheets.push_back(std::unique_ptr<Sheet>(new Sheet(*this, sheet)));
    return *d_->sheets.back();
}

void WorkbookWriter::save() {
    if (!d_->book)
        fail(QStringLiteral("a planilha já foi gravada"));
    if (d_->sheets.empty())
        addSheet(QString());
    // Must come before the close, which writes the sheets to the file and frees them.
    for (const auto& sheet : d_->sheets)
        sheet->fitColumns();
    lxw_workbook* book = d_->book;
    // Cleared before the close so that Impl's destructor can't free the workbook a second time,
    // even if the close fails.
    d_->book = nullptr;   // workbook_close frees it, whatever the outcome
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        fail(reasonOf(closed));
    if (std::rename(QFile::encodeName(d_->tempPath).constData(), QFile::encodeName(path_).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name no longer exists after the rename, so the destructor has nothing to
    // delete. On the failures above the name stays set and the file is removed.
    d_->tempPath.clear();
}

// ---- Sheet

namespace {

// Returns null for a plain cell, which the library takes as its default format. Other formats are
// made once per workbook and shared by its sheets; the workbook owns them.
lxw_format* formatFor(QHash<QString, lxw_format*>& cache, lxw_workbook* book, const CellFormat& f) {
    if (!f.bold && f.numberFormat.isEmpty())
        return nullptr;
    // Bold with "0.00" gives the key "b|0.00", the same number format without bold "|0.00".
    const QString key = (f.bold ? QStringLiteral("b|") : QStringLiteral("|")) + f.numberFormat;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    lxw_format* format = workbook_add_format(book);
    if (f.bold)
        format_set_bold(format);
    if (!f.numberFormat.isEmpty())
        format_set_num_format(format, f.numberFormat.toUtf8().constData());
    cache.insert(key, format);
    return format;
}

// Excel's default column width, in characters.
constexpr double kDefaultWidth = 8.43;

// The characters a number shows with an Excel number format ("#,##0.00"), or in general form.
qsizetype numberWidth(double value, const QString& numberFormat) {
    // Counts the zeros right after the point: "#,##0.00" has two. For 1234567.891 the text is then
    // "1234567.89", 10 characters.
    const qsizetype point = numberFormat.indexOf(QLatin1Char('.'));
    qsizetype decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < numberFormat.size() && numberFormat[point + 1 + decimals] == QLatin1Char('0'))
            ++decimals;
    const QString text = numberFormat.isEmpty() ? QString::number(value, 'g', 15) : QString::number(value, 'f', int(decimals));
    qsizetype width = text.size();
    if (numberFormat.contains(QLatin1Char(','))) {
        // Adds one character per thousands separator, leaving a minus sign out of the digit count.
        // 1234567.89 has 7 digits before the point, so (7 - 0 - 1) / 3 = 2 separators and a width
        // of 12, as in "1,234,567.89".
        const qsizetype digits = text.indexOf(QLatin1Char('.')) >= 0 ? text.indexOf(QLatin1Char('.')) : text.size();
        width += (digits - (value < 0 ? 1 : 0) - 1) / 3;
    }
    return width + (numberFormat.contains(QLatin1Char('%')) ? 1 : 0);
}

}  // namespace

void Sheet::check(int error, int row, int column) const {
    if (error != LXW_NO_ERROR)
        book_.fail(QStringLiteral("célula %1: %2").arg(cellName(row, column), reasonOf(error)));
}

// The write methods call this while building the arguments of the library call. After save() it
// throws before the library can touch sheet_, which points to freed memory by then.
lxw_format* Sheet::formatOf(const CellFormat& format) const {
    if (!book_.d_->book)
        book_.fail(QStringLiteral("a planilha já foi gravada"));
    return formatFor(book_.d_->formats, book_.d_->book, format);
}

void Sheet::noteWidth(int column, qsizetype characters) {
    // A column seen for the first time starts at 0.
    qsizetype& widest = contentWidths_[column];
    widest = std::max(widest, characters);
}

void Sheet::fitColumns() {
    for (auto it = contentWidths_.cbegin(); it != contentWidths_.cend(); ++it) {
        // Two characters of padding, capped at 255, Excel's widest column. A widest cell of 10
        // characters gives 12; one of 5 gives 7, below the default, so the column is left alone.
        const double width = std::min(double(it.value()) + 2, 255.0);
        if (!setWidths_.contains(it.key()) && width > kDefaultWidth)
            check(worksheet_set_column(sheet_, lxw_col_t(it.key()), lxw_col_t(it.key()), width, nullptr), 0, it.key());
    }
}

void Sheet::writeText(int row, int column, const QString& text, const CellFormat& format) {
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                 formatOf(format)),
          row, column);
    // Line breaks split the text, and only the longest line counts: "ab\nabcd" needs 4 characters,
    // not 7.
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        longest = std::max(longest, line.size());
    noteWidth(column, longest);
}

void Sheet::writeNumber(int row, int column, double value, const CellFormat& format) {
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, formatOf(format)),
          row, column);
    noteWidth(column, numberWidth(value, format.numberFormat));
}

// Excel cells store numbers as doubles, so integers are exact up to 2^53 (9007199254740992);
// larger ones may be rounded.
void Sheet::writeInteger(int row, int column, qint64 value, const CellFormat& format) {
    writeNumber(row, column, double(value), format);
}

void Sheet::writeDateTime(int row, int column, const QDateTime& value, const CellFormat& format) {
    if (!value.isValid()) {
        writeBlank(row, column, format);
        return;
    }
    const QDate date = value.date();
    const QTime time = value.time();
    // A date cell is a serial number to Excel and shows as a date only through its number format,
    // so a missing one is filled in on this copy.
    CellFormat f = format;
    if (f.numberFormat.isEmpty())
        f.numberFormat = time == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss");
    // Milliseconds become a fraction of the seconds: 30 s and 250 ms give 30.25.
    lxw_datetime dt{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                    time.second() + time.msec() / 1000.0};
    check(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, formatOf(f)),
          row, column);
    noteWidth(column, f.numberFormat.size());  // date codes show as wide as they are written
}

// Notes no width, so blank cells never widen a column.
void Sheet::writeBlank(int row, int column, const CellFormat& format) {
    // Without a format a blank cell is simply not written; the position is still checked.
    check(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), formatOf(format)), row, column);
}

void Sheet::write(int row, int column, const QVariant& value, const CellFormat& format) {
    if (!value.isValid() || value.isNull()) {
        writeBlank(row, column, format);
        return;
    }
    switch (valueKind(value)) {
    case ValueKind::Integer:
        writeInteger(row, column, value.toLongLong(), format);
        break;
    case ValueKind::Float:
        writeNumber(row, column, value.toDouble(), format);
        break;
    case ValueKind::DateTime:
        writeDateTime(row, column, value.toDateTime(), format);
        break;
    case ValueKind::Date:
        // Midnight makes writeDateTime choose the format without a time. An invalid date makes an
        // invalid date-time, which ends as a blank cell.
        writeDateTime(row, column, QDateTime(value.toDate(), QTime(0, 0)), format);
        break;
    default:
        writeText(row, column, value.toString(), format);
        break;
    }
}

void Sheet::writeHeader(int row, const QStringList& titles, int column) {
    const CellFormat bold{.bold = true};
    for (int i = 0; i < titles.size(); ++i)
        writeText(row, column + i, titles[i], bold);
}

void Sheet::setColumnWidth(int column, double width) {
    // Called only for its check that the workbook is still open; the null format it returns is not
    // needed.
    formatOf({});
    check(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr), 0, column);
    // Recorded only after the library accepted the width; from then on fitColumns() leaves this
    // column alone.
    setWidths_.insert(column);
}

}  // namespace platform::office
