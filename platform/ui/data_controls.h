#pragma once
// Data-aware controls: each shows one field of a Query's current row, follows the query as it
// moves or changes, puts it into edit when the user changes the control and hands the value to
// the field when the user leaves it. An exit handler may refuse the leaving: the focus goes back to
// the control, a click that took the focus away does not act, and the other controls' exits wait
// until the refusal is over.
//
//     auto* edtNome = new DataEdit(this);
//     edtNome->setDataSource(&MainTable, QStringLiteral("NOME"));
//     edtNome->dataLink().OnExit = [this](QWidget*) { confereNome(); };   // may throw Abort

#include "core/error.h"
#include "db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <functional>
#include <optional>

#include "ui/date_edit.h"

class QButtonGroup;

namespace platform::ui {

// The tie of one control to one field.
class TARVO_PLATFORM_EXPORT DataLink {
public:
    using Handler = std::function<void(QWidget* Sender)>;

    // `refresh` shows the field's value in the control; `writeBack` hands the control's value to
    // the field (through write()).
    DataLink(QWidget* control, std::function<void()> refresh, std::function<void()> writeBack);
    ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    // The query must outlive the tie (or be unset first).
    void setDataSource(db::Query* query, const QString& fieldName);
    db::Query* query() const { return query_; }
    const QString& fieldName() const { return fieldName_; }
    // The field of the current row; nothing while the query is closed or lacks it.
    std::optional<db::Field> field() const;

    // The user changed the control: the query goes into edit, the value is handed over on leaving.
    void userChanged();
    bool isDirty() const { return dirty_; }
    // Hands a changed value to the field now, without the exit handler.
    void updateRecord();
    // Leaving the control: the value to the field, then the exit handler. A refusal (any
    // exception) puts the focus back; a message other than a silent abort goes to the sink.
    // Nothing runs while another control of the window is being left (ControlExit).
    void leave();
    Handler OnExit;

    // The control's focus-out: `base` runs the widget's own handling, then the control is left.
    void focusOut(const std::function<void()>& base);
    // An editingFinished that no focus change brought (as from a script) leaves the control too.
    void finished();

    // True while the control is being filled from the field (a load, not a user's change).
    bool isLoading() const { return loading_; }
    void refresh();

    // Writes `value` to the field, putting the query into edit first.
    void write(const QVariant& value);
    // A typed text as the field's type reads it: pt-BR numbers and dates; '' is Null.
    void writeText(const QString& text);

private:
    QWidget* control_;
    std::function<void()> refresh_;
    std::function<void()> writeBack_;
    db::Query* query_ = nullptr;
    QString fieldName_;
    int observer_ = 0;
    bool dirty_ = false;
    bool loading_ = false;
    bool leaving_ = false;
    bool inFocusOut_ = false;
};

// What every data control offers a form: its tie, and a read-only switch that covers the
// control's look too.
class TARVO_PLATFORM_EXPORT DataControl {
public:
    virtual ~DataControl();
    DataLink& dataLink() { return link_; }
    const DataLink& dataLink() const { return link_; }
    virtual void setDataReadOnly(bool readOnly) = 0;
    virtual bool isDataReadOnly() const = 0;
    void setDataSource(db::Query* query, const QString& fieldName) { link_.setDataSource(query, fieldName); }

protected:
    DataControl(QWidget* control, std::function<void()> refresh, std::function<void()> writeBack)
        : link_(control, std::move(refresh), std::move(writeBack)) {}
    DataLink link_;
};

// The background of a read-only edit.
TARVO_PLATFORM_EXPORT QColor readOnlyColor();

class TARVO_PLATFORM_EXPORT DataEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override;
    bool isDataReadOnly() const override { return isReadOnly(); }
    // Typed letters become capitals.
    void setUpperCase(bool on) { upperCase_ = on; }
    bool upperCase() const { return upperCase_; }
    // Sees the keys (F3 and the like) before the edit; true when it took the key. Runs guarded.
    std::function<bool(QKeyEvent* Key)> OnKeyDown;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual QString fieldText() const;
    // Hands the edit's text to the field.
    virtual void writeFieldText();

private:
    bool upperCase_ = false;
};

// "!90:00;1;_": hours and minutes typed over a mask, kept as the text "HH:MM"; over a date-time
// field it shows the time and writes the time into the field's date (30/12/1899 when empty); over a
// number field, the time as a fraction of a day.
class TARVO_PLATFORM_EXPORT DataHourEdit : public DataEdit {
    Q_OBJECT
public:
    explicit DataHourEdit(QWidget* parent = nullptr);

protected:
    QString fieldText() const override;
    void writeFieldText() override;
};

// "99/99/9999" over a date field.
class TARVO_PLATFORM_EXPORT DataDateEdit : public DateEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataDateEdit(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override;
    bool isDataReadOnly() const override { return isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A multi-line memo: Enter inserts a line break.
class TARVO_PLATFORM_EXPORT DataMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override;
    bool isDataReadOnly() const override { return isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Checked when the field holds the checked value ("1" unless set); Null shows unchecked.
class TARVO_PLATFORM_EXPORT DataCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DataCheckBox(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override { readOnly_ = readOnly; }
    bool isDataReadOnly() const override { return readOnly_; }
    void setStoredValues(const QVariant& checked, const QVariant& unchecked);

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QVariant checkedValue_{QStringLiteral("1")};
    QVariant uncheckedValue_{QStringLiteral("0")};
    bool readOnly_ = false;
};

// Radio items, each with the value it stores (text or number).
class TARVO_PLATFORM_EXPORT DataRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    explicit DataRadioGroup(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override;
    bool isDataReadOnly() const override { return readOnly_; }
    // The items' captions and stored values, in order.
    void setItems(const QStringList& captions, const QVariantList& values);
    // The items laid out in `columns` columns, filled column by column (1 by default).
    void setColumns(int columns);
    int columns() const { return columns_; }
    // The chosen item; -1 when the field matches none.
    int itemIndex() const;
    QString itemCaption() const;
    // Chooses an item as a user's click would.
    void chooseItem(int index);
    const QStringList& captions() const { return captions_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeItems();
    QButtonGroup* group_;
    int columns_ = 1;
    QStringList captions_;
    QVariantList values_;
    bool readOnly_ = false;
};

// A combo over a list query: shows the list field, stores the key field.
class TARVO_PLATFORM_EXPORT DataLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DataLookupCombo(QWidget* parent = nullptr);
    ~DataLookupCombo() override;
    void setDataReadOnly(bool readOnly) override { readOnly_ = readOnly; }
    bool isDataReadOnly() const override { return readOnly_; }
    // The entries: the list query's rows, read again whenever it opens.
    void setListSource(db::Query* list, const QString& keyField, const QString& listField);
    void reloadList();
    // After the user chose an entry.
    std::function<void()> OnCloseUp;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    db::Query* list_ = nullptr;
    int listObserver_ = 0;
    QString keyField_;
    QString listField_;
    bool readOnly_ = false;
};

class TARVO_PLATFORM_EXPORT DataSpinEdit : public QSpinBox, public DataControl {
    Q_OBJECT
public:
    explicit DataSpinEdit(QWidget* parent = nullptr);
    void setDataReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    bool isDataReadOnly() const override { return isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Shows the field, with its own display mask or else the field's.
class TARVO_PLATFORM_EXPORT DataLabel : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit DataLabel(QWidget* parent = nullptr);
    void setDataReadOnly(bool) override {}
    bool isDataReadOnly() const override { return true; }
    void setDisplayFormat(const QString& mask) { format_ = mask; }

private:
    QString format_;
};

// The data control `widget` is, if any.
TARVO_PLATFORM_EXPORT DataControl* dataControlOf(QObject* widget);

}  // namespace platform::ui
