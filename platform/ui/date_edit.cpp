/*
 * Holds a masked date line whose last accepted text is kept in ultimoTexto_. The constructor,
 * setDate() and a focus loss with an acceptable text refresh it; a focus loss with other text
 * restores it.
 */
#include "ui/date_edit.h"

#include "text/date_format.h"

namespace platform::ui {

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    ultimoTexto_ = text();
}

DateEdit::~DateEdit() = default;

QDate DateEdit::date() const { return QDate::fromString(text(), kFormato); }

void DateEdit::setDate(const QDate& date) {
    if (date.isValid())
        setText(text::dateToStr(date));
    else
        clear();
    ultimoTexto_ = text();
}

bool DateEdit::isEmpty() const {
    // The mask's slashes stay in text(), so an untouched field reads "//" and only a digit shows
    // that something was typed.
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // Before the edit's own handling, which signals editingFinished for a complete text.
    if (isEmpty() || date().isValid())
        ultimoTexto_ = text();
    else
        setText(ultimoTexto_);
    QLineEdit::focusOutEvent(event);
}

}  // namespace platform::ui
