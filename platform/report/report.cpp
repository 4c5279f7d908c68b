/*
 * Builds the tree of a report: bands own elements, and a sub-report element owns a body with bands
 * and groups of its own. The adding methods create their element through add(), fill in what its
 * kind needs and return a reference for the caller to set up further. find() walks the same tree
 * by name, while PrintContext reads field values from the current row.
 */
#include "report/report.h"

#include "text/date_format.h"
#include "text/number_format.h"

namespace platform::report {

QVariant PrintContext::value(const QString& field) const {
    // Without a source or a valid row the field name is not looked up, so even an unknown field
    // gives an empty value here.
    if (!data || row < 0 || row >= data->rowCount())
        return {};
    return data->value(row, field);
}

// ---- Element

Element::Element(Kind k) : kind(k) {
    if (k == Kind::Memo) {
        alignment = Qt::AlignLeft | Qt::AlignTop;
        stretch = true;
    }
}

Element::~Element() = default;

Element& Element::setImage(const QByteArray& bytes) {
    // Bytes that Qt cannot decode also end up as a null image, with no error raised.
    image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    return *this;
}

// ---- Band

Band::Band() = default;
Band::~Band() = default;

Element& Band::add(Element::Kind kind, const QRectF& r) {
    // Elements are held by pointer, so a reference returned earlier stays valid when the list
    // grows.
    elements_.push_back(std::make_unique<Element>(kind));
    Element& e = *elements_.back();
    e.rect = r;
    return e;
}

Element& Band::label(const QRectF& r, const QString& text) {
    Element& e = add(Element::Kind::Text, r);
    e.text = text;
    return e;
}

Element& Band::field(const QRectF& r, const QString& fieldName, const QString& format) {
    Element& e = add(Element::Kind::Text, r);
    e.field = fieldName;
    e.format = format;
    return e;
}

Element& Band::memo(const QRectF& r, const QString& fieldName) {
    Element& e = add(Element::Kind::Memo, r);
    e.field = fieldName;
    return e;
}

Element& Band::memoText(const QRectF& r, const QString& text) {
    Element& e = add(Element::Kind::Memo, r);
    e.text = text;
    return e;
}

Element& Band::calc(const QRectF& r, Calc c, const QString& fieldName, const QString& format) {
    Element& e = add(Element::Kind::Calculated, r);
    e.calc = c;
    e.field = fieldName;
    e.format = format;
    return e;
}

Element& Band::variable(const QRectF& r, SystemVariable v, const QString& format) {
    Element& e = add(Element::Kind::Variable, r);
    e.variable = v;
    e.format = format;
    return e;
}

Element& Band::image(const QRectF& r, const QImage& img) {
    Element& e = add(Element::Kind::Image, r);
    e.image = img;
    return e;
}

Element& Band::imageField(const QRectF& r, const QString& fieldName) {
    Element& e = add(Element::Kind::Image, r);
    e.field = fieldName;
    return e;
}

Element& Band::line(double x1, double y1, double x2, double y2) {
    // The two-point rectangle is not normalised, which keeps the line's slope: from (50, 10) to
    // (20, 30) the width is -30. Normalising it would draw the other diagonal.
    return add(Element::Kind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

Element& Band::rect(const QRectF& r) { return add(Element::Kind::Rect, r); }

SubReport& Band::subReport(const QRectF& r, DataSource* data) {
    Element& e = add(Element::Kind::SubReport, r);
    e.subReport = std::make_unique<SubReport>();
    e.subReport->data = data;
    return *e.subReport;
}

// Searches in the order of adding and goes through a sub-report, groups included, before the next
// element. The first match wins, so a repeated name hides the later ones; null means no match.
Element* Band::find(const QString& name) const {
    for (const auto& e : elements_) {
        if (e->name == name)
            return e.get();
        if (e->subReport) {
            const Body& b = *e->subReport;
            for (const Band* band : {&b.title, &b.detail, &b.summary})
                if (Element* found = band->find(name))
                    return found;
            for (const auto& g : b.groups)
                for (const Band* band : {&g->header, &g->footer})
                    if (Element* found = band->find(name))
                        return found;
        }
    }
    return nullptr;
}

// ---- Body and Report

Body::Body() = default;
Body::~Body() = default;

Group& Body::addGroup(const QString& fieldName) {
    groups.push_back(std::make_unique<Group>());
    groups.back()->field = fieldName;
    return *groups.back();
}

Report::Report() : font(QStringLiteral("Arial"), 8) {}

Report::~Report() = default;

Element* Report::find(const QString& name) const {
    // This order decides between equal names: one in the page footer is found before one in a
    // group's header.
    for (const Band* band : {&pageHeader, &title, &detail, &summary, &pageFooter})
        if (Element* found = band->find(name))
            return found;
    for (const auto& g : groups)
        for (const Band* band : {&g->header, &g->footer})
            if (Element* found = band->find(name))
                return found;
    return nullptr;
}

}  // namespace platform::report
