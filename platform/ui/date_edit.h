#pragma once
// A date field that may be empty: "dd/mm/yyyy" typed over a mask. Text that is no whole, valid
// date is no date; when the focus leaves with such text the field goes back to its last date (or
// to empty).

#include "core/error.h"

#include <QDate>
#include <QLineEdit>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The date shown; a null QDate when the field is empty or its text is no date.
    QDate date() const;
    // A null date empties the field.
    void setDate(const QDate& date);
    // No digit typed.
    bool isEmpty() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString ultimoTexto_;
};

}  // namespace platform::ui
