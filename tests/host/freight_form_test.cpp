// The host's freight-document form: its list under the form's filters and the grid's selection list.
#include "platform/text/printers.h"
#include "support/host_fixture.h"

#include "host/freight_form/U_Fretes_CTRC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "ui/date_edit.h"
#include <gtest/gtest.h>

namespace {

// Drives the form against a demo session: filters are set with DefineFiltros, the query is
// reopened with AtualizaFretes, and only then are the dataset and the grid read. The listing
// helper walks the dataset's own cursor from the first row to Eof, so it leaves the cursor at the
// end, while the selection is read from the grid's bookmarks. Row numbers count from 0 in the
// listed order, so document 1501 is row 0 and 1503 is row 2.
QStringList listed(TF_Fretes_CTRC& form) {
    QStringList numbers;
    for (form.Q_Fretes.First(); !form.Q_Fretes.Eof(); form.Q_Fretes.Next())
        numbers.append(form.Q_Fretes.FieldByName(QStringLiteral("NUMERO_CTRC")).AsString());
    return numbers;
}

// Keeps the order in which the grid hands out its bookmarks, without sorting, so the comparisons
// below check the order as well as the set.
QList<int> selectedRows(const TF_Fretes_CTRC& form) {
    QList<int> rows;
    for (const auto& bookmark : form.DBGrid1->SelectedRows())
        rows.append(bookmark.row);
    return rows;
}

TEST(FreightForm, ListsTheDocumentsOfTheFormsFilters) {
    auto db = testsupport::demoSession();
    TF_Fretes_CTRC form(*db, 1);
    // Both ends of the period count: 5 March to 5 March still lists 1503 to 1505, while a start on
    // 6 March lists nothing.
    const struct {
        int empresa;
        bool pendentes, impressos, cancelados;
        QDate inicio, fim;
        QStringList expected;
    } cases[] = {
        {1, true, false, false, {2024, 3, 1}, {2024, 3, 31}, {"1501", "1502"}},
        {1, true, true, true, {2024, 3, 1}, {2024, 3, 31}, {"1501", "1502", "1503", "1504", "1505"}},
        {1, false, true, true, {2024, 3, 5}, {2024, 3, 5}, {"1503", "1504", "1505"}},
        {1, true, true, true, {2024, 3, 6}, {2024, 3, 31}, {}},
        {2, true, true, false, {2024, 3, 1}, {2024, 3, 31}, {"801", "802"}},
    };
    // One form serves all the cases, so each round must also replace the filters of the round
    // before.
    for (const auto& c : cases) {
        form.DefineFiltros(c.empresa, c.pendentes, c.impressos, c.cancelados, c.inicio, c.fim);
        form.AtualizaFretes();
        EXPECT_EQ(listed(form), c.expected) << c.empresa << " " << c.inicio.toString().toStdString();
        // A situation that is switched off is bound as one blank, not as an empty text or a null.
        EXPECT_EQ(form.Q_Fretes.params().value(QStringLiteral("PENDENTES")).toString(),
                  c.pendentes ? QStringLiteral("P") : QStringLiteral(" "));
    }
}

TEST(FreightForm, TheGridKeepsItsSelectionInTheGridsOrder) {
    auto db = testsupport::demoSession();
    TF_Fretes_CTRC form(*db, 1);
    form.DefineFiltros(1, true, true, true, QDate(2024, 3, 1), QDate(2024, 3, 31));
    form.AtualizaFretes();
    ASSERT_EQ(form.Q_Fretes.RecordCount(), 5);

    form.DBGrid1->SelecionaLinha(3);
    form.DBGrid1->SelecionaLinha(0);
    form.DBGrid1->SelecionaLinha(4);
    EXPECT_EQ(selectedRows(form), QList<int>({0, 3, 4}));
    // Passing false takes a row out: {0, 3, 4} loses 0 and then gains 1.
    form.DBGrid1->SelecionaLinha(0, false);
    form.DBGrid1->SelecionaLinha(1);
    EXPECT_EQ(selectedRows(form), QList<int>({1, 3, 4}));
    EXPECT_TRUE(form.SelecionaFrete(1503));  // row 2
    EXPECT_FALSE(form.SelecionaFrete(801));  // another company's
    EXPECT_EQ(selectedRows(form), QList<int>({1, 2, 3, 4}));

    for (const auto& bookmark : form.DBGrid1->SelectedRows())
        EXPECT_TRUE(form.Q_Fretes.BookmarkValid(bookmark));
    form.DBGrid1->LimpaSelecao();
    EXPECT_TRUE(form.DBGrid1->SelectedRows().isEmpty());
    form.DBGrid1->SelecionaLinha(2);
    form.AtualizaFretes();  // a reopened list has nothing selected
    EXPECT_TRUE(form.DBGrid1->SelectedRows().isEmpty());
    // With five rows the last index is 4, so 5 is the first one refused.
    EXPECT_THROW(form.DBGrid1->SelecionaLinha(5), platform::Error);
}

TEST(FreightForm, TypedStartDateFiltersAndTabLeavesTheField) {
    auto db = testsupport::demoSession();
    TF_Fretes_CTRC form(*db, 1);
    // A start on 17 March would list nothing, so the three rows expected below can only come from
    // the typed date.
    form.DefineFiltros(1, true, true, true, QDate(2024, 3, 17), QDate(2024, 3, 31));
    form.show();
    // Without an active window no widget has the focus, and the hasFocus check below would pass
    // whatever Tab did.
    QApplication::setActiveWindow(&form);
    form.AdrockDateTimeEdit1->setFocus();
    form.AdrockDateTimeEdit1->selectAll();
    QTest::keyClicks(form.AdrockDateTimeEdit1, QStringLiteral("05/03/2024"));
    QTest::keyClick(form.AdrockDateTimeEdit1, Qt::Key_Tab);
    EXPECT_EQ(form.AdrockDateTimeEdit1->text(), QStringLiteral("05/03/2024"));
    EXPECT_FALSE(form.AdrockDateTimeEdit1->hasFocus());
    form.AtualizaFretes();
    EXPECT_EQ(listed(form), QStringList({"1503", "1504", "1505"}));

    // The grid: the form's columns in its order, the situation in words.
    QStringList header, first;
    const auto* view = form.DBGrid1;
    for (int visual = 0; visual < view->model()->columnCount(); ++visual) {
        // Headers are read by their position on screen, which may differ from the model's column
        // number.
        const int column = view->horizontalHeader()->logicalIndex(visual);
        header.append(view->model()->headerData(column, Qt::Horizontal).toString());
        first.append(view->model()->index(0, column).data().toString());
    }
    EXPECT_EQ(header, QStringList({"Número", "Série", "Emissão", "Situação", "Remetente", "Destinatário", "Valor Total",
                                   "Impressão"}));
    EXPECT_EQ(first.mid(0, 4), QStringList({"1503", "1", "05/03/2024", "Impresso"}));
}

}  // namespace
