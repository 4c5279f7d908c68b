// Blocks set side by side in columns, in their order, as the width allows.
#include "ui/column_flow_layout.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

using platform::ui::ColumnFlowLayout;

namespace {

struct Blocos : ::testing::Test {
    QWidget pagina;
    ColumnFlowLayout* colunas = new ColumnFlowLayout(&pagina);
    QList<QWidget*> blocos;

    Blocos() {
        colunas->setContentsMargins(0, 0, 0, 0);
        colunas->setSpacing(6);
    }
    QWidget* bloco(int largura, int altura) {
        auto* w = new QWidget;
        w->setFixedSize(largura, altura);
        colunas->addWidget(w);
        blocos << w;
        return w;
    }
};

TEST_F(Blocos, TakeAsManyColumnsAsTheWidthHoldsKeepingTheirOrder) {
    bloco(200, 100);
    bloco(200, 300);
    bloco(200, 100);
    const struct {
        int largura;
        QList<int> colunas;
        int altura;
    } casos[] = {
        {150, {0, 0, 0}, 512},  // narrower than a block: one column
        {200, {0, 0, 0}, 512},
        {420, {0, 0, 1}, 406},  // two columns, the tallest as short as two can be
        {612, {0, 1, 2}, 300},
        {2000, {0, 1, 2}, 300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largura);
        EXPECT_EQ(colunas->columnsAt(c.largura), c.colunas);
        EXPECT_EQ(colunas->heightForWidth(c.largura), c.altura);
    }
}

TEST_F(Blocos, PlacesTheBlocksInTheirColumnsAndHiddenOnesTakeNoPlace) {
    bloco(200, 100);
    QWidget* oculto = bloco(200, 500);
    bloco(200, 100);
    pagina.show();
    oculto->hide();
    EXPECT_EQ(colunas->columnsAt(420), (QList<int>{0, -1, 1}));
    pagina.resize(420, colunas->heightForWidth(420));
    colunas->activate();
    EXPECT_EQ(blocos[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(blocos[2]->pos(), QPoint(213, 0));  // the spare width shared by the two columns
    EXPECT_EQ(colunas->heightForWidth(420), 100);
}

// Inside a scroll area the page scrolls only for what the width cannot put side by side.
TEST_F(Blocos, AScrollAreaScrollsOnlyWhatDoesNotFitSideBySide) {
    for (int i = 0; i < 4; ++i)
        bloco(200, 300);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(&pagina);
    area.resize(900, 340);
    area.show();
    colunas->activate();
    EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
    area.resize(450, 340);
    area.widget()->layout()->activate();
    QCoreApplication::processEvents();
    EXPECT_GT(area.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
    area.takeWidget();
}

}  // namespace
