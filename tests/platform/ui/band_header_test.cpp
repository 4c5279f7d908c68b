/*
 * Exercises a table header that draws a band with a common title above the captions of
 * neighbouring columns. setColumnBands puts a BandHeader on the view, and bandRect and bandOf then
 * answer from the current sections, so the checks resize, hide and remove columns and ask again.
 */
#include "ui/band_header.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using platform::ui::BandHeader;
using platform::ui::ColumnBand;

namespace {

struct BandedGrid : ::testing::Test {
    QStandardItemModel model{2, 4};
    QTableView view;

    // The model goes in before the widths, as a view without a model has no sections to size.
    // Widths of 80, 90, 100 and 110 keep a band over the wrong columns from matching by chance.
    void SetUp() override {
        model.setHorizontalHeaderLabels({QStringLiteral("Usuário"), QStringLiteral("Solicitar"),
                                         QStringLiteral("Aprovar"), QStringLiteral("Obs")});
        view.setModel(&model);
        view.resize(500, 200);
        for (int c = 0; c < 4; ++c)
            view.setColumnWidth(c, 80 + 10 * c);
    }
};

TEST_F(BandedGrid, BandSpansItsColumnsAboveTheirCaptions) {
    // Read before the call below replaces the header, to compare the height without bands.
    const int plain = view.horizontalHeader()->sizeHint().height();
    BandHeader* header = platform::ui::setColumnBands(view, {{QStringLiteral("Limite Crédito"), 1, 2}});
    EXPECT_EQ(header, view.horizontalHeader());
    EXPECT_EQ(header, platform::ui::setColumnBands(view, header->bands()));  // installed once
    EXPECT_GT(header->sizeHint().height(), plain);

    view.show();
    const QRect band = header->bandRect(0);
    EXPECT_EQ(band.left(), header->sectionViewportPosition(1));
    EXPECT_EQ(band.width(), header->sectionSize(1) + header->sectionSize(2));
    EXPECT_EQ(band.top(), 0);
    EXPECT_LT(band.height(), header->height());
    // -1 means that the column stands under no band.
    for (auto [column, expected] : {std::pair{0, -1}, {1, 0}, {2, 0}, {3, -1}})
        EXPECT_EQ(header->bandOf(column), expected) << column;

    // Widths follow the sections; a hidden column leaves the band.
    header->resizeSection(1, 150);
    EXPECT_EQ(header->bandRect(0).width(), 150 + header->sectionSize(2));
    view.setColumnHidden(2, true);
    EXPECT_EQ(header->bandRect(0).width(), 150);
    EXPECT_FALSE(view.grab().isNull());
}

// The band 2 to 9 is clipped to columns 2 and 3. The band 6 to 7 keeps its index but has an empty
// rectangle, and so does index 5, which no band has.
TEST_F(BandedGrid, BandsPastTheColumnsStopAtTheLastOrVanish) {
    BandHeader* header = platform::ui::setColumnBands(
        view, {{QStringLiteral("Alçada"), 2, 9}, {QStringLiteral("Nenhuma"), 6, 7}});
    view.show();
    EXPECT_EQ(header->bandRect(0).width(), header->sectionSize(2) + header->sectionSize(3));
    EXPECT_TRUE(header->bandRect(1).isEmpty());
    EXPECT_TRUE(header->bandRect(5).isEmpty());
    model.setColumnCount(0);
    EXPECT_TRUE(header->bandRect(0).isEmpty());
}

}  // namespace
