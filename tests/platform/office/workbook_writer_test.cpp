/*
 * Writes workbooks to a temporary folder and then opens the saved package again, to check the
 * cells, styles and column widths that reached the file. Rows and columns are given from zero when
 * writing, while the cells read back are looked up by references such as "A1". A book is filled,
 * saved and destroyed before its file is read. The failure cases check that an error names the
 * target path and leaves neither a damaged nor a stray file behind.
 */
#include "support/xlsx_reader.h"

#include "office/workbook_writer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::office::CellFormat;
using platform::office::WorkbookWriter;

namespace {

using testsupport::readSheet;
using testsupport::unzipEntry;

class WorkbookWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without the tool
        // reports skipped tests instead of failed ones.
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            GTEST_SKIP() << "unzip is needed to read the workbook back";
    }
    // Each test gets a new folder, removed with the fixture, so files of the same name do not
    // meet.
    QTemporaryDir dir;
};

TEST_F(WorkbookWriterTest, WritesTypedCellsOnNamedSheets) {
    const QString path = dir.filePath("export.xlsx");
    {
        WorkbookWriter book(path);
        auto& sheet = book.addSheet(QString::fromUtf8("Relatório"));
        sheet.writeHeader(0, {"Código", "Nome", "Peso", "Data", "Obs"});
        sheet.setColumnWidth(1, 30);
        sheet.write(1, 0, qlonglong(42));
        sheet.write(1, 1, QString::fromUtf8("Ação"));
        sheet.write(1, 2, 1234.5);
        sheet.write(1, 3, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        // A null value writes no cell at all, not an empty one; the check on E2 below relies on
        // this.
        sheet.write(1, 4, QVariant());
        sheet.writeDateTime(2, 3, QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        sheet.writeNumber(2, 2, 0.5, CellFormat{.numberFormat = "#,##0.00"});
        // A sheet without cells must still be listed in the workbook.
        book.addSheet("Vazia");
        book.save();
    }
    const QString workbook = QString::fromUtf8(unzipEntry(path, "xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(QString::fromUtf8("name=\"Relatório\""))) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("name=\"Vazia\""));

    const auto cells = readSheet(path, 1);
    // Column types: "s" is text and "n" a number. Dates are numbers too, counted in days, with the
    // time as a fraction: noon adds 0.5.
    const struct { const char* ref; const char* type; const char* value; } expected[] = {
        {"A1", "s", "Código"}, {"B1", "s", "Nome"}, {"E1", "s", "Obs"},
        {"A2", "n", "42"}, {"B2", "s", "Ação"}, {"C2", "n", "1234.5"},
        {"D2", "n", "45356"},       // 05/03/2024 as Excel's serial day
        {"D3", "n", "45356.5"},
        {"C3", "n", "0.5"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(cells.contains(e.ref)) << e.ref;
        EXPECT_EQ(cells[e.ref].type, e.type) << e.ref;
        EXPECT_EQ(cells[e.ref].value, QString::fromUtf8(e.value)) << e.ref;
    }
    EXPECT_FALSE(cells.contains("E2"));

    // Header cells share a bold style; the date cells carry the date formats.
    const QString styles = QString::fromUtf8(unzipEntry(path, "xl/styles.xml"));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("formatCode=\"dd/mm/yyyy\""));
    EXPECT_TRUE(styles.contains("formatCode=\"dd/mm/yyyy hh:mm:ss\""));
    // Style 0 is the default. Headers must differ from it and share one style, plain text must
    // keep it, and a date without a time must not look like one with a time.
    EXPECT_NE(cells["A1"].style, 0);
    EXPECT_EQ(cells["A1"].style, cells["E1"].style);
    EXPECT_EQ(cells["B2"].style, 0);
    EXPECT_NE(cells["D2"].style, cells["D3"].style);
    // The stored width is the one asked for plus 0.7109375, which is the cell padding of 5 pixels
    // at 7 pixels a character, cut to steps of 1/256.
    EXPECT_TRUE(QString::fromUtf8(unzipEntry(path, "xl/worksheets/sheet1.xml")).contains("width=\"30.7109375\""));
}

TEST_F(WorkbookWriterTest, ColumnsWidenToTheirWidestCell) {
    const QString path = dir.filePath("larguras.xlsx");
    {
        WorkbookWriter book(path);
        auto& sheet = book.addSheet("Larguras");
        // The header "Fixa" and its 40-character cell are there to tempt the automatic width past
        // the 12 set by hand.
        sheet.writeHeader(0, {"Cod", "Emissão", "Valor", "Nome", "Fixa"});
        sheet.write(1, 0, qlonglong(7));
        sheet.write(1, 1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        sheet.write(2, 1, QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
        sheet.writeNumber(1, 2, 1234567.891, CellFormat{.numberFormat = "#,##0.00"});
        sheet.write(1, 3, QString::fromUtf8("FRIGORÍFICO BOA VISTA LTDA"));
        sheet.write(1, 4, QString(40, QLatin1Char('x')));
        // Set after the cells are written, so a fixed width wins whatever the order of calls.
        sheet.setColumnWidth(4, 12);
        book.save();
    }
    const QString xml = QString::fromUtf8(unzipEntry(path, "xl/worksheets/sheet1.xml"));
    // Column A keeps the default width; B fits "dd/mm/yyyy hh:mm:ss", C "1,234,567.89", D the name;
    // E keeps the width it was given.
    EXPECT_FALSE(xml.contains("min=\"1\" max=\"1\"")) << xml.toStdString();
    // The widths are the longest shown text plus 2 and the padding: 19 + 2 for B, 12 + 2 for C and
    // 26 + 2 for D. Text is counted in characters, so the "Í" in the name counts once although it
    // takes two bytes in UTF-8.
    for (const char* col : {"min=\"2\" max=\"2\" width=\"21.7109375\"", "min=\"3\" max=\"3\" width=\"14.7109375\"",
                            "min=\"4\" max=\"4\" width=\"28.7109375\"", "min=\"5\" max=\"5\" width=\"12.7109375\""})
        EXPECT_TRUE(xml.contains(QLatin1String(col))) << col << "\n" << xml.toStdString();
}

TEST_F(WorkbookWriterTest, FailureLeavesTheOldFileAndNoTemporaryBehind) {
    const QString path = dir.filePath("export.xlsx");
    {
        // The braces close the file before the writer is given the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    try {
        WorkbookWriter book(path);
        auto& sheet = book.addSheet("Dados");
        sheet.writeText(0, 0, "ok");
        // Row index 2000000 is row 2000001 in the sheet's own count, past the 1048576 rows the
        // format allows. The message uses that count: A2000001.
        sheet.writeText(2000000, 0, "fora");
        book.save();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + path +
                                   ": célula A2000001: célula fora dos limites da planilha");
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "antigo");
    // The exception has already destroyed the book, so any clean-up is done. Hidden files are
    // listed too, or a temporary with a leading dot would go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"export.xlsx"}));

    // 32 characters is one more than a sheet name may have. The errors are expected by the time
    // addSheet returns, without a call to save.
    const struct { QString path; QString sheet; QString reason; } failures[] = {
        {dir.filePath("nada/x.xlsx"), "A", "a pasta " + dir.filePath("nada") + " não existe"},
        {dir.filePath("y.xlsx"), "a/b", "nome de planilha com caractere inválido (a/b)"},
        {dir.filePath("y.xlsx"), QString(32, 'x'), "nome de planilha com mais de 31 caracteres (" + QString(32, 'x') + ")"},
    };
    for (const auto& f : failures) {
        try {
            WorkbookWriter book(f.path);
            book.addSheet(f.sheet);
            ADD_FAILURE() << f.sheet.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo " + f.path + ": " + f.reason);
        }
    }
    // Two of the cases aimed at this path, and a book that was refused must not create its file.
    EXPECT_FALSE(QFile::exists(dir.filePath("y.xlsx")));
}

}  // namespace
