#pragma once
// A grid's column header with bands: captions over runs of columns, drawn in a row above the column
// captions. A column outside every band keeps its caption over the header's whole height.

#include "core/error.h"

#include <QHeaderView>
#include <QList>
#include <QRect>
#include <QString>

class QTableView;

namespace platform::ui {

struct ColumnBand {
    QString caption;
    int first = 0;  // model columns, both included; a band reaching past the last column stops there
    int last = 0;
};

class TARVO_PLATFORM_EXPORT BandHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandHeader(QWidget* parent = nullptr);

    void setBands(const QList<ColumnBand>& bands);
    const QList<ColumnBand>& bands() const { return bands_; }
    // Where band `i` is drawn, in the header's coordinates; empty when none of its columns shows.
    QRect bandRect(int i) const;
    // The index of the band over model column `column`; -1 when none.
    int bandOf(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int bandHeight() const;
    QList<ColumnBand> bands_;
};

// Gives `view` a band header (once) showing `bands`; returns it.
TARVO_PLATFORM_EXPORT BandHeader* setColumnBands(QTableView& view, const QList<ColumnBand>& bands);

}  // namespace platform::ui
