// Lays a Report out into pages.
//
// A band prints as one or more segments: the band is cut at each visible sub-report, the
// sub-report flows between two segments, and what lies below a sub-report moves down by what it
// printed. A segment stays on one page when it fits on a page of its own; a taller one is sliced
// at memo line boundaries (or above the first element that cannot be cut).

#include "core/clock.h"
#include "report/report.h"
#include "text/date_format.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// Text is measured at a fixed high resolution, independent of screen and printer.
constexpr double kMeasureDpi = 720;
// Slack in mm for comparing positions, so that rounding in sums of heights does not push out a
// band that exactly fills the page.
constexpr double kEps = 1e-6;

double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }
double mmToPx(double mm) { return mm * kMeasureDpi / 25.4; }

// An item of a segment, y relative to the segment's top.
struct Placed {
    // Until put() runs, the y of item.rect counts from the segment's top, while x already includes
    // the page margin.
    PageItem item;
    QStringList lines;               // a memo's lines; it may be cut between them
    bool memo = false;
    bool cuttableShape = false;      // a stretching line or rectangle
    bool pageNumber = false;         // texts known only where the item lands
    bool pageCount = false;
    QString format;

    // A line may run upwards, which gives its rect a negative height; top() and bottom() return
    // the true upper and lower edge in both cases.
    double top() const { return std::min(item.rect.top(), item.rect.bottom()); }
    double bottom() const { return std::max(item.rect.top(), item.rect.bottom()); }
};

// A stretch of a band with no sub-report inside it: the unit that place() puts on a page or
// slices.
struct Segment {
    QList<Placed> items;
    double height = 0;
};

// Rows [from, to) of a data source that a calculated element computes over.
struct Scope {
    const DataSource* data = nullptr;
    int from = 0;
    int to = 0;
};

// The body being printed and its data.
struct Frame {
    // The row count is taken once, when the frame is made. Without a data source it is 1, which is
    // what makes the detail print once.
    Body* body = nullptr;
    DataSource* data = nullptr;
    int rows = 0;
    // True for the report's own body. Sub-reports leave it false, so their rows never change the
    // row that page headers and footers show or compute over.
    bool main = false;
};

QVariant valueAt(const DataSource* data, int row, const QString& field) {
    // A missing source or a row out of range, such as the -1 used for empty data, gives an invalid
    // value, so callers need no check of their own.
    if (!data || row < 0 || row >= data->rowCount())
        return {};
    return data->value(row, field);
}

// Reads the rows again on each call and keeps no totals between calls, so a group laid out twice
// still gets the right figures.
QVariant calculate(const Scope& s, Calc calc, const QString& field) {
    int count = 0;
    double sum = 0;
    QVariant extreme;
    for (int r = s.from; r < s.to; ++r) {
        // With no field each row in the scope counts, whatever it holds; Sum and Average then give
        // 0.
        if (field.isEmpty()) {
            ++count;
            continue;
        }
        const QVariant v = valueAt(s.data, r, field);
        // Null values are left out of the count as well as the sum: 10, null, 20 average to 15,
        // not 10.
        if (!v.isValid() || v.isNull())
            continue;
        ++count;
        if (calc == Calc::Sum || calc == Calc::Average) {
            sum += v.toDouble();
        } else if (calc == Calc::Min || calc == Calc::Max) {
            if (!extreme.isValid()) {
                extreme = v;
            } else {
                // Values that cannot be ordered against the current extreme leave it as it is.
                const auto order = QVariant::compare(v, extreme);
                if ((calc == Calc::Min && order == QPartialOrdering::Less) ||
                    (calc == Calc::Max && order == QPartialOrdering::Greater))
                    extreme = v;
            }
        }
    }
    switch (calc) {
    case Calc::Count:
        return count;
    case Calc::Sum:
        return sum;
    case Calc::Average:
        // A scope without usable values averages to 0, while Min and Max return an invalid value.
        return count ? sum / count : 0.0;
    case Calc::Min:
    case Calc::Max:
        return extreme;
    }
    return {};
}

// Holds the state of one layout run. Bodies call bands, bands call place(), and place() may close
// the page and open the next at any point, so code that runs after it must not assume the same
// page or y_.
class Layouter {
public:
    explicit Layouter(Report& report)
        : r_(report), measure_(1, 1, QImage::Format_Mono) {
        // QImage takes its resolution in dots per metre: 720 / 0.0254 rounds to 28346. The 1x1
        // image is never drawn on; it only gives the font metrics this resolution.
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        measure_.setDotsPerMeterX(dpm);
        measure_.setDotsPerMeterY(dpm);
    }

    Document run() {
        doc_.pageSize = r_.page.size;
        const QMarginsF& m = r_.page.margins;
        // Fixed for the whole run, so the footer's height counts as it stands before the first
        // event. With the default A4 page and a 5 mm footer the body ends at 297 - 6.35 - 5 =
        // 285.65 mm.
        bodyBottom_ = r_.page.size.height() - m.bottom() - r_.pageFooter.height;
        if (bodyBottom_ - m.top() - r_.pageHeader.height <= 1)
            throw Error(QStringLiteral("O relatório não tem espaço para o corpo da página."));
        // Read once, so the print time is the same on every page.
        printedAt_ = Clock::now();

        Frame main{&r_, r_.data, r_.data ? r_.data->rowCount() : 1, true};
        if (r_.beforePrint) {
            // The cursor goes to the first row before the event, so a handler that reads the
            // source directly sees the same row as its PrintContext.
            if (main.data && main.rows > 0)
                main.data->setCurrentRow(0);
            r_.beforePrint(PrintContext{main.data, main.rows > 0 ? 0 : -1, 1});
        }
        mainFrame_ = &main;
        // Must be set before startPage(), because the first page header already reads this row and
        // mainFrame_.
        mainRow_ = main.rows > 0 ? 0 : -1;
        startPage();
        layoutBody(main);
        endPage();

        // The total is known only after the last page is closed, so page-count items were placed
        // without text and are filled in here by their recorded positions.
        for (const auto& p : pageCounts_) {
            PageItem& item = doc_.pages[p.page].items[p.item];
            item.text = displayText(int(doc_.pages.size()), p.format);
        }
        // Moves the document out, so run() works once per Layouter.
        return std::move(doc_);
    }

private:
    // Where a page-count item landed, by index; indexes stay valid while the lists grow, where
    // pointers would not.
    struct PendingCount {
        qsizetype page;
        qsizetype item;
        QString format;
    };

    // What restore() needs to take back a group's first attempt. Pages, items and pending counts
    // are only ever appended, so their sizes are enough. atTop is not restored; it only helps
    // decide whether to retry.
    struct Snapshot {
        qsizetype pages;
        qsizetype items;
        qsizetype pageCounts;
        double y;
        double bodyTop;
        int mainRow;
        int lastMainRow;
        int pageRowFrom;
        int pageRowTo;
        bool atTop;
    };

    // ---- bodies and groups

    void layoutBody(Frame& f) {
        Body& b = *f.body;
        if (f.rows == 0 && !b.printWhenEmpty)
            return;
        // The title's scope is already all rows, so it can show totals of rows that have not
        // printed yet.
        printBand(b.title, f, f.rows > 0 ? 0 : -1, Scope{f.data, 0, f.rows});
        if (f.rows > 0)
            layoutLevel(f, 0, 0, f.rows);
        // Without rows this passes -1, the value PrintContext uses for no row.
        printBand(b.summary, f, f.rows - 1, Scope{f.data, 0, f.rows});
    }

    // Each level splits [from, to) into runs of equal key and passes each run one level down; past
    // the last group the rows print as details.
    void layoutLevel(Frame& f, size_t level, int from, int to) {
        Body& b = *f.body;
        if (level == b.groups.size()) {
            for (int row = from; row < to; ++row) {
                // The scope starts at row 0 and not at the group, so values 5, 7, 3 print running
                // sums 5, 12, 15 across group breaks. Each row sums from the start again, so the
                // cost grows with the square of the row count.
                printBand(b.detail, f, row, Scope{f.data, 0, row + 1});
                if (f.main) {
                    // Recorded after the band is placed: if it moved to a new page, the old page's
                    // footer has already printed without this row, and the row counts on the page
                    // where it ended.
                    if (pageRowFrom_ < 0)
                        pageRowFrom_ = row;
                    pageRowTo_ = row + 1;
                }
            }
            return;
        }
        const Group& g = *b.groups[level];
        for (int a = from; a < to;) {
            const QVariant key = valueAt(f.data, a, g.field);
            int z = a + 1;
            // Only neighbouring rows are compared, so the data must come sorted by the group
            // fields. Keys A, A, B, A give three groups: rows 0-1, 2 and 3.
            while (z < to && valueAt(f.data, z, g.field) == key)
                ++z;
            layoutGroup(f, level, a, z);
            a = z;
        }
    }

    void layoutGroup(Frame& f, size_t level, int from, int to) {
        Group& g = *f.body->groups[level];
        // `from` counts from the first row of the data, so a group that opens the data stays below
        // the title, while the first inner group of a later outer group does break. atBodyTop()
        // avoids an empty page when an outer group has just started one.
        if (g.newPage && from > 0 && !atBodyTop()) {
            if (f.main)
                mainRow_ = from;   // the new page's header shows the group it opens
            newPage();
        }
        // Taken after the possible page break, so a group that opened its own page has atTop set
        // and is not retried.
        const Snapshot before = snapshot();
        auto print = [&] {
            printBand(g.header, f, from, Scope{f.data, from, to});
            layoutLevel(f, level + 1, from, to);
            printBand(g.footer, f, to - 1, Scope{f.data, from, to});
        };
        print();
        // More pages than before means the group did not fit on the rest of the page. A group that
        // began at the top of the body gains nothing by moving. On a retry the before-print events
        // of its bands run a second time, so handlers that keep their own counters count those
        // rows twice.
        if (g.keepTogether && doc_.pages.size() > before.pages && !before.atTop) {
            restore(before);
            // Comes after restore(), so the old page's footer is built from the rows that remain
            // on it.
            newPage();
            print();
        }
    }

    // ---- bands

    void printBand(Band& band, Frame& f, int row, const Scope& scope) {
        // The cursor moves before the event for handlers that read the source directly; the
        // elements themselves read by row number.
        if (f.data && row >= 0)
            f.data->setCurrentRow(row);
        // Set before anything is placed, so a page opened by this band shows this row in its
        // header.
        if (f.main)
            mainRow_ = row;
        if (band.beforePrint)
            band.beforePrint(PrintContext{f.data, row, int(doc_.pages.size())});
        // Checked after the event, which may show or hide the band. A band with a height but no
        // elements still takes up its space.
        if (!band.visible || (band.elements().empty() && band.height <= 0))
            return;

        // Collected after the event too, so sub-reports it hides do not split the band.
        std::vector<Element*> subs;
        for (const auto& e : band.elements())
            if (e->kind == Element::Kind::SubReport && e->visible && e->subReport)
                subs.push_back(e.get());
        std::stable_sort(subs.begin(), subs.end(),
                         [](const Element* a, const Element* b) { return a->rect.top() < b->rect.top(); });

        // n sub-reports give n + 1 segments. With a sub-report at 10 to 15 mm in a 30 mm band, the
        // first segment covers 0 to 10 and the second 15 to 30. The 5 mm of the rect is not
        // reserved: the second segment starts where the sub-report ended.
        for (size_t i = 0; i <= subs.size(); ++i) {
            const double top = i == 0 ? 0 : subs[i - 1]->rect.bottom();
            const double bottom = i < subs.size() ? subs[i]->rect.top() : band.height;
            std::vector<const Element*> members;
            for (const auto& e : band.elements()) {
                if (e->kind == Element::Kind::SubReport)
                    continue;
                // An element goes below a sub-report only if it starts at or under its bottom
                // edge; one that starts beside it, at 12 mm in that example, belongs to the
                // segment above.
                const auto below = std::count_if(subs.begin(), subs.end(), [&](const Element* s) {
                    return s->rect.bottom() <= e->rect.top() + kEps;
                });
                if (size_t(below) == i)
                    members.push_back(e.get());
            }
            place(buildSegment(members, top, std::max(0.0, bottom - top), f.data, row, scope));
            if (i < subs.size())
                printSubReport(*subs[i]);
        }
        // Set only once the band is placed: a page closed while it was being placed still shows
        // the previous row in its footer.
        if (f.main)
            lastMainRow_ = row;
    }

    void printSubReport(const Element& e) {
        SubReport& s = *e.subReport;
        const double savedX = x0_;
        // Added to the current offset, so a sub-report inside another is indented by both rects.
        x0_ += e.rect.left();
        // The rows are counted here, after the enclosing band's event, so data reopened by that
        // event is the data that prints.
        Frame f{&s, s.data, s.data ? s.data->rowCount() : 1, false};
        layoutBody(f);
        x0_ = savedX;
    }

    // A page band at the top or bottom of a page: the header shows the row about to print, the
    // footer the last row printed on the page.
    void printPageBand(Band& band, double y, int row) {
        if (mainFrame_->data && row >= 0)
            mainFrame_->data->setCurrentRow(row);
        if (band.beforePrint)
            band.beforePrint(PrintContext{mainFrame_->data, row, int(doc_.pages.size())});
        if (!band.visible)
            return;
        std::vector<const Element*> members;
        for (const auto& e : band.elements())
            if (e->kind != Element::Kind::SubReport)
                members.push_back(e.get());
        // A page on which no detail row has been recorded has -1 in both bounds, which becomes the
        // empty scope [0, 0).
        const Scope pageRows{mainFrame_->data, std::max(pageRowFrom_, 0), std::max(pageRowTo_, 0)};
        // Goes straight to put(), not place(): a page band must not start a page, since it runs
        // while one is being opened or closed.
        put(buildSegment(members, 0, band.height, mainFrame_->data, row, pageRows).items, y);
    }

    QFont fontOf(const Element& e) const {
        QFont f = e.font.value_or(r_.font);
        if (e.boldFont)
            f.setBold(true);
        if (e.fontPoints > 0)
            f.setPointSizeF(e.fontPoints);
        // Hinting fits glyph widths to the pixel grid of one resolution; without it the widths
        // measured here scale evenly to other devices.
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    // Breaks text into the lines a memo shows at the given width. lineHeight is set even when no
    // line results.
    QStringList wrap(const QString& text, const QFont& font, double widthMm, double* lineHeight) const {
        const QFontMetricsF fm(font, &measure_);
        *lineHeight = pxToMm(fm.lineSpacing());
        QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        // Blank lines at the end would only stretch the band: "a\n\nb\n\n" keeps "a", an empty
        // line and "b".
        while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty())
            paragraphs.removeLast();
        QStringList lines;
        QTextOption option;
        // A word wider than the memo is broken inside rather than running past its edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& paragraph : paragraphs) {
            if (paragraph.isEmpty()) {
                lines.append(QString());
                continue;
            }
            QTextLayout layout(paragraph, font, &measure_);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width must be set before textStart() and textLength() are read, because it
                // decides where the line ends.
                line.setLineWidth(mmToPx(widthMm));
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                // Spaces at the break would shift right-aligned and centred lines.
                while (!piece.isEmpty() && piece.back().isSpace())
                    piece.chop(1);
                lines.append(piece);
            }
            layout.endLayout();
        }
        return lines;
    }

    Segment buildSegment(std::vector<const Element*> elements, double top, double designed,
                         const DataSource* data, int row, const Scope& scope) {
        // Sorted by upper edge, so a memo that grows is handled before the elements below it that
        // need its shift.
        std::stable_sort(elements.begin(), elements.end(), [](const Element* a, const Element* b) {
            return std::min(a->rect.top(), a->rect.bottom()) < std::min(b->rect.top(), b->rect.bottom());
        });
        struct Stretcher {
            double bottom;   // as designed, relative to the segment
            // Example: a memo at 0 to 5 grows by 8, so its reach is 8. A second memo at 6 to 11
            // shifts by 8 and grows by 3, so its reach is 11, and an element designed at 12 lands
            // at 23.
            double reach;    // its shift plus its growth
        };
        std::vector<Stretcher> stretchers;
        Segment seg;
        double reach = 0;
        const double left = r_.page.margins.left() + x0_;

        for (const Element* e : elements) {
            if (!e->visible)
                continue;
            const QRectF designedRect = e->rect.translated(left, -top);
            const double eTop = std::min(designedRect.top(), designedRect.bottom());
            double shift = 0;
            // Uses the largest reach and not the sum, since a reach already includes the shifts
            // above it. Elements beside a memo do not move.
            for (const Stretcher& s : stretchers)
                if (s.bottom <= eTop + kEps)
                    shift = std::max(shift, s.reach);

            Placed p;
            p.item.name = e->name;
            p.item.rect = designedRect.translated(0, shift);
            p.item.color = e->color;
            p.item.alignment = e->alignment;
            double growth = 0;
            switch (e->kind) {
            case Element::Kind::Text:
                p.item.font = fontOf(*e);
                p.item.text = e->field.isEmpty() ? e->text : displayText(valueAt(data, row, e->field), e->format);
                break;
            case Element::Kind::Calculated:
                p.item.font = fontOf(*e);
                p.item.text = displayText(calculate(scope, e->calc, e->field), e->format);
                break;
            case Element::Kind::Variable:
                p.item.font = fontOf(*e);
                // Page number and count stay without text here, because the segment may still move
                // to another page; put() completes them.
                p.format = e->format;
                if (e->variable == SystemVariable::PageNumber)
                    p.pageNumber = true;
                else if (e->variable == SystemVariable::PageCount)
                    p.pageCount = true;
                else
                    p.item.text = text::formatDateTime(
                        e->format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : e->format, printedAt_);
                break;
            case Element::Kind::Memo: {
                p.item.font = fontOf(*e);
                p.memo = true;
                const QString text =
                    e->field.isEmpty() ? e->text : displayText(valueAt(data, row, e->field), e->format);
                double lh = 0;
                p.lines = wrap(text, p.item.font, e->rect.width(), &lh);
                p.item.lineHeight = lh;
                const double needed = lh * double(p.lines.size());
                if (e->stretch) {
                    growth = std::max(0.0, needed - e->rect.height());
                    p.item.rect.setHeight(e->rect.height() + growth);
                } else {
                    // Without stretch only whole lines are kept, but at least one: 10 mm at 4 mm a
                    // line shows two.
                    const auto fit = qsizetype(std::floor(e->rect.height() / lh + kEps));
                    if (p.lines.size() > fit)
                        p.lines = p.lines.mid(0, std::max<qsizetype>(fit, 1));
                }
                if (growth > 0)
                    stretchers.push_back({designedRect.bottom(), shift + growth});
                break;
            }
            case Element::Kind::Image: {
                p.item.kind = PageItem::Kind::Image;
                QImage img = e->image;
                if (!e->field.isEmpty()) {
                    const QVariant v = valueAt(data, row, e->field);
                    // A bound field replaces the element's own image; a null value gives no
                    // picture and the item is dropped.
                    img = v.isValid() && !v.isNull() ? QImage::fromData(v.toByteArray()) : QImage();
                }
                if (img.isNull())
                    continue;
                if (e->fit == ImageFit::KeepAspect) {
                    // A 400x200 picture in a 30x30 rect becomes 30x15, centred with 7.5 mm free
                    // above and below.
                    const QSizeF size = QSizeF(img.size()).scaled(p.item.rect.size(), Qt::KeepAspectRatio);
                    QRectF r(QPointF(), size);
                    r.moveCenter(p.item.rect.center());
                    p.item.rect = r;
                }
                p.item.image = img;
                break;
            }
            case Element::Kind::Line:
            case Element::Kind::Rect:
                p.item.kind = e->kind == Element::Kind::Line ? PageItem::Kind::Line : PageItem::Kind::Rect;
                p.item.penWidth = e->penWidth;
                p.item.fill = e->fill;
                p.cuttableShape = e->stretch;
                break;
            case Element::Kind::SubReport:
                continue;
            }
            reach = std::max(reach, shift + growth);
            seg.items.append(std::move(p));
        }
        // Grows by the furthest reach of the visible elements, so the space designed below the
        // last element is kept.
        seg.height = designed + reach;
        // Stretching shapes follow the band's growth.
        if (reach > 0) {
            for (Placed& p : seg.items) {
                if (!p.cuttableShape)
                    continue;
                QRectF& r = p.item.rect;
                // Only the lower edge moves; for a line drawn upwards that edge is the rect's
                // top().
                if (r.bottom() >= r.top())
                    r.setBottom(r.bottom() + reach);
                else
                    r.setTop(r.top() + reach);
            }
        }
        return seg;
    }

    // ---- pages

    void place(Segment seg) {
        if (seg.items.isEmpty() && seg.height <= 0)
            return;
        // In order: put it here if it fits, move it whole if it fits in a page body, and slice it
        // only when it is taller than that.
        if (seg.height <= bodyBottom_ - y_ + kEps) {
            put(seg.items, y_);
            y_ += seg.height;
            return;
        }
        if (!atBodyTop() && seg.height <= bodyBottom_ - bodyTop_ + kEps) {
            newPage();
            put(seg.items, y_);
            y_ += seg.height;
            return;
        }
        // Taller than what is left of this page: slice it.
        for (;;) {
            // Computed on each pass, since newPage() changes y_.
            const double avail = bodyBottom_ - y_;
            if (seg.height <= avail + kEps) {
                put(seg.items, y_);
                y_ += seg.height;
                return;
            }
            double cut = cutAt(seg, avail);
            if (cut <= kEps) {
                // Nothing can be cut off in the space left, so the whole segment tries a fresh
                // page. There atBodyTop() holds, so this branch is not taken twice in a row.
                if (!atBodyTop()) {
                    newPage();
                    continue;
                }
                cut = avail;   // an element taller than a page: it overflows
            }
            Segment rest;
            QList<Placed> first;
            for (Placed& p : seg.items) {
                const double t = p.top();
                const double b = p.bottom();
                if (b <= cut + kEps) {
                    first.append(p);
                } else if (t >= cut - kEps) {
                    // The remainder counts its y from the cut, which becomes the top of the next
                    // page's body.
                    p.item.rect.translate(0, -cut);
                    rest.items.append(p);
                } else if (p.memo && p.item.lineHeight > 0) {
                    const double lh = p.item.lineHeight;
                    // Only whole lines stay. With a cut at 50, a memo from 3 with 4 mm lines keeps
                    // floor(47 / 4) = 11 lines. If none fits, the whole memo moves to the rest.
                    const auto k = std::min(p.lines.size(), qsizetype(std::floor((cut - t) / lh + kEps)));
                    if (k > 0) {
                        Placed head = p;
                        head.lines = p.lines.mid(0, k);
                        head.item.rect.setHeight(lh * double(k));
                        first.append(head);
                    }
                    if (k < p.lines.size()) {
                        Placed tail = p;
                        tail.lines = p.lines.mid(k);
                        tail.item.rect = QRectF(p.item.rect.left(), std::max(0.0, t + lh * double(k) - cut),
                                                p.item.rect.width(), lh * double(tail.lines.size()));
                        rest.items.append(tail);
                    }
                } else if (p.cuttableShape) {
                    Placed head = p;
                    Placed tail = p;
                    QRectF& h = head.item.rect;
                    QRectF& tr = tail.item.rect;
                    if (h.bottom() >= h.top()) {
                        // A rectangle from 0 to 80 cut at 50 becomes 0 to 50 here and 0 to 30 on
                        // the next page.
                        h.setBottom(cut);
                        tr.setTop(0);
                        tr.setBottom(b - cut);
                    } else {
                        h.setTop(cut);
                        tr.setBottom(0);
                        tr.setTop(b - cut);
                    }
                    first.append(head);
                    rest.items.append(tail);
                } else {
                    // cutAt() avoids such elements, so this is reached only with the forced cut
                    // above; the element then prints whole and overflows.
                    first.append(p);
                }
            }
            rest.height = seg.height - cut;
            // Lines moved whole can need more than the plain difference: 20 lines of 4 mm from 3
            // end at 83, and a cut at 50 leaves 33 mm, but the 9 moved lines take 36.
            for (const Placed& p : rest.items)
                rest.height = std::max(rest.height, p.bottom());
            put(first, y_);
            newPage();
            seg = std::move(rest);
        }
    }

    // The highest cut at or above `avail` that crosses no element that cannot be cut.
    static double cutAt(const Segment& seg, double avail) {
        double cut = avail;
        // Repeats because a raised cut may cross another element: from 50, a text at 46 to 52
        // raises it to 46, which crosses one at 44 to 48 and ends at 44. The result can be 0, when
        // nothing can stay.
        for (bool moved = true; moved;) {
            moved = false;
            for (const Placed& p : seg.items) {
                if (p.memo || p.cuttableShape)
                    continue;
                if (p.top() < cut - kEps && p.bottom() > cut + kEps) {
                    cut = p.top();
                    moved = true;
                }
            }
        }
        return cut;
    }

    void put(const QList<Placed>& items, double y) {
        Page& page = doc_.pages.last();
        for (const Placed& p : items) {
            PageItem item = p.item;
            item.rect.translate(0, y);
            // Joined only now, because slicing needs the separate lines.
            if (p.memo)
                item.text = p.lines.join(QLatin1Char('\n'));
            if (p.pageNumber)
                item.text = displayText(page.number, p.format);
            // Must come before the append, while items.size() is still the index this item will
            // get.
            if (p.pageCount)
                pageCounts_.append({doc_.pages.size() - 1, page.items.size(), p.format});
            page.items.append(std::move(item));
        }
    }

    bool atBodyTop() const { return y_ <= bodyTop_ + kEps; }

    void startPage() {
        Page page;
        page.number = int(doc_.pages.size()) + 1;
        // Appended before the header prints: put() writes to the last page, and events take their
        // page number from the page count.
        doc_.pages.append(page);
        pageRowFrom_ = pageRowTo_ = -1;
        y_ = r_.page.margins.top();
        printPageBand(r_.pageHeader, y_, mainRow_);
        // Read after the header's event, which may have changed its height or visibility; the body
        // starts below the result.
        y_ += r_.pageHeader.visible ? r_.pageHeader.height : 0;
        bodyTop_ = y_;
    }

    void endPage() {
        const QMarginsF& m = r_.page.margins;
        // Until the first main band has been placed there is no last row, so the footer falls back
        // to the row about to print.
        printPageBand(r_.pageFooter, r_.page.size.height() - m.bottom() - r_.pageFooter.height,
                      lastMainRow_ >= 0 ? lastMainRow_ : mainRow_);
    }

    void newPage() {
        const double savedX = x0_;
        // Page bands start at the page margin, even when a sub-report with its own offset causes
        // the break.
        x0_ = 0;
        endPage();
        startPage();
        x0_ = savedX;
    }

    Snapshot snapshot() const {
        return {doc_.pages.size(), doc_.pages.last().items.size(), pageCounts_.size(), y_,
                bodyTop_, mainRow_, lastMainRow_, pageRowFrom_, pageRowTo_, atBodyTop()};
    }

    void restore(const Snapshot& s) {
        // Drops the pages of the first attempt, then the items it added to the page it started on.
        // Changes made by events to elements are not undone.
        doc_.pages.resize(s.pages);
        doc_.pages.last().items.resize(s.items);
        // Removes entries that point at dropped items, which run() would otherwise look up.
        pageCounts_.resize(s.pageCounts);
        y_ = s.y;
        bodyTop_ = s.bodyTop;
        mainRow_ = s.mainRow;
        lastMainRow_ = s.lastMainRow;
        pageRowFrom_ = s.pageRowFrom;
        pageRowTo_ = s.pageRowTo;
    }

    Report& r_;
    QImage measure_;
    Document doc_;
    QDateTime printedAt_;
    Frame* mainFrame_ = nullptr;
    QList<PendingCount> pageCounts_;
    double x0_ = 0;          // left of the body being printed, from the left margin
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    int mainRow_ = -1;       // main body's row being printed
    int lastMainRow_ = -1;   // main body's row of the last band placed
    int pageRowFrom_ = -1;
    int pageRowTo_ = -1;
};

}  // namespace

// A new Layouter for each call, so page state starts fresh, while changes that events made to the
// report's elements carry over to the next layout.
Document Report::layout() { return Layouter(*this).run(); }

}  // namespace platform::report
