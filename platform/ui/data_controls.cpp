/*
 * Ties widgets to query fields through one DataLink per control, to which the control gives two
 * callbacks: one shows the field, the other writes it back. A notification from the query runs
 * refresh(), which fills the control; a user's change runs userChanged(), which marks it dirty and
 * puts a browsing query into edit; leave() writes the value, calls OnExit and, on an exception,
 * takes the focus back. Check boxes, radio groups and combos write as soon as they are clicked,
 * while text, date and spin controls wait for the exit. Four flags in DataLink keep these paths
 * from setting each other off.
 */
#include "ui/data_controls.h"

#include "db/query.h"
#include "text/date_format.h"
#include "text/display.h"
#include "text/number_format.h"
#include "ui/control_exit.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <cmath>

namespace platform::ui {

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Two values stored alike ("1" and 1 match).
bool sameStored(const QVariant& a, const QVariant& b) {
    // Null matches only Null; settling it here leaves two real values for the text comparison.
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    return text::displayText(a) == text::displayText(b);
}

void paintReadOnly(QWidget* w, bool readOnly) {
    QPalette p = w->palette();
    // The editable colour comes from the application's palette, because the widget's own may still
    // hold the read-only grey.
    p.setColor(QPalette::Base, readOnly ? readOnlyColor() : QApplication::palette(w).color(QPalette::Base));
    w->setPalette(p);
}

}  // namespace

QColor readOnlyColor() { return QColor(0xF0, 0xF0, 0xF0); }

// ---- DataLink

DataLink::DataLink(QWidget* control, std::function<void()> refresh, std::function<void()> writeBack)
    : control_(control), refresh_(std::move(refresh)), writeBack_(std::move(writeBack)) {}

// The observer captures this link, so it must be gone from the query before the link is.
DataLink::~DataLink() {
    if (query_)
        query_->removeObserver(observer_);
}

void DataLink::setDataSource(db::Query* query, const QString& fieldName) {
    if (query_)
        query_->removeObserver(observer_);
    query_ = query;
    fieldName_ = fieldName;
    if (query_) {
        observer_ = query_->addObserver([this](db::Query::Change change, int field) {
            // The query is going away: the pointer is dropped so that neither the destructor nor a
            // later setDataSource() calls into it. The control keeps showing its last value.
            if (change == db::Query::Change::Destroyed) {
                query_ = nullptr;
                return;
            }
            // A state change alters no value, and a refresh on the move to edit would put the old
            // value over what the user has just typed.
            if (change == db::Query::Change::State)
                return;
            // A change to another field is skipped. A negative index names no single field, so it
            // refreshes.
            if (change == db::Query::Change::Field && field >= 0 && query_->FieldIndex(fieldName_) != field)
                return;
            refresh();
        });
    }
    // Runs with a null query too, which empties the control of the former field's value.
    refresh();
}

std::optional<db::Field> DataLink::field() const {
    if (!query_ || !query_->Active() || !query_->HasField(fieldName_))
        return std::nullopt;
    return query_->FieldByName(fieldName_);
}

void DataLink::refresh() {
    // While leaving, a value not yet written is protected: a notification raised by Edit() inside
    // write() would otherwise load the old value over it. Once updateRecord() has cleared dirty_,
    // refreshes pass again, so a field changed by OnExit is shown.
    if (leaving_ && dirty_)
        return;
    // Filling a memo or a spin box emits the same signal as typing does; loading_ lets
    // userChanged() tell them apart.
    loading_ = true;
    dirty_ = false;
    try {
        refresh_();
    } catch (...) {
        // Left set after a failed load, the flag would make userChanged() ignore the user from
        // then on.
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void DataLink::userChanged() {
    if (loading_)
        return;
    // Marked whatever state the query is in, so that the next leave() tries the write.
    dirty_ = true;
    if (query_ && query_->Active() && query_->State() == db::DataSetState::Browse)
        runGuarded(control_, [this] { query_->Edit(); });
}

void DataLink::write(const QVariant& value) {
    const auto f = field();
    if (!f)
        return;
    // Only a browsing query is put into edit; in other states the value goes straight to the
    // field.
    if (query_->State() == db::DataSetState::Browse)
        query_->Edit();
    f->setValue(value);
}

// An unreadable text throws before anything is written. Through updateRecord() the exception
// reaches leave(), which gives the focus back with the typed text still in the control.
void DataLink::writeText(const QString& typed) {
    const auto f = field();
    if (!f)
        return;
    const QString text = typed.trimmed();
    switch (f->DataType()) {
    case db::FieldType::Integer:
    case db::FieldType::Float: {
        if (text.isEmpty()) {
            write({});
            return;
        }
        bool ok = false;
        const double n = text::parseNumber(text, &ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(text));
        write(n);
        return;
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // A text without a digit counts as empty, so a blank mask such as "__/__/____" writes Null
        // instead of failing as a date.
        bool digits = false;
        for (const QChar c : text)
            digits = digits || c.isDigit();
        if (!digits) {
            write({});
            return;
        }
        const auto d = text::strToDateTime(text);
        if (!d)
            throw Error(QStringLiteral("'%1' não é uma data válida.").arg(text));
        write(*d);
        return;
    }
    default:
        // Other types get the text as typed, with its outer spaces; the trimmed copy serves only
        // numbers and dates.
        write(typed);
    }
}

void DataLink::updateRecord() {
    if (!dirty_)
        return;
    // The mark is cleared only after the write succeeds. If it throws, the control stays dirty and
    // the next leaving tries again.
    writeBack_();
    dirty_ = false;
}

void DataLink::leave() {
    // leaving_ stops this control from re-entering its own exit, as when a message box takes the
    // focus; waits() covers its neighbours.
    if (leaving_ || ControlExit::waits(control_))
        return;
    // Declared outside the try so that it still stands in the catch: the neighbours' exits must be
    // held back while the focus returns and the sink handles the error.
    const ControlExit saindo(control_);
    leaving_ = true;
    const auto fim = qScopeGuard([this] { leaving_ = false; });
    try {
        updateRecord();
        // Runs even when nothing was changed, and after the write, so the handler finds the new
        // value in the field.
        if (OnExit)
            OnExit(control_);
    } catch (...) {
        takeFocusBack(control_);
        exceptionSinkFor(control_)->handle(std::current_exception());
    }
}

void DataLink::focusOut(const std::function<void()>& base) {
    // The widget's own handling may emit editingFinished, which calls finished(). The flag makes
    // that call do nothing, so the exit runs once, after the base handling is complete.
    inFocusOut_ = true;
    base();
    inFocusOut_ = false;
    leave();
}

void DataLink::finished() {
    // Enter also emits editingFinished, but the control keeps the focus then and is not being
    // left.
    if (!inFocusOut_ && !control_->hasFocus())
        leave();
}

DataControl::~DataControl() = default;

// DataControl is not a QObject, so this casts across to the widget's other base; a widget without
// that base gives null.
DataControl* dataControlOf(QObject* widget) { return dynamic_cast<DataControl*>(widget); }

// ---- DataEdit

DataEdit::DataEdit(QWidget* parent)
    : QLineEdit(parent),
      DataControl(this, [this] { setText(fieldText()); setCursorPosition(0); },
            [this] { writeFieldText(); }) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (upperCase_ && typed != typed.toUpper()) {
            // setText() moves the cursor to the end, so its place is kept for typing in the middle
            // of a text. It does not emit textEdited, so this handler is not entered again.
            const int at = cursorPosition();
            setText(typed.toUpper());
            setCursorPosition(at);
        }
        link_.userChanged();
    });
    // A change signalled without a focus change (as a script does) leaves the control too.
    connect(this, &QLineEdit::editingFinished, this, [this] { link_.finished(); });
}

QString DataEdit::fieldText() const {
    const auto f = link_.field();
    return f ? f->AsString() : QString();
}

void DataEdit::setDataReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    paintReadOnly(this, readOnly);
}

void DataEdit::focusOutEvent(QFocusEvent* event) {
    link_.focusOut([&] { QLineEdit::focusOutEvent(event); });
}

void DataEdit::keyPressEvent(QKeyEvent* event) {
    bool tomada = false;
    if (OnKeyDown)
        runGuarded(this, [&] { tomada = OnKeyDown(event); });
    if (!tomada)
        QLineEdit::keyPressEvent(event);
}

void DataEdit::writeFieldText() { link_.writeText(text()); }

DataHourEdit::DataHourEdit(QWidget* parent) : DataEdit(parent) { setInputMask(QStringLiteral("90:00;_")); }

namespace {

bool isDateField(const db::Field& f) {
    return f.DataType() == db::FieldType::Date || f.DataType() == db::FieldType::DateTime;
}

bool isNumberField(const db::Field& f) {
    return f.DataType() == db::FieldType::Integer || f.DataType() == db::FieldType::Float;
}

}  // namespace

QString DataHourEdit::fieldText() const {
    const auto f = link_.field();
    if (f && isNumberField(*f) && !f->IsNull()) {
        // Rounded because a minute is seldom an exact fraction of a day. 1.25 gives 1800 minutes,
        // and the remainder by 1440 is 360, shown as 06:00; 0.99999 rounds to 1440 and wraps to
        // 00:00.
        const int minutes = int(std::lround(f->AsFloat() * 24 * 60)) % (24 * 60);
        return QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("hh:mm"));
    }
    if (f && isDateField(*f))
        return f->IsNull() ? QString() : f->AsDateTime().time().toString(QStringLiteral("hh:mm"));
    return DataEdit::fieldText();
}

void DataHourEdit::writeFieldText() {
    const auto f = link_.field();
    if (!f || !(isDateField(*f) || isNumberField(*f))) {
        DataEdit::writeFieldText();
        return;
    }
    QString typed = displayText();
    // With the blanks and the colon removed, an untouched "__:__" leaves nothing and writes Null,
    // not midnight.
    if (typed.remove(QLatin1Char('_')).remove(QLatin1Char(':')).trimmed().isEmpty()) {
        link_.write({});
        return;
    }
    // Blanks count as zeros: "08:3_" is read as 08:30 and "_8:__" as 08:00. An hour such as 25:00
    // gives an invalid time and is refused.
    const QTime time = QTime::fromString(displayText().replace(QLatin1Char('_'), QLatin1Char('0')), QStringLiteral("hh:mm"));
    if (!time.isValid())
        throw Error(QStringLiteral("'%1' não é uma hora válida.").arg(displayText()));
    if (isNumberField(*f)) {
        // 06:30 is 390 minutes, stored as 390 / 1440, about 0.2708; the rounding in fieldText()
        // brings back the same 390.
        link_.write((time.hour() * 60 + time.minute()) / (24.0 * 60));
        return;
    }
    // Only the time is replaced; a field that already has a date keeps it.
    const QDate date = f->IsNull() ? QDate(1899, 12, 30) : f->AsDateTime().date();
    link_.write(QDateTime(date, time));
}

// ---- DataDateEdit

DataDateEdit::DataDateEdit(QWidget* parent)
    : DateEdit(parent),
      DataControl(this,
            [this] {
                const auto f = link_.field();
                // An invalid QDate stands for no date, shown both for Null and when there is no
                // field.
                setDate(f && !f->IsNull() ? f->AsDateTime().date() : QDate());
            },
            [this] { link_.write(isEmpty() ? QVariant() : QVariant(QDateTime(date(), QTime(0, 0)))); }) {
    connect(this, &QLineEdit::textEdited, this, [this] { link_.userChanged(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { link_.finished(); });
}

void DataDateEdit::setDataReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    paintReadOnly(this, readOnly);
}

void DataDateEdit::focusOutEvent(QFocusEvent* event) {
    // An incomplete date goes back to the last one first.
    link_.focusOut([&] { DateEdit::focusOutEvent(event); });
}

// ---- DataMemo

DataMemo::DataMemo(QWidget* parent)
    : QPlainTextEdit(parent),
      DataControl(this,
            [this] {
                const auto f = link_.field();
                setPlainText(f ? f->AsString() : QString());
            },
            [this] { link_.write(toPlainText()); }) {
    // This signal also fires when a refresh fills the memo; userChanged() drops it then because
    // loading_ is set.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { link_.userChanged(); });
}

void DataMemo::setDataReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    paintReadOnly(this, readOnly);
}

void DataMemo::focusOutEvent(QFocusEvent* event) {
    link_.focusOut([&] { QPlainTextEdit::focusOutEvent(event); });
}

// ---- DataCheckBox

DataCheckBox::DataCheckBox(QWidget* parent)
    : QCheckBox(parent),
      DataControl(this,
            [this] {
                const auto f = link_.field();
                // Compared as text, so a numeric field holding 1 matches the stored value "1".
                setChecked(f && !f->IsNull() && sameStored(f->Value(), checkedValue_));
            },
            [this] { link_.write(isChecked() ? checkedValue_ : uncheckedValue_); }) {
    // clicked comes from the user, not from the setChecked() of a refresh. The value is written at
    // once, so the later leave() usually has only OnExit to run.
    connect(this, &QCheckBox::clicked, this, [this] {
        link_.userChanged();
        runGuarded(this, [this] { link_.updateRecord(); });
    });
}

void DataCheckBox::setStoredValues(const QVariant& checked, const QVariant& unchecked) {
    checkedValue_ = checked;
    uncheckedValue_ = unchecked;
    // The same field value may now count as checked or not, so the box is drawn again from the
    // field.
    link_.refresh();
}

void DataCheckBox::nextCheckState() {
    if (!readOnly_)
        QCheckBox::nextCheckState();
}

void DataCheckBox::focusOutEvent(QFocusEvent* event) {
    link_.focusOut([&] { QCheckBox::focusOutEvent(event); });
}

// ---- DataRadioGroup

DataRadioGroup::DataRadioGroup(QWidget* parent)
    : QGroupBox(parent),
      DataControl(this,
            [this] {
                const int index = itemIndex();
                // An exclusive group does not let its checked button be unchecked, so without this
                // a field matching no item would leave the old choice showing.
                group_->setExclusive(false);
                for (QAbstractButton* b : group_->buttons())
                    b->setChecked(group_->id(b) == index);
                group_->setExclusive(true);
            },
            [this] {
                const int chosen = group_->checkedId();
                // With no item chosen the id is -1 and the field keeps its value.
                if (chosen >= 0)
                    link_.write(values_.value(chosen));
            }),
      group_(new QButtonGroup(this)) {
    // arrangeItems() casts layout() to this grid, so the group must not be given another kind of
    // layout.
    new QGridLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        link_.userChanged();
        runGuarded(this, [this] { link_.updateRecord(); });
    });
}

void DataRadioGroup::setItems(const QStringList& captions, const QVariantList& values) {
    // A deleted button leaves the group by itself; buttons() returns a separate list, so the loop
    // is not disturbed.
    for (QAbstractButton* b : group_->buttons())
        delete b;
    captions_ = captions;
    values_ = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(captions[i], this);
        // The items, not the group box, receive the keys, clicks and focus changes, so the group
        // watches them through eventFilter().
        item->installEventFilter(this);
        // The id is the index into captions_ and values_, which the callbacks and arrangeItems()
        // rely on.
        group_->addButton(item, i);
    }
    arrangeItems();
    link_.refresh();
}

void DataRadioGroup::setColumns(int columns) {
    // At least one column, since arrangeItems() divides by this number.
    columns_ = qMax(1, columns);
    arrangeItems();
}

// Column by column: each column but the last holds ceil(items / columns) items.
void DataRadioGroup::arrangeItems() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QList<QAbstractButton*> items = group_->buttons();
    // Seven items in three columns give (7 + 2) / 3 = 3 per column: item 5 goes to row 2 of column
    // 1, and item 6 to the top of column 2.
    const int perColumn = qMax(1, int((items.size() + columns_ - 1) / columns_));
    for (QAbstractButton* b : items) {
        grid->removeWidget(b);
        const int i = group_->id(b);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
}

// Reads the field, not the buttons, so it follows the query. If two items store the same value,
// the first one is returned.
int DataRadioGroup::itemIndex() const {
    const auto f = link_.field();
    if (!f || f->IsNull())
        return -1;
    for (int i = 0; i < values_.size(); ++i)
        if (sameStored(f->Value(), values_[i]))
            return i;
    return -1;
}

QString DataRadioGroup::itemCaption() const {
    const int index = itemIndex();
    return index >= 0 ? captions_.value(index) : QString();
}

void DataRadioGroup::chooseItem(int index) {
    // click() emits idClicked, so the choice is written as for a user; setChecked() would only
    // change the look. An index without a button does nothing.
    if (QAbstractButton* b = group_->button(index))
        b->click();
}

void DataRadioGroup::setDataReadOnly(bool readOnly) { readOnly_ = readOnly; }

bool DataRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    // Read-only: the items take no click and no key.
    if (readOnly_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                      event->type() == QEvent::KeyPress))
        return true;
    // Moving between two items keeps the focus inside the group and is not an exit. The
    // application's focus widget is already the new one when this event arrives.
    if (event->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget()))
        link_.leave();
    return QGroupBox::eventFilter(watched, event);
}

// ---- DataLookupCombo

DataLookupCombo::DataLookupCombo(QWidget* parent)
    : QComboBox(parent),
      DataControl(this,
            [this] {
                const auto f = link_.field();
                // Stays -1, showing no entry, when the field is Null or its value is not in the
                // list.
                int index = -1;
                if (f && !f->IsNull())
                    for (int i = 0; i < count() && index < 0; ++i)
                        if (sameStored(itemData(i), f->Value()))
                            index = i;
                setCurrentIndex(index);
            },
            [this] { link_.write(currentIndex() >= 0 ? itemData(currentIndex()) : QVariant()); }) {
    connect(this, &QComboBox::activated, this, platform::ui::guarded(this, [this] {
        if (readOnly_) {
            // The user can still pick an entry in a read-only combo; the refresh puts the field's
            // own back.
            link_.refresh();
            return;
        }
        link_.userChanged();
        // Written before OnCloseUp, so that the handler reads the chosen key from the field.
        link_.updateRecord();
        if (OnCloseUp)
            OnCloseUp();
    }));
}

DataLookupCombo::~DataLookupCombo() {
    if (list_)
        list_->removeObserver(listObserver_);
}

void DataLookupCombo::setListSource(db::Query* list, const QString& keyField, const QString& listField) {
    if (list_)
        list_->removeObserver(listObserver_);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list_)
        listObserver_ = list_->addObserver([this](db::Query::Change change, int) {
            // The entries already loaded stay in the combo until the next reloadList().
            if (change == db::Query::Change::Destroyed)
                list_ = nullptr;
            else if (change == db::Query::Change::Opened || change == db::Query::Change::Closed ||
                change == db::Query::Change::Rows)
                reloadList();
        });
    reloadList();
}

void DataLookupCombo::reloadList() {
    // clear() and addItem() move the current index; listeners must not take those passing steps
    // for a choice. The block also covers the refresh at the end.
    const QSignalBlocker quiet(this);
    clear();
    if (list_ && list_->Active()) {
        const int key = list_->FieldByName(keyField_).Index();
        const int shown = list_->FieldByName(listField_).Index();
        for (int r = 0; r < list_->RecordCount(); ++r)
            addItem(text::displayText(list_->value(r, shown)), list_->value(r, key));
    }
    // Clearing the entries lost the selection, so it is looked up again from the field. With no
    // open list the combo is empty and shows nothing.
    link_.refresh();
}

void DataLookupCombo::focusOutEvent(QFocusEvent* event) {
    link_.focusOut([&] { QComboBox::focusOutEvent(event); });
}

// ---- DataSpinEdit

DataSpinEdit::DataSpinEdit(QWidget* parent)
    : QSpinBox(parent),
      DataControl(this,
            [this] {
                const auto f = link_.field();
                setValue(f ? int(f->AsInteger()) : 0);
            },
            [this] { link_.write(value()); }) {
    // The default range of 0 to 99 would clamp larger or negative field values as they are shown.
    setRange(-2147483647, 2147483647);
    // valueChanged fires for loads as well as for the user's steps; loading_ filters out the
    // loads.
    connect(this, &QSpinBox::valueChanged, this, [this] { link_.userChanged(); });
    connect(this, &QSpinBox::editingFinished, this, [this] { link_.finished(); });
}

void DataSpinEdit::focusOutEvent(QFocusEvent* event) {
    link_.focusOut([&] { QSpinBox::focusOutEvent(event); });
}

// ---- DataLabel

DataLabel::DataLabel(QWidget* parent)
    : QLabel(parent),
      DataControl(this,
            [this] {
                // The label's own mask wins over the field's. Its write-back is empty because a
                // label only shows.
                const auto f = link_.field();
                setText(f ? text::displayText(f->Value(), format_.isEmpty() ? f->DisplayFormat() : format_) : QString());
            },
            [] {}) {}

}  // namespace platform::ui
