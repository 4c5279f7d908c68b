/*
 * Exercises a view that narrows a data source to the rows sharing one key. index() reads the
 * source's key column in one pass and has to come before setKey(), which picks the rows to show;
 * view rows count from 0 and are translated to source rows. Rows with the same key must stand
 * together in the source. The last test feeds a sub-report this way with the rows of the current
 * master row.
 */
#include "report/data_source.h"
#include "report/report.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Counts the values read and records the rows it is moved to.
class RecordingSource : public MemoryDataSource {
public:
    using MemoryDataSource::MemoryDataSource;
    QVariant value(int row, const QString& field) const override {
        ++reads;
        return MemoryDataSource::value(row, field);
    }
    // Notes the row without passing the move on to the base class.
    void setCurrentRow(int row) override { moves << row; }

    // Mutable because value() is const.
    mutable int reads = 0;
    QList<int> moves;
};

QStringList produtos(const DataSource& data) {
    QStringList out;
    for (int row = 0; row < data.rowCount(); ++row)
        out << data.value(row, "PRODUTO").toString();
    return out;
}

TEST(KeyRangeDataSource, ShowsTheRowsOfOneKeyIndexedInOnePass) {
    RecordingSource itens({"NOTA", "PRODUTO"},
                          {{10, "A"}, {10, "B"}, {11, "C"}, {QVariant(), "N"}, {20, "D"}, {20, "E"}});
    // The source calls the field NOTA; names match whatever their case.
    KeyRangeDataSource daNota(itens, "nota");
    daNota.setKey(10);
    EXPECT_EQ(daNota.rowCount(), 0) << "nothing before the first index";

    daNota.index();
    EXPECT_EQ(itens.reads, 6) << "one read of each row's key";
    const struct {
        QVariant key;
        QStringList rows;
    } cases[] = {
        {10, {"A", "B"}},
        {QStringLiteral("11"), {"C"}},   // keys compare by their text
        {20.0, {"D", "E"}},
        {QVariant(), {"N"}},
        {QStringLiteral(""), {}},
        {99, {}},
    };
    for (const auto& c : cases) {
        daNota.setKey(c.key);
        EXPECT_EQ(produtos(daNota), c.rows) << c.key.toString().toStdString();
    }

    // Outside its rows the view shows nothing, but an unknown field still fails.
    daNota.setKey(11);
    // Key 11 has a single row, so row 1 lies just past its end.
    EXPECT_FALSE(daNota.value(1, "PRODUTO").isValid());
    EXPECT_THROW(daNota.value(0, "PRECO"), platform::Error);
    daNota.setKey(20);
    daNota.setCurrentRow(1);
    daNota.setCurrentRow(2);
    // Key 20 covers source rows 4 and 5, so view row 1 becomes 5; view row 2 is outside and is not
    // passed on.
    EXPECT_EQ(itens.moves, QList<int>({5}));

    // New rows in the source: a new index, and no rows until a key is chosen.
    itens.clear();
    itens.append({10, "F"});
    daNota.index();
    EXPECT_EQ(daNota.rowCount(), 0);
    daNota.setKey(10);
    EXPECT_EQ(produtos(daNota), QStringList({"F"}));
}

TEST(KeyRangeDataSource, RefusesAKeyWhoseRowsAreApart) {
    MemoryDataSource itens({"NOTA", "PRODUTO"}, {{1, "A"}, {2, "B"}, {1, "C"}});
    KeyRangeDataSource daNota(itens, "NOTA");
    try {
        // Key 1 comes back after key 2, so no single range can hold its rows.
        daNota.index();
        ADD_FAILURE() << "indexed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Os registros não estão agrupados por NOTA."));
    }
    daNota.setKey(2);
    // A failed index leaves no ranges, not even for key 2, whose one row was in order.
    EXPECT_EQ(daNota.rowCount(), 0);
}

TEST(KeyRangeDataSource, GivesEachMasterRowItsDetailRows) {
    MemoryDataSource notas({"NOTA"}, {{1}, {2}, {3}});
    MemoryDataSource itens({"NOTA", "PRODUTO", "QTD"}, {{1, "A", 1}, {1, "B", 2}, {3, "C", 5}});
    KeyRangeDataSource daNota(itens, "NOTA");
    Report r;
    r.data = &notas;
    // One pass serves the whole report; after it the detail event just switches the key, before
    // the sub-report reads its rows.
    r.beforePrint = [&](const PrintContext&) { daNota.index(); };
    r.detail.height = 10;
    r.detail.beforePrint = [&](const PrintContext& ctx) { daNota.setKey(ctx.value("NOTA")); };
    r.detail.field({0, 0, 20, 5}, "NOTA");
    SubReport& sub = r.detail.subReport({10, 5, 100, 5}, &daNota);
    sub.detail.height = 4;
    sub.detail.field({0, 0, 30, 4}, "PRODUTO");
    sub.summary.height = 5;
    sub.summary.calc({40, 0, 30, 5}, Calc::Sum, "QTD", "#,0");
    // Key 2 has no detail rows, yet the sub-report's summary still prints, with a sum of 0.
    EXPECT_EQ(r.layout().pages.value(0).texts(), QStringList({"1", "A", "B", "3", "2", "0", "3", "C", "5"}));
}

}  // namespace
