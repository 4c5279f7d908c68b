#pragma once

#include "text/display.h"
// A band report, described in one place and laid out into pages.
//
//   Report r;                                    // A4 portrait, margins in mm
//   r.data = &pedidos;                           // any DataSource
//   r.pageHeader.height = 12;
//   r.pageHeader.label({0, 0, 100, 6}, "Pedidos").bold();
//   auto& cliente = r.addGroup("CLIENTE");
//   cliente.newPage = true;
//   cliente.header.height = 6;
//   cliente.header.field({0, 0, 80, 6}, "CLIENTE");
//   r.detail.height = 5;
//   r.detail.field({0, 0, 30, 5}, "VALOR", "#,0.00").align(Qt::AlignRight);
//   cliente.footer.height = 6;
//   cliente.footer.calc({0, 0, 30, 6}, Calc::Sum, "VALOR", "#,0.00");
//   r.pageFooter.height = 5;
//   r.pageFooter.variable({170, 0, 27, 5}, SystemVariable::PageNumber, "'Pag.: '0");
//   Document doc = r.layout();
//
// Element and band properties (visible, text, ...) may be changed by the before-print events;
// they capture the elements they change. A change stays until something changes it back.

#include "core/error.h"
#include "report/data_source.h"
#include "report/page_model.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::report {

struct SubReport;

// What a before-print event sees: the row of the band's own data that is being printed.
struct TARVO_PLATFORM_EXPORT PrintContext {
    const DataSource* data = nullptr;
    int row = -1;            // -1 when the data has no rows
    int pageNumber = 0;

    QVariant value(const QString& field) const;
};

using PrintEvent = std::function<void(const PrintContext&)>;

enum class Calc { Sum, Count, Average, Min, Max };

enum class SystemVariable { PageNumber, PageCount, PrintDateTime };

enum class ImageFit { Stretch, KeepAspect };

class TARVO_PLATFORM_EXPORT Element {
public:
    enum class Kind { Text, Memo, Calculated, Variable, Image, Line, Rect, SubReport };

    explicit Element(Kind kind);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Kind kind;
    QString name;
    // mm from the band's top-left. A line runs from rect.topLeft() to rect.bottomRight().
    QRectF rect;
    QString text;            // Text and Memo without a field
    QString field;           // Text, Memo, Image (bytes), Calculated (empty: Count counts rows)
    // Display format: numbers through text::formatFloat ("#,0.000", "Total:,0"), dates and times
    // through text::formatDateTime ("dd/mm/yyyy"). Empty: the plain text of the value.
    QString format;
    Calc calc = Calc::Sum;
    SystemVariable variable = SystemVariable::PageNumber;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> font;   // the report's font when empty
    bool boldFont = false;       // on top of the font
    double fontPoints = 0;       // > 0: overrides the font's size
    QColor color = Qt::black;
    QColor fill;                 // Rect; invalid for none
    double penWidth = 0.2;       // mm
    bool visible = true;
    // Memo: the band grows to show every line; elements below it move down by as much.
    // Line and Rect: the shape grows with its band.
    bool stretch = false;
    QImage image;
    ImageFit fit = ImageFit::Stretch;
    std::unique_ptr<SubReport> subReport;

    // Chainable setters for the builder style.
    Element& named(const QString& n) { name = n; return *this; }
    Element& align(Qt::Alignment a) { alignment = a; return *this; }
    Element& withFont(const QFont& f) { font = f; return *this; }
    Element& bold(bool on = true) { boldFont = on; return *this; }
    Element& fontSize(double points) { fontPoints = points; return *this; }
    Element& hidden(bool on = true) { visible = !on; return *this; }
    Element& stretching(bool on = true) { stretch = on; return *this; }
    Element& filled(const QColor& c) { fill = c; return *this; }
    Element& pen(double widthMm) { penWidth = widthMm; return *this; }
    Element& fitting(ImageFit f) { fit = f; return *this; }
    // Decodes an image file held in memory (PNG, JPEG, BMP...); empty or undecodable bytes leave
    // the element without a picture.
    Element& setImage(const QByteArray& bytes);
};

class TARVO_PLATFORM_EXPORT Band {
public:
    Band();
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    double height = 0;       // mm, before any memo stretches it
    bool visible = true;
    PrintEvent beforePrint;

    Element& label(const QRectF& rect, const QString& text);
    Element& field(const QRectF& rect, const QString& field, const QString& format = {});
    // A memo wraps its text at the rect's width; stretching by default.
    Element& memo(const QRectF& rect, const QString& field);
    Element& memoText(const QRectF& rect, const QString& text);
    Element& calc(const QRectF& rect, Calc calc, const QString& field, const QString& format = {});
    Element& variable(const QRectF& rect, SystemVariable variable, const QString& format = {});
    Element& image(const QRectF& rect, const QImage& image = {});
    Element& imageField(const QRectF& rect, const QString& field);
    Element& line(double x1, double y1, double x2, double y2);
    Element& rect(const QRectF& rect);
    // A report over `data` printed inside this band from the rect's top, as wide as the rect.
    // Elements below the rect move down by what the sub-report prints beyond the rect's height.
    // `data` is read when the band prints, so an event may reopen it first.
    SubReport& subReport(const QRectF& rect, DataSource* data);

    Element* find(const QString& name) const;
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

private:
    Element& add(Element::Kind kind, const QRectF& rect);
    std::vector<std::unique_ptr<Element>> elements_;
};

struct Group;

// The data-driven part of a report or of a sub-report. Calculated elements compute over the rows
// of their band: a group's header and footer over the group, the title and the summary over all
// rows, the detail as a running total, the page header and footer over the page's detail rows.
struct TARVO_PLATFORM_EXPORT Body {
    Body();
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    DataSource* data = nullptr;   // none: the detail prints once
    bool printWhenEmpty = true;   // false: data without rows prints nothing, title and summary included
    Band title;
    Band detail;
    Band summary;
    // Outermost first; each breaks when its field's value changes from one row to the next.
    std::vector<std::unique_ptr<Group>> groups;

    Group& addGroup(const QString& field);
};

struct TARVO_PLATFORM_EXPORT Group {
    QString field;
    bool newPage = false;        // each group but the first starts a page
    // The whole group moves to a new page when it does not fit on the rest of the current one
    // (and would fit on a page of its own).
    bool keepTogether = false;
    Band header;
    Band footer;
};

struct TARVO_PLATFORM_EXPORT SubReport : Body {};

struct TARVO_PLATFORM_EXPORT PageSetup {
    QSizeF size{210, 297};       // mm; A4 portrait
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};   // left, top, right, bottom, mm
};

struct TARVO_PLATFORM_EXPORT Report : Body {
    Report();
    ~Report();

    PageSetup page;
    QFont font;                  // default of every element; 8 pt sans-serif
    Band pageHeader;             // at the top of every page (above the title on the first)
    Band pageFooter;             // at the bottom margin of every page; it does not stretch
    PrintEvent beforePrint;      // once, before the first band

    // Runs the events and lays the report out. Throws platform::Error for a failure of the data.
    Document layout();

    // The element called `name` in any band, sub-reports included; nullptr when none.
    Element* find(const QString& name) const;
};

// The text a data-bound element shows for `value` under `format`.
using text::displayText;

}  // namespace platform::report
