/*
 * The text held by QLineEdit is the sole store of the number: Value() parses it on demand, and
 * every setter and focus change rewrites it through textoFixo(). Keys pass through keyPressEvent()
 * to trataCaractere(), which edits the text itself or lets QLineEdit act. Gaining focus normalises
 * and selects the text, while losing it runs the range check. Without focus, paintEvent() draws
 * textoExibido() instead of the stored text, so thousands separators never enter the text being
 * edited.
 */
#include "NumEdit.h"

#include "text/number_format.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// Characters as the key handler sees them, besides the printable ones.
constexpr QChar kBackspace(0x08);
constexpr QChar kCopiar(0x03);
constexpr QChar kColar(0x16);
constexpr QChar kRecortar(0x18);

// Keeps the count within what a double carries in fixed notation.
constexpr int kMaxDecimais = 18;

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// The mask uses '.' for the decimal point whatever the locale: 2 gives ".00", 0 gives an empty
// string and so no separator at all.
QString mascaraDecimais(int decimais) {
    return decimais > 0 ? QStringLiteral(".") + QString(decimais, QLatin1Char('0')) : QString();
}

}  // namespace

// formato_ is a reference member, so the object ptBR() returns has to outlive the edit.
TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent), formato_(platform::text::FormatSettings::ptBR()), beep_([] { QApplication::beep(); }) {
    QLineEdit::setAlignment(alinhamento_ | Qt::AlignVCenter);
}

TNumEdit::~TNumEdit() = default;

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    alinhamento_ = alignment & Qt::AlignHorizontal_Mask;
    QLineEdit::setAlignment(alinhamento_ | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

// The value is read before the count changes and is then written back as text. Decimals dropped by
// a lower count are gone, and raising the count again only adds zeros.
void TNumEdit::setDecimals(int decimals) {
    const double valor = Value();
    decimais_ = std::clamp(decimals, 0, kMaxDecimais);
    setText(textoFixo(valor));
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == separador_)
        return;
    separador_ = show;
    update();
}

// Characters other than ASCII digits and the first separator are skipped, so with ',' the text
// "1.234,50" builds "01234.50" and gives 1234.5. The leading "0" makes empty text read as 0 and
// ",5" as 0.5.
double TNumEdit::valorDoTexto(const QString& text, QChar decimalSeparator) {
    QString numero = QStringLiteral("0");
    bool temSeparador = false;
    for (const QChar c : text) {
        if (ehDigito(c)) {
            numero += c;
        } else if (c == decimalSeparator && !temSeparador) {
            numero += QLatin1Char('.');
            temSeparador = true;
        }
    }
    if (numero.endsWith(QLatin1Char('.')))
        numero.chop(1);
    const double valor = numero.toDouble();
    // "-0" and "-" read 0, never a negative zero.
    return valor != 0 && text.startsWith(QLatin1Char('-')) ? -valor : valor;
}

double TNumEdit::Value() const {
    // A text equal to the object name counts as 0; otherwise the digits in a name such as "Edit1"
    // would be read as a value.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return valorDoTexto(text(), formato_.decimalSeparator);
}

void TNumEdit::setValue(double value) {
    setText(textoFixo(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::textoFixo(double value) const {
    return platform::text::formatFloat(QStringLiteral("0") + mascaraDecimais(decimais_), value, formato_);
}

QString TNumEdit::textoExibido() const {
    if (!separador_)
        return textoFixo(Value());
    return platform::text::formatFloat(QStringLiteral("#,##0") + mascaraDecimais(decimais_), Value(), formato_);
}

void TNumEdit::setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

void TNumEdit::bipa() {
    if (beep_)
        beep_();
}

// The limits themselves are allowed. A single limit left at 0 still applies once the other is set:
// MinValue -5 with MaxValue 0 accepts -5 to 0.
bool TNumEdit::foraDaFaixa() const {
    if (minimo_ == 0 && maximo_ == 0)
        return false;
    const double valor = Value();
    return valor < minimo_ || valor > maximo_;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    setText(textoFixo(Value()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // The press that brought the focus arrives after this event and would clear the selection, so
    // the flag tells mousePressEvent() to select again.
    focoPorClique_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    focoPorClique_ = false;
    // Leaving the window or opening a popup is no leaving of the field: the range waits for that.
    const bool saiDoCampo = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // A hidden or disabled field cannot take the focus back, so the range is not enforced on it.
    if (saiDoCampo && isVisible() && isEnabled() && foraDaFaixa()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            bipa();
        selectAll();
        setFocus(Qt::OtherFocusReason);
        // Returning before QLineEdit::focusOutEvent() holds back editingFinished while the value
        // is out of range.
        return;
    }
    update();
    QLineEdit::focusOutEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that gave the focus selects everything; a click while focused places the caret.
    if (focoPorClique_) {
        focoPorClique_ = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The base class would paint the raw text, so the frame and the formatted value are drawn here
    // by hand, inside the same contents rectangle less the text margins.
    QPainter pintor(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &pintor, this);
    constexpr int kMargem = 2;  // QLineEdit's own horizontal margin
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opcao, this)
                           .marginsRemoved(textMargins())
                           .adjusted(kMargem, 0, -kMargem - 1, 0);
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    pintor.setFont(font());
    pintor.drawText(area, static_cast<int>(alinhamento_ | Qt::AlignVCenter), textoExibido());
}

// Shortcuts are turned into their control characters first, so trataCaractere() can judge typing,
// clipboard keys and Backspace by one QChar.
void TNumEdit::keyPressEvent(QKeyEvent* event) {
    QChar c;
    if (event->matches(QKeySequence::Copy))
        c = kCopiar;
    else if (event->matches(QKeySequence::Paste))
        c = kColar;
    else if (event->matches(QKeySequence::Cut))
        c = kRecortar;
    else if (event->key() == Qt::Key_Backspace)
        c = kBackspace;
    else if (event->text().size() == 1 && event->text()[0].isPrint())
        c = event->text()[0];
    else {
        // Not a typed character: caret movement, Delete, Enter, Tab and the like.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (trataCaractere(c))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

// False means the key is finished with, whether applied or refused; true makes keyPressEvent()
// pass it on to QLineEdit.
bool TNumEdit::trataCaractere(QChar c) {
    const QChar separador = formato_.decimalSeparator;
    // Either key types the locale's separator, so the keypad's '.' works where the text needs ','.
    if (c == u',' || c == u'.')
        c = separador;

    const bool controle = c == kBackspace || c == kCopiar || c == kColar || c == kRecortar;
    if (!(ehDigito(c) || c == u'-' || c == separador || controle)) {
        bipa();
        return false;
    }
    const bool selecao = hasSelectedText();
    const bool tudoSelecionado = selecao && selectedText() == text();
    // With a selection the caret may sit at either end, so its start is taken as the editing
    // position.
    const int cursor = selecao ? selectionStart() : cursorPosition();
    // Nothing goes before the minus sign.
    if (Value() < 0 && cursor == 0 && !selecao && c != u'-') {
        bipa();
        return false;
    }
    if (c == separador && decimais_ == 0) {
        bipa();
        return false;
    }

    // The minus key toggles the sign wherever the caret is, moving the caret along with its digit.
    // At value 0 it does nothing, unless the whole text is selected and a new negative number
    // begins.
    if (c == u'-') {
        if (tudoSelecionado) {
            insert(QStringLiteral("-"));
            return false;
        }
        const double valor = Value();
        if (valor > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(cursor + 1);
        } else if (valor < 0) {
            setText(text().mid(1));
            setCursorPosition(std::max(0, cursor - 1));
        }
        return false;
    }

    if (c == separador) {
        const qsizetype existente = text().indexOf(separador);
        // A second separator is not inserted; the caret jumps behind the existing one, to position
        // 3 in "12,50".
        if (existente >= 0 && !tudoSelecionado) {
            setCursorPosition(static_cast<int>(existente) + 1);
            return false;
        }
        if (selecao && !tudoSelecionado)
            del();
        if (!tudoSelecionado) {
            const int posicao = cursorPosition();
            // Digits behind the caret become decimals, so the surplus is cut first: with 2
            // decimals, ',' at position 2 of "12345" leaves "1234" and then gives "12,34".
            if (text().size() - posicao > decimais_) {
                setText(text().left(posicao + decimais_));
                setCursorPosition(posicao);
            }
        }
        insert(QString(separador));
        return false;
    }

    if (ehDigito(c)) {
        // Behind the separator with the decimals complete, a digit shifts them; at the end it is refused.
        const QString atual = text();
        const qsizetype posSeparador = atual.indexOf(separador);
        if (!selecao && posSeparador >= 0 && cursor > posSeparador && atual.size() - posSeparador - 1 >= decimais_) {
            if (cursor >= atual.size()) {
                bipa();
                return false;
            }
            // Dropping the last decimal makes room and keeps the count fixed: in "12,34" with the
            // caret at 3, typing 9 gives "12,3" and then "12,93".
            setText(atual.left(atual.size() - 1));
            setCursorPosition(cursor);
        }
        insert(QString(c));
        return false;
    }

    return true;  // Backspace, copy, paste, cut: the edit's own
}
