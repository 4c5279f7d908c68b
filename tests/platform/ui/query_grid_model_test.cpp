/*
 * Tests the table model that shows a database query or an in-memory table, along with the helpers
 * that tie it to a view. Rows of the model are rows of the query, while columns leave out hidden
 * fields and may begin with a check mark that has no field. Settings go by field name and outlive
 * a new statement; after the query is read again or closed, reload() brings the model up to date.
 * Edits pass through setData into the query's edit state and reach the database when the query
 * posts.
 */
#include "platform/text/printers.h"
#include "db/query.h"
#include "db/session.h"
#include "ui/query_grid_model.h"
#include "ui/date_edit.h"
#include "ui/handler_guard.h"
#include "core/error.h"

#include <QCoreApplication>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <gtest/gtest.h>

using platform::db::Query;
using platform::db::Session;
using platform::ui::ColumnFit;
using platform::ui::QueryGridModel;
using platform::ui::RowStyle;

namespace {

// Session, query and model are declared in this order because each later one points to an earlier
// one, and destruction runs backwards. The database lives in memory and is built anew for each
// test, so edits in one test cannot affect the next.
struct QueryGrid : ::testing::Test {
    Session db{QStringLiteral(":memory:")};
    Query query{&db};
    QueryGridModel model;

    void SetUp() override {
        // The three rows differ on purpose: ALTERADO has a time, then midnight, then Null, and
        // PRECO has a fraction, a whole number and Null. ATIVO is 0 for the second row alone.
        db.runScript(QStringLiteral(R"(
            CREATE TABLE TARVO_VEN.PRODUTO (CODIGO NUMBER(6), NOME VARCHAR2(40), PRECO NUMBER(12,2),
                                            ALTERADO DATE, ATIVO NUMBER(1));
            INSERT INTO TARVO_VEN.PRODUTO VALUES (1, 'Picanha', 1234.5, TIMESTAMP '2024-03-05 08:00:00', 1);
            INSERT INTO TARVO_VEN.PRODUTO VALUES (2, 'Alcatra', 45, DATE '2024-03-01', 0);
            INSERT INTO TARVO_VEN.PRODUTO VALUES (3, 'Costela', NULL, NULL, 1);
        )"));
    }

    // May be called again in one test with another statement. setQuery then makes the model take
    // the new fields, even though it is handed the same query object.
    void open(const QString& sql) {
        query.SQL().setText(sql);
        query.Open();
        model.setQuery(&query);
    }

    // Finds the column by name, as its position shifts when fields are hidden or a check column is
    // added.
    QString cell(int row, const QString& field, int role = Qt::DisplayRole) const {
        return model.data(model.index(row, model.columnOf(field)), role).toString();
    }

    QStringList headers() const {
        QStringList h;
        for (int c = 0; c < model.columnCount(); ++c)
            h << model.headerData(c, Qt::Horizontal).toString();
        return h;
    }
};

TEST_F(QueryGrid, ShowsFormattedCellsAndHidesRowid) {
    open(QStringLiteral("SELECT ROWID, CODIGO, NOME, PRECO, ALTERADO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    EXPECT_EQ(model.shownFields(), QStringList({"CODIGO", "NOME", "PRECO", "ALTERADO"}));
    // ROWID is field 0 of the query but is not shown, so the first visible column maps to field 1.
    EXPECT_EQ(model.fieldIndex(0), 1);
    EXPECT_TRUE(model.isHidden(QStringLiteral("rowid")));

    // These are the texts without a display format: a decimal comma, no grouping, no time at
    // midnight, and nothing at all for Null.
    const struct {
        int row;
        const char* field;
        const char* text;
    } cases[] = {
        {0, "CODIGO", "1"},
        {0, "PRECO", "1234,5"},
        {1, "PRECO", "45"},
        {2, "PRECO", ""},
        {0, "ALTERADO", "05/03/2024 08:00:00"},
        {1, "ALTERADO", "01/03/2024"},
        {2, "ALTERADO", ""},
        {1, "NOME", "Alcatra"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.row, c.field), QString::fromUtf8(c.text)) << c.field << " row " << c.row;

    model.setDisplayFormat(QStringLiteral("preco"), QStringLiteral("#,0.00"));
    model.setDisplayFormat(QStringLiteral("ALTERADO"), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cell(0, "PRECO"), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(0, "ALTERADO"), QStringLiteral("05/03/2024"));
    // The edit role still gives the bare number; the display format changes the shown text alone.
    EXPECT_EQ(model.data(model.index(0, model.columnOf("PRECO")), Qt::EditRole), QVariant(1234.5));
    EXPECT_TRUE(model.data(model.index(0, model.columnOf("PRECO")), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    model.setCaption(QStringLiteral("NOME"), QStringLiteral("Produto"));
    model.setHidden(QStringLiteral("alterado"));
    EXPECT_EQ(headers(), QStringList({"CODIGO", "Produto", "PRECO"}));
    // Settings are by name: they hold for the next statement too.
    open(QStringLiteral("SELECT NOME, ALTERADO, PRECO FROM TARVO_VEN.PRODUTO"));
    EXPECT_EQ(headers(), QStringList({"Produto", "PRECO"}));
    EXPECT_EQ(cell(0, "PRECO"), QStringLiteral("1.234,50"));
}

TEST_F(QueryGrid, HideAllButKeepsTheNamedFieldsInOneReset) {
    open(QStringLiteral("SELECT ROWID, CODIGO, NOME, PRECO, ALTERADO, ATIVO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    model.setHidden(QStringLiteral("PRECO"));
    // Created after setHidden so that it counts nothing but the reset caused by hideAllBut.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Any letter case; a field hidden before stays hidden even when named.
    model.hideAllBut({QStringLiteral("nome"), QStringLiteral("Codigo"), QStringLiteral("PRECO")});
    EXPECT_EQ(resets.count(), 1);
    // The fields keep the order of the statement, not that of the list, which names NOME first.
    EXPECT_EQ(model.shownFields(), QStringList({"CODIGO", "NOME"}));
    EXPECT_EQ(cell(2, "NOME"), QStringLiteral("Costela"));
    // The fields hidden so stay hidden for the next statement.
    open(QStringLiteral("SELECT ATIVO, NOME FROM TARVO_VEN.PRODUTO"));
    // ATIVO was not named in hideAllBut, so it is still hidden here although this statement
    // selects it first.
    EXPECT_EQ(model.shownFields(), QStringList({"NOME"}));
}

TEST_F(QueryGrid, ClosedQueryGivesAnEmptyGrid) {
    open(QStringLiteral("SELECT CODIGO FROM TARVO_VEN.PRODUTO"));
    ASSERT_EQ(model.rowCount(), 3);
    query.Close();
    // Until reload() the model keeps its shape but reads nothing from the closed query.
    EXPECT_EQ(cell(0, "CODIGO"), QString());
    // Closing the query does not change the model's shape by itself; the rows and columns go away
    // with this call.
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(QueryGrid, MarksLiveInMemoryByQueryRow) {
    // Set before the query opens. The field is named in lower case and matches SEL; its values
    // give the marks their starting state.
    model.setCheckColumn(true, QStringLiteral("sel"));
    open(QStringLiteral("SELECT CASE WHEN CODIGO = 2 THEN 1 ELSE 0 END SEL, CODIGO, NOME "
                        "FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    EXPECT_EQ(model.columnCount(), 3);  // the mark, CODIGO, NOME: SEL became the mark
    EXPECT_EQ(model.fieldIndex(0), -1);
    EXPECT_EQ(model.fieldName(1), QStringLiteral("CODIGO"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    // SEL is 1 for CODIGO 2 alone, which is query row 1 because rows count from 0.
    EXPECT_EQ(model.checkedRows(), QList<int>({1}));

    // A view sorted by name still marks the query row it shows.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(2, Qt::AscendingOrder);  // Alcatra, Costela, Picanha
    ASSERT_EQ(proxy.data(proxy.index(1, 2)).toString(), QStringLiteral("Costela"));
    // View row 1 of the sorted proxy is Costela, which the query holds in row 2. Marks must use
    // the query row, or sorting would move them to other products.
    EXPECT_EQ(QueryGridModel::queryRowOf(proxy.index(1, 2)), 2);
    ASSERT_TRUE(proxy.setData(proxy.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.checkedRows(), QList<int>({1, 2}));
    EXPECT_EQ(proxy.data(proxy.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Rows 1 and 2 were marked out of three, so inverting leaves row 0.
    model.invertChecks();
    EXPECT_EQ(model.checkedRows(), QList<int>({0}));
    model.setAllChecked(true);
    EXPECT_EQ(model.checkedRows(), QList<int>({0, 1, 2}));
    model.setAllChecked(false);
    EXPECT_TRUE(model.checkedRows().isEmpty());
    // NOME and CODIGO have no column editor here, so a write to column 1 is refused.
    EXPECT_FALSE(model.setData(model.index(0, 1), true, Qt::EditRole));

    // The query is untouched; a new read starts from SEL again.
    query.Reopen();
    // The marks made by hand are dropped, and the state comes from SEL once more: row 1.
    model.reload();
    EXPECT_EQ(model.checkedRows(), QList<int>({1}));

    model.setCheckColumn(false);
    // Without the check column SEL is an ordinary field again and returns to its place in the
    // statement.
    EXPECT_EQ(model.shownFields(), QStringList({"SEL", "CODIGO", "NOME"}));
}

TEST_F(QueryGrid, RowsTakeTheirColoursFromTheRule) {
    open(QStringLiteral("SELECT CODIGO, ATIVO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    // With no rule the model gives an invalid variant, which leaves the view its own colours.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    // The rule receives a query row and reads ATIVO from the query. The empty second colour for
    // active rows must come out as no background at all, not as black.
    model.setRowStyleRule([this](int row) {
        return query.value(row, 1).toInt() == 1 ? RowStyle{Qt::black, {}} : RowStyle{Qt::red, Qt::yellow};
    });
    // Both columns are checked, as the style belongs to the row and not to the field that decided
    // it.
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(model.data(model.index(0, column), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_FALSE(model.data(model.index(0, column), Qt::BackgroundRole).isValid());
        EXPECT_EQ(model.data(model.index(1, column), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(model.data(model.index(1, column), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    }
}

TEST_F(QueryGrid, ViewAndQueryCursorFollowEachOther) {
    open(QStringLiteral("SELECT CODIGO, NOME FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    QTableView view;
    view.setModel(&model);
    // Links both directions: moving in the view moves the query, and a new read of the query moves
    // the view.
    platform::ui::followQueryCursor(view, model);

    ASSERT_TRUE(platform::ui::setCurrentQueryRow(view, 2));
    EXPECT_EQ(query.row(), 2);
    EXPECT_EQ(platform::ui::currentQueryRow(view), 2);
    // Rows run from 0 to 2, so 3 does not exist and the call reports failure.
    EXPECT_FALSE(platform::ui::setCurrentQueryRow(view, 3));

    // After a new read the view stands where the query stands: on the first row.
    query.Reopen();
    model.reload();
    EXPECT_EQ(platform::ui::currentQueryRow(view), 0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));

    // Through a proxy the rows still meet.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(1, Qt::DescendingOrder);  // Picanha, Costela, Alcatra
    QTableView sorted;
    sorted.setModel(&proxy);
    platform::ui::followQueryCursor(sorted, model);
    // Query row 1 is Alcatra, which the descending sort shows last. The view therefore stands on
    // its row 2 while the query stands on its row 1.
    ASSERT_TRUE(platform::ui::setCurrentQueryRow(sorted, 1));
    EXPECT_EQ(sorted.currentIndex().row(), 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Alcatra"));
}

TEST_F(QueryGrid, ARefusedPostKeepsTheCursorAndTheViewOnItsRow) {
    open(QStringLiteral("SELECT CODIGO, NOME FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    QTableView view;
    view.setModel(&model);
    platform::ui::followQueryCursor(view, model);
    ASSERT_TRUE(platform::ui::setCurrentQueryRow(view, 0));
    // Leaving an edited row posts it first. Abort thrown here refuses that post, so the move to
    // row 2 cannot take place.
    query.BeforePost = [](Query&) { throw platform::Abort(); };
    query.Edit();
    query.FieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Maminha"));

    platform::ui::setCurrentQueryRow(view, 2);
    // The query stays on row 0 and in Edit, so the typed name is neither saved nor lost.
    EXPECT_EQ(query.row(), 0);
    EXPECT_EQ(query.State(), platform::db::DataSetState::Edit);
    // The view is checked after pending events have run, as it may return to the query's row later
    // than the refused call.
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::ui::currentQueryRow(view), 0);
}

TEST_F(QueryGrid, FitsColumnsToTheViewOrToTheirContents) {
    model.setCheckColumn(true);
    open(QStringLiteral("SELECT CODIGO, NOME FROM TARVO_VEN.PRODUTO"));
    QTableView view;
    view.setModel(&model);
    platform::ui::fitColumns(view, ColumnFit::ToWidth);
    QHeaderView* header = view.horizontalHeader();
    // The mark needs no more room than its box, so it stays narrow and the two fields share the
    // remaining width.
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::ResizeToContents);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Stretch);
    platform::ui::fitColumns(view, ColumnFit::ToContents);
    // Columns fitted to their contents stay Interactive, which lets the user drag them afterwards.
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Interactive);
}

}  // namespace

// A table held in memory shows through the same model: typed values, text cut to the field's size,
// rows shown as they are appended or changed, hidden fields, and empty again after EmptyTable.
TEST(MemoryGrid, ShowsRowsAsTheyAreWritten) {
    using platform::db::FieldType;
    // CLIENTE holds five characters, so the "123456789" appended below is stored as "12345".
    platform::ui::MemoryTable table({{QStringLiteral("PEDIDO"), FieldType::Integer},
                                     {QStringLiteral("CLIENTE"), FieldType::String, 5},
                                     {QStringLiteral("COR"), FieldType::String, 15}});
    QueryGridModel model;
    model.setTable(&table);
    model.setHidden(QStringLiteral("COR"));
    model.setCaption(QStringLiteral("PEDIDO"), QStringLiteral("Pedido"));
    // The rule reads COR although that field is hidden: hiding affects the view's columns, not the
    // table's data.
    model.setRowStyleRule([&table](int row) {
        return RowStyle{table.value(row, QStringLiteral("COR")) == QStringLiteral("Red") ? QColor(Qt::red)
                                                                                         : QColor(Qt::black),
                        {}};
    });
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.shownFields(), QStringList({QStringLiteral("PEDIDO"), QStringLiteral("CLIENTE")}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    table.Append({{QStringLiteral("PEDIDO"), 101}, {QStringLiteral("CLIENTE"), QStringLiteral("123456789")}});
    // Field names match in any letter case, and the text "102" is converted to the field's integer
    // type. Fields that are not named stay empty. The result is the row number used by setValue
    // later.
    const int second = table.Append({{QStringLiteral("pedido"), QStringLiteral("102")}});
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), u"12345");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole), QVariant(qint64(102)));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Pedido");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    table.setValue(second, QStringLiteral("COR"), QStringLiteral("Red"));
    // One write gives one dataChanged even though COR itself has no column; the colour of the
    // whole row depends on it.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // An unknown field name is an error, so a misspelt name cannot pass as a silent no-op.
    EXPECT_THROW(table.setValue(second, QStringLiteral("NADA"), 1), platform::Error);

    table.EmptyTable();
    EXPECT_EQ(model.rowCount(), 0);
}

namespace {

using platform::ui::ColumnEditor;

TEST_F(QueryGrid, EditsInPlaceByColumnKind) {
    open(QStringLiteral("SELECT CODIGO, NOME, PRECO, ATIVO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    // The table and key fields tell the query where an edited row is written back and how it is
    // found there.
    query.setUpdateTable(QStringLiteral("TARVO_VEN.PRODUTO"));
    query.setKeyFields({QStringLiteral("CODIGO")});
    model.setDisplayFormat(QStringLiteral("PRECO"), QStringLiteral("R$###,###,##0.00"));
    model.setColumnEditor(QStringLiteral("NOME"), ColumnEditor::Text);
    model.setColumnEditor(QStringLiteral("PRECO"), ColumnEditor::Number);
    model.setColumnEditor(QStringLiteral("ATIVO"), ColumnEditor::Check);
    model.setColumnEditor(QStringLiteral("CODIGO"), ColumnEditor::List);
    // A list column stores the number and shows the text paired with it, so row 1, whose CODIGO is
    // 2, reads "dois".
    model.setListItems(QStringLiteral("CODIGO"), {{1, QStringLiteral("um")}, {2, QStringLiteral("dois")}});
    const QModelIndex nome = model.index(1, model.columnOf(QStringLiteral("NOME")));
    const QModelIndex preco = model.index(1, model.columnOf(QStringLiteral("PRECO")));
    const QModelIndex ativo = model.index(0, model.columnOf(QStringLiteral("ATIVO")));

    EXPECT_TRUE(model.flags(nome) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(ativo) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell(1, QStringLiteral("CODIGO")), QStringLiteral("dois"));
    // A value without an entry in the list shows as itself, so unexpected data stays visible.
    EXPECT_EQ(cell(2, QStringLiteral("CODIGO")), QStringLiteral("3"));  // not in the list
    EXPECT_EQ(model.data(ativo, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A check column shows its state through the check role; its display text is empty so that no
    // "1" appears beside the box.
    EXPECT_EQ(cell(0, QStringLiteral("ATIVO")), QString());

    ASSERT_TRUE(model.setData(nome, QStringLiteral("Fraldinha")));
    // Writing to a cell first moves the query to that cell's row and then puts it in Edit; the
    // caller does neither.
    EXPECT_EQ(query.row(), 1);
    EXPECT_EQ(query.State(), platform::db::DataSetState::Edit);
    // Typed text is read with a decimal comma and a thousands dot, so the field holds 1234.5 and
    // the mask then shows it as "R$1.234,50".
    ASSERT_TRUE(model.setData(preco, QStringLiteral("1.234,5")));
    EXPECT_EQ(cell(1, QStringLiteral("PRECO")), QStringLiteral("R$1.234,50"));
    ASSERT_TRUE(model.setData(ativo, int(Qt::Unchecked), Qt::CheckStateRole));  // moving posts row 2
    // Read from the database and not from the model, to prove that the edited row was really
    // posted when the cursor left it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME || '/' || PRECO FROM TARVO_VEN.PRODUTO WHERE CODIGO = 2")),
              QVariant(QStringLiteral("Fraldinha/1234.5")));
    // The last edited row has no later move to post it, so it must be posted explicitly.
    query.Post();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ATIVO FROM TARVO_VEN.PRODUTO WHERE CODIGO = 1")).toInt(), 0);

    // Rows the query deletes or inserts show at once.
    query.Delete();
    EXPECT_EQ(model.rowCount(), 2);
    // Append shows the new row before it is posted, and Cancel takes it away again, so the count
    // goes from 2 to 3 and back.
    query.Append();
    EXPECT_EQ(model.rowCount(), 3);
    query.Cancel();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(QueryGrid, ButtonColumnsSignalTheirRow) {
    open(QStringLiteral("SELECT CODIGO, NOME FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    model.setColumnEditor(QStringLiteral("NOME"), ColumnEditor::Button);
    QStringList cliques;
    // The signal carries the query row and the field name; joined, a click on NOME in row 2 gives
    // "NOME2".
    QObject::connect(&model, &QueryGridModel::buttonClicked,
                     [&cliques](int row, const QString& field) { cliques << field + QString::number(row); });
    QTableView view;
    // Puts the model on the view and sets its delegate, selection and column widths, so no
    // separate setModel call is needed.
    platform::ui::setUpEditingGrid(view, model);
    view.resize(300, 200);
    view.show();
    const QModelIndex botao = model.index(2, model.columnOf(QStringLiteral("NOME")));
    // A button cell must not open an editor, since a click has to reach the button.
    EXPECT_FALSE(model.flags(botao) & Qt::ItemIsEditable);
    model.clickButton(2, botao.column());
    EXPECT_EQ(cliques, QStringList{QStringLiteral("NOME2")});
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

TEST_F(QueryGrid, DateColumnsTakeMaskedDatesAndMemoColumnsShowTheWholeText) {
    open(QStringLiteral("SELECT CODIGO, NOME, ALTERADO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    model.setColumnEditor(QStringLiteral("ALTERADO"), ColumnEditor::Date);
    model.setColumnEditor(QStringLiteral("NOME"), ColumnEditor::MemoView);
    QTableView view;
    platform::ui::setUpEditingGrid(view, model);
    platform::ui::ExceptionSink sink;
    QStringList errors;
    // Errors raised while an editor writes its value go to the sink on the view, so the test can
    // collect them instead of facing a dialog.
    sink.install([&errors](const std::exception& e) { errors << platform::ui::messageOf(e); });
    platform::ui::attachExceptionSink(&view, &sink);
    auto* delegate = qobject_cast<platform::ui::QueryGridDelegate*>(view.itemDelegate());
    ASSERT_TRUE(delegate);

    const QModelIndex data = model.index(1, model.columnOf(QStringLiteral("ALTERADO")));
    EXPECT_TRUE(model.flags(data) & Qt::ItemIsEditable);
    // The unique_ptr deletes the editor before the view, and a child deleted first takes itself
    // off its parent. The editors are created directly from the delegate, without a shown view.
    std::unique_ptr<QWidget> editor(delegate->createEditor(view.viewport(), {}, data));
    auto* date = qobject_cast<platform::ui::DateEdit*>(editor.get());
    ASSERT_TRUE(date);
    // The mask lets digits alone be typed and supplies the slashes.
    EXPECT_EQ(date->inputMask(), QStringLiteral("99/99/9999;_"));
    delegate->setEditorData(date, data);
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));

    const struct {
        const char* typed;
        QDate stored;  // null: the field is Null
        const char* error;
    } cases[] = {
        {"15042026", QDate(2026, 4, 15), ""},
        {"31022026", QDate(2026, 4, 15), "'31/02/2026' não é uma data válida."},  // refused: the field keeps its date
        {"", QDate(), ""},
    };
    // The rows build on one another: the impossible date in the second is refused, and the field
    // keeps 15 April from the first. The empty text in the third then sets the field to Null.
    for (const auto& c : cases) {
        errors.clear();
        date->clear();
        // insert goes through the mask as typing does, so "15042026" becomes 15/04/2026.
        date->insert(QString::fromLatin1(c.typed));
        delegate->setModelData(date, &model, data);
        EXPECT_EQ(errors.join(u'\n'), QString::fromUtf8(c.error)) << c.typed;
        // Reads the query field and not the editor, since after a refusal the two differ.
        EXPECT_EQ(query.FieldByName(QStringLiteral("ALTERADO")).Value().toDate(), c.stored) << c.typed;
    }
    // Drops the pending edit of row 1, because the check after the memo expects the query in
    // Browse.
    query.Cancel();

    // The memo pop-up: the whole text, read only, 436 x 160 with its vertical bar; nothing is written.
    const QModelIndex nome = model.index(0, model.columnOf(QStringLiteral("NOME")));
    std::unique_ptr<QWidget> popup(delegate->createEditor(view.viewport(), {}, nome));
    auto* memo = qobject_cast<QPlainTextEdit*>(popup.get());
    ASSERT_TRUE(memo);
    delegate->setEditorData(memo, nome);
    QStyleOptionViewItem option;
    // The cell is 80 x 18, far smaller than the pop-up. The pop-up keeps the cell's top left
    // corner and ignores its size.
    option.rect = QRect(10, 20, 80, 18);
    delegate->updateEditorGeometry(memo, option, nome);
    EXPECT_EQ(memo->geometry(), QRect(10, 20, 436, 160));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Picanha"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The text is changed by code, which read-only does not prevent, to show that setModelData
    // writes nothing for a memo column and does not even start an edit.
    memo->setPlainText(QStringLiteral("outro"));
    delegate->setModelData(memo, &model, nome);
    EXPECT_EQ(query.State(), platform::db::DataSetState::Browse);
    EXPECT_EQ(cell(0, QStringLiteral("NOME")), QStringLiteral("Picanha"));
}

}  // namespace
