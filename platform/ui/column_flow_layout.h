#pragma once
// A layout that keeps its items in order and sets them side by side in as many columns as the
// width holds: each column takes a run of consecutive items, one under another, and the runs are
// cut so that the tallest column is as short as the width allows. Narrow, it is one column;
// the height it needs at a width is its heightForWidth, so a scroll area around it scrolls only
// what does not fit.
//
//     auto* colunas = new ColumnFlowLayout(pagina);
//     colunas->addWidget(grupoPedido);
//     colunas->addWidget(grupoEntrega);

#include "core/error.h"

#include <QHash>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QStyle>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT ColumnFlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit ColumnFlowLayout(QWidget* parent = nullptr);
    ~ColumnFlowLayout() override;

    // A layout of its own as one item (its widgets move to this layout's widget).
    void addLayout(QLayout* layout);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    // One column.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // The column (from 0) each item stands in at `width`, in item order.
    QList<int> columnsAt(int width) const;

private:
    struct Arrangement {
        QList<int> column;       // per item
        QList<int> widths;       // per column
        QList<int> heights;      // per item, at its column's width
        int height = 0;
    };
    const Arrangement& arrange(int width) const;
    int gap(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> items_;
    mutable QHash<int, Arrangement> cache_;
};

}  // namespace platform::ui
