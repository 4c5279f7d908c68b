/*
 * Builds a two-column tree whose editor rows carry a widget in column 1, and keeps three maps
 * between row names, tree items and editors. Static factories create the bound editors, and
 * addRow() registers them and installs the event filter. Focus entering an editor makes its row
 * current, which writes the "focusedRow" property; a write to that property from elsewhere comes
 * back through event() and selects the row. Parents must be added before their children, and a row
 * must exist before onValueChanged() is called for it.
 */
#include "ui/property_grid.h"

#include "text/display.h"
#include "ui/handler_guard.h"

#include <QButtonGroup>
#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

const QColor kGrey(0xA0, 0xA0, 0xA4);  // clMedGray

// A number shown with its display format; while the edit has the focus, the plain value to type over.
class NumberEdit : public DataEdit {
public:
    explicit NumberEdit(const QString& displayFormat) : format_(displayFormat) {}

protected:
    QString fieldText() const override {
        const auto f = dataLink().field();
        if (!f || f->IsNull())
            return {};
        return hasFocus() ? text::displayText(f->Value()) : text::displayText(f->Value(), format_);
    }
    void focusInEvent(QFocusEvent* event) override {
        // The focus has already moved when this event arrives, so fieldText() gives the plain
        // value. A dirty edit is left alone, or the typed text would be lost. The text is set
        // before the base handler because QLineEdit selects everything on a Tab focus, and a later
        // setText would drop that selection.
        if (!dataLink().isDirty())
            setText(fieldText());
        DataEdit::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        DataEdit::focusOutEvent(event);
        // Checked after the base handler, so the link's state is the one it left. Text that is
        // still dirty stays as typed instead of being replaced by the field's value.
        if (!hasFocus() && !dataLink().isDirty())
            setText(fieldText());
    }

private:
    QString format_;
};

// A read-only text read from its source whenever it is drawn. A failing source is reported once,
// outside the paint, and not asked again until the next refresh.
class SourcedText : public QLineEdit {
public:
    explicit SourcedText(std::function<QString()> source) : source_(std::move(source)) { setReadOnly(true); }

    void refresh() {
        failed_ = false;
        read();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        read();
        QLineEdit::paintEvent(event);
    }

private:
    void read() {
        // reading_ stops a second read from starting if the source itself causes this widget to
        // repaint.
        if (failed_ || reading_)
            return;
        reading_ = true;
        try {
            const QString t = source_();
            // Setting the text asks for another paint, so doing it without a change would repaint
            // without end.
            if (t != text())
                setText(t);
        } catch (...) {
            failed_ = true;
            // The exception is carried to the event loop and rethrown there under runGuarded().
            // With this widget as context, the call is dropped if the widget is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, e = std::current_exception()] { runGuarded(this, [e] { std::rethrow_exception(e); }); },
                Qt::QueuedConnection);
        }
        reading_ = false;
    }
    std::function<QString()> source_;
    bool failed_ = false;
    bool reading_ = false;
};

template <class Control>
Control* bound(Control* control, db::Query* data, const QString& field) {
    control->setDataSource(data, field);
    return control;
}

// The edit and its button side by side.
QWidget* withButton(QLineEdit* edit, const QString& buttonCaption, const QString& hint) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    edit->setParent(w);
    auto* b = new QToolButton(w);
    b->setText(buttonCaption.isEmpty() ? QStringLiteral("...") : buttonCaption);
    b->setToolTip(hint);
    // A click on the button leaves the focus in the edit, so the click alone does not end the
    // editing.
    b->setFocusPolicy(Qt::NoFocus);
    h->addWidget(edit, 1);
    h->addWidget(b);
    // The proxy passes the container's focus to the edit; valueEditor() and refreshTexts() also
    // rely on it to find the edit.
    w->setFocusProxy(edit);
    return w;
}

}  // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Writing the property raises event(), which calls selectRow() for this same item. It is
    // already current by then, so the round ends there. With no current item the name is empty.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        setProperty("focusedRow", names_.value(current));
    });
}

QSize PropertyGrid::sizeHint() const {
    constexpr int kValueWidth = 280;
    constexpr int kHeight = 420;
    const QSize base = QTreeWidget::sizeHint();
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // A caption column of 200 gives a width of at least 480 plus the frame and the scroll bar.
    return {std::max(base.width(), headerWidth() + kValueWidth + chrome), std::max(base.height(), kHeight)};
}

void PropertyGrid::addCategory(const QString& name, const QString& caption, const QString& parent, bool collapsed) {
    QTreeWidgetItem* item = parent.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(items_.value(parent));
    item->setText(0, caption);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    // The view holds the spanning and the expanded state, so both can be set only once the item is
    // in the tree.
    item->setFirstColumnSpanned(true);
    item->setExpanded(!collapsed);
    items_.insert(name, item);
    names_.insert(item, name);
}

void PropertyGrid::addRow(const QString& name, const QString& parent, const QString& caption, QWidget* editor) {
    auto* item = new QTreeWidgetItem(items_.value(parent));
    item->setText(0, caption);
    editor->setObjectName(name);
    setItemWidget(item, 1, editor);
    items_.insert(name, item);
    names_.insert(item, name);
    // Only the outer editor is entered here; rowOf() climbs to it from the widgets inside.
    rows_.insert(editor, name);
    editor->installEventFilter(this);
    // Focus and key events go to the inner control, such as the edit beside a button, so the
    // descendants need the filter too. Children created after this call are not watched.
    for (QWidget* w : editor->findChildren<QWidget*>())
        w->installEventFilter(this);
}

DataCheckBox* PropertyGrid::toggle(db::Query* data, const QString& field) {
    auto* c = new DataCheckBox;
    const auto caption = [c] { c->setText(c->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não")); };
    connect(c, &QCheckBox::toggled, c, caption);
    c->setDataSource(data, field);
    // Binding to an unchecked value changes nothing and emits no toggled signal, so the first
    // caption is set by hand.
    caption();
    return c;
}

DataRadioGroup* PropertyGrid::radio(db::Query* data, const QString& field, const QStringList& captions,
                                    const QVariantList& values) {
    auto* g = new DataRadioGroup;
    g->setFlat(true);
    g->setItems(captions, values);
    g->setDataSource(data, field);
    return g;
}

DataEdit* PropertyGrid::text(db::Query* data, const QString& field) { return bound(new DataEdit, data, field); }

DataLookupCombo* PropertyGrid::list(db::Query* data, const QString& field, db::Query* source) {
    auto* c = new DataLookupCombo;
    c->setListSource(source, QStringLiteral("Código"), QStringLiteral("Descrição"));
    c->setDataSource(data, field);
    return c;
}

DataEdit* PropertyGrid::number(db::Query* data, const QString& field, const QString& displayFormat) {
    auto* e = new NumberEdit(displayFormat);
    e->setAlignment(Qt::AlignRight);
    return bound(e, data, field);
}

DataSpinEdit* PropertyGrid::spin(db::Query* data, const QString& field) { return bound(new DataSpinEdit, data, field); }

DataDateEdit* PropertyGrid::date(db::Query* data, const QString& field) { return bound(new DataDateEdit, data, field); }

DataHourEdit* PropertyGrid::time(db::Query* data, const QString& field) { return bound(new DataHourEdit, data, field); }

QWidget* PropertyGrid::textWithButton(db::Query* data, const QString& field, const QString& buttonCaption, const QString& hint) {
    return withButton(text(data, field), buttonCaption, hint);
}

QWidget* PropertyGrid::readOnlyTextWithButton(std::function<QString()> source, const QString& buttonCaption,
                                              const QString& hint) {
    return withButton(new SourcedText(std::move(source)), buttonCaption, hint);
}

// Connects the signal that stands for a change by the user, which differs by control: clicked,
// idClicked and activated stay silent when code sets the value, so moving to another record does
// not run the handler. An unknown row, or an editor of none of the kinds below, gets no
// connection.
void PropertyGrid::onValueChanged(const QString& row, std::function<void()> handler) {
    QWidget* w = valueEditor(row);
    auto done = guarded(this, std::move(handler));
    if (auto* c = qobject_cast<DataCheckBox*>(w)) {
        connect(c, &QCheckBox::clicked, this, done);
    } else if (auto* g = qobject_cast<DataRadioGroup*>(w)) {
        connect(g->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, done);
    } else if (auto* l = qobject_cast<DataLookupCombo*>(w)) {
        connect(l, &QComboBox::activated, this, done);
    } else if (auto* s = qobject_cast<DataSpinEdit*>(w)) {
        // Steps and typing alike: the value reaches the field when the editing ends (the spin's
        // own link may have posted it already).
        auto changed = std::make_shared<bool>(false);
        // valueChanged also fires when the link loads a record, so changes made while it is
        // loading do not count. The flag is shared because both lambdas need the same one.
        connect(s, &QSpinBox::valueChanged, this, [s, changed] { *changed = *changed || !s->dataLink().isLoading(); });
        connect(s, &QSpinBox::editingFinished, this, [s, done, changed]() mutable {
            if (!*changed && !s->dataLink().isDirty())
                return;
            *changed = false;
            // The flag is already cleared, so another editingFinished caused by the handler does
            // not count the same change twice. The record is updated first because the handler
            // expects to find the value in the field.
            s->dataLink().updateRecord();
            done();
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(w); e && dataControlOf(e)) {
        // The edit's own link may post the value before this runs: what counts is a typed change.
        DataLink* link = &dataControlOf(e)->dataLink();
        auto typed = std::make_shared<bool>(false);
        // setText does not emit textEdited, so loading a record or switching a number between its
        // plain and formatted text does not count as typing.
        connect(e, &QLineEdit::textEdited, this, [typed] { *typed = true; });
        // editingFinished also comes when the user leaves without typing. If the link has posted
        // first, it is no longer dirty, but the typed flag still lets the handler run.
        connect(e, &QLineEdit::editingFinished, this, [link, done, typed]() mutable {
            if (!*typed && !link->isDirty())
                return;
            *typed = false;
            if (link->isDirty())
                link->updateRecord();
            done();
        });
    }
}

QWidget* PropertyGrid::editor(const QString& row) const {
    QTreeWidgetItem* item = items_.value(row);
    return item ? itemWidget(item, 1) : nullptr;
}

QWidget* PropertyGrid::valueEditor(const QString& row) const {
    QWidget* w = editor(row);
    // For a text with a button this is the edit, not the container; an editor without a focus
    // proxy is returned itself.
    return w && w->focusProxy() ? w->focusProxy() : w;
}

QToolButton* PropertyGrid::button(const QString& row) const {
    QWidget* w = editor(row);
    // Only direct children are searched, so a tool button nested deeper inside an editor is not
    // taken for the row's own.
    return w ? w->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList PropertyGrid::rowNames() const {
    QStringList names;
    // The iterator takes only a non-const tree, though nothing is changed here. It also visits
    // hidden items and those in collapsed categories.
    for (QTreeWidgetItemIterator it(const_cast<PropertyGrid*>(this)); *it; ++it)
        names << names_.value(*it);
    return names;
}

QString PropertyGrid::caption(const QString& row) const {
    QTreeWidgetItem* item = items_.value(row);
    return item ? item->text(0) : QString();
}

// A category is a known row without an editor; an unknown name is not a category.
bool PropertyGrid::isCategory(const QString& row) const { return items_.contains(row) && !editor(row); }

QString PropertyGrid::rowOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (const auto it = rows_.constFind(w); it != rows_.cend())
            return it.value();
    return {};
}

void PropertyGrid::setRowEnabled(const QString& row, bool enabled) {
    QTreeWidgetItem* item = items_.value(row);
    QWidget* w = editor(row);
    if (!item || !w)
        return;
    if (auto* dc = dataControlOf(valueEditor(row)))
        dc->setDataReadOnly(!enabled);
    // The widget itself stays enabled, so a row that is off can still take the focus.
    // isRowEnabled() reads this property, not the widget's state.
    w->setProperty("rowEnabled", enabled);
    item->setForeground(0, enabled ? palette().text() : QBrush(kGrey));
    QPalette p = w->palette();
    // Both roles are set because edits draw with Text while check boxes and labels draw with
    // WindowText.
    p.setColor(QPalette::Text, enabled ? palette().color(QPalette::Text) : kGrey);
    p.setColor(QPalette::WindowText, enabled ? palette().color(QPalette::WindowText) : kGrey);
    w->setPalette(p);
}

bool PropertyGrid::isRowEnabled(const QString& row) const {
    QWidget* w = editor(row);
    // A row never passed to setRowEnabled() has no such property and counts as on.
    return w && (!w->property("rowEnabled").isValid() || w->property("rowEnabled").toBool());
}

void PropertyGrid::setRowVisible(const QString& row, bool visible) {
    if (QTreeWidgetItem* item = items_.value(row))
        item->setHidden(!visible);
}

bool PropertyGrid::isRowVisible(const QString& row) const {
    QTreeWidgetItem* item = items_.value(row);
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        if (i->isHidden())
            return false;
    return item != nullptr;
}

void PropertyGrid::selectRow(QTreeWidgetItem* item) {
    bool opened = false;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (!p->isExpanded()) {
            p->setExpanded(true);
            opened = true;
        }
    // focusRow() tests the editor's visibility right after this call. Without the forced layout,
    // an editor just uncovered could still be hidden and the focus would go to the grid instead.
    if (opened) {
        // The editors of the rows just opened are shown now, not at the next layout.
        executeDelayedItemsLayout();
        updateEditorGeometries();
    }
    // Keeps the item's own change notice, which comes back here through "focusedRow", from setting
    // it again.
    if (item != currentItem())
        setCurrentItem(item);
    scrollToItem(item);
}

void PropertyGrid::focusRow(const QString& row) {
    QTreeWidgetItem* item = items_.value(row);
    if (!item)
        return;
    selectRow(item);
    QWidget* w = valueEditor(row);
    // A category has no editor, so the grid itself takes the focus.
    if (w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QString PropertyGrid::focusedRow() const { return property("focusedRow").toString(); }

void PropertyGrid::refreshTexts() {
    // SourcedText declares no Q_OBJECT, so dynamic_cast has to tell it from the other edits behind
    // a focus proxy.
    for (QTreeWidgetItem* item : std::as_const(items_))
        if (QWidget* w = itemWidget(item, 1))
            if (auto* t = dynamic_cast<SourcedText*>(w->focusProxy()))
                t->refresh();
}

// The next editor row after `from` that a person sees (hidden rows and closed categories skipped).
void PropertyGrid::moveToNextRow(QTreeWidgetItem* from) {
    QTreeWidgetItemIterator it(from);
    // Goes forward from the item after `from` and does not wrap: from the last shown row nothing
    // moves. An expanded row's own children come before its next sibling.
    for (++it; *it; ++it) {
        QTreeWidgetItem* item = *it;
        bool shown = true;
        for (QTreeWidgetItem* p = item->parent(); p && shown; p = p->parent())
            shown = p->isExpanded();
        if (shown && isRowVisible(names_.value(item)) && itemWidget(item, 1)) {
            focusRow(names_.value(item));
            return;
        }
    }
}

bool PropertyGrid::event(QEvent* e) {
    // "focusedRow" set from outside makes that row the current one.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "focusedRow")
        if (QTreeWidgetItem* item = items_.value(property("focusedRow").toString()))
            selectRow(item);
    return QTreeWidget::event(e);
}

bool PropertyGrid::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only notes the row; the event still reaches the editor.
    if (w && e->type() == QEvent::FocusIn) {
        if (QTreeWidgetItem* item = items_.value(rowOf(w)); item && item != currentItem())
            setCurrentItem(item);
    } else if (w && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool next = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Shift+Tab and other combinations keep their usual effect. The keypad's Enter carries
        // KeypadModifier, which is not in the mask, so it moves on as well.
        if (next && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            if (QTreeWidgetItem* item = items_.value(rowOf(w))) {
                // Taking the focus away ends the editing, which is how the value gets posted: the
                // editor never sees the key, even on the last row, where the focus stays.
                moveToNextRow(item);
                return true;
            }
    }
    return QTreeWidget::eventFilter(watched, e);
}

}  // namespace platform::ui
