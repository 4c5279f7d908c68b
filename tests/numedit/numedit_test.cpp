/*
 * Drives TNumEdit, a line edit for decimal numbers, through its text conversion, key handling,
 * focus and painting. The field has two texts: text() holds the plain number that is edited
 * ("1234,50"), and textoExibido() the one painted without focus, with thousands separators if
 * wanted ("1.234,50"). Keys are checked as they are typed, but the range only when the focus
 * leaves. Tests that need focus use Campo, whose window must be active first; the painting tests
 * compare pixels with a plain QLineEdit.
 */
#include "NumEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A number field and a plain field after it, the beeps counted.
struct Campo {
    // Declared before the edits because it is their parent; it also deletes them. Tab goes from
    // numero to proximo because they are created in that order.
    QWidget janela;
    TNumEdit* numero = new TNumEdit(&janela);
    QLineEdit* proximo = new QLineEdit(&janela);
    int bipes = 0;

    Campo() {
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(numero);
        layout->addWidget(proximo);
        // Replaces the audible beep with a counter, which lets the tests see a refused key or
        // value.
        numero->setBeep([this] { ++bipes; });
    }
    void mostraAtiva() {
        janela.show();
        janela.activateWindow();
        // Focus is reported only in an active window. A failed ASSERT leaves just this method, not
        // the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
};

TEST(NumEdit, ReadsTheValueFromTheText) {
    // Points are dropped as thousands separators and the first comma counts, so "1,2,3" reads as
    // 1.23. Text without digits gives 0, and a blank after the minus sign is ignored.
    const struct {
        const char* texto;
        double valor;
    } casos[] = {
        {"1.234,56", 1234.56}, {"-12", -12}, {"abc", 0}, {"", 0}, {"1,2,3", 1.23},
        {"12,", 12},           {",5", 0.5},  {"-", 0},   {"-0", 0}, {"- 7", -7},
    };
    for (const auto& c : casos) {
        const double lido = TNumEdit::valorDoTexto(QString::fromUtf8(c.texto), QLatin1Char(','));
        EXPECT_DOUBLE_EQ(lido, c.valor) << c.texto;
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign of "-" and "-0" needs its own
        // check.
        EXPECT_FALSE(std::signbit(lido) && lido == 0) << c.texto << ": negative zero";
    }
}

TEST(NumEdit, WritesFixedAndPaintsFormatted) {
    const struct {
        int decimais;
        bool separador;
        double valor;
        const char* texto;
        const char* exibido;
    } casos[] = {
        {2, true, 1234.5, "1234,50", "1.234,50"},
        {2, false, 1234.5, "1234,50", "1234,50"},
        {2, true, -1234567.891, "-1234567,89", "-1.234.567,89"},
        {0, true, 1, "1", "1"},
        {3, true, 0, "0,000", "0,000"},
    };
    for (const auto& c : casos) {
        TNumEdit edit;
        edit.setDecimals(c.decimais);
        edit.setShowSeparator(c.separador);
        edit.setValue(c.valor);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(edit.textoExibido(), QString::fromUtf8(c.exibido)) << c.valor;
        // grab() makes the widget paint itself, which runs the drawing code for each format
        // without a visible window.
        EXPECT_FALSE(edit.grab().isNull());
    }

    TNumEdit edit;
    edit.setValue(2.5);
    // Changing the decimals rewrites the text already there, from the value 2.5 to "2,500".
    edit.setDecimals(3);
    EXPECT_EQ(edit.text(), QStringLiteral("2,500"));
    edit.setObjectName(QStringLiteral("edtPagina"));
    // A text without digits, even the field's own name, is accepted by setText and has the value
    // 0.
    edit.setText(QStringLiteral("edtPagina"));
    EXPECT_EQ(edit.Value(), 0);
}

TEST(NumEdit, KeyRules) {
    constexpr int kTudo = -1;  // whole text selected
    // With complete decimals an inserted digit pushes out the last one: "9" at 2 in "1,55" gives
    // "1,955", cut to "1,95". A separator typed early cuts likewise: "12345" at 1 becomes
    // "1,2345", then "1,23". A refused key beeps and leaves the text alone; a minus on zero
    // changes nothing but does not beep.
    const struct {
        const char* caso;
        int decimais;
        const char* texto;
        int cursor;
        const char* teclas;  // '\b' is Backspace
        const char* depois;
        int bipes;
        int cursorDepois;  // -1: not checked
    } casos[] = {
        {"no decimals refuses the separator", 0, "", 0, ",.", "", 2, -1},
        {"decimals complete at the end", 2, "", 0, "1,555", "1,55", 1, 4},
        {"point is the separator", 2, "", 0, "3.5", "3,5", 0, -1},
        {"a digit shifts complete decimals", 2, "1,55", 2, "9", "1,95", 0, 3},
        {"letters refused", 2, "12", 2, "a ", "12", 2, -1},
        {"minus makes it negative", 2, "12", 1, "-", "-12", 0, 2},
        {"minus makes it positive", 2, "-12", 3, "-", "12", 0, 2},
        {"minus leaves zero alone", 2, "0,00", 4, "-", "0,00", 0, -1},
        {"minus replaces a whole selection", 2, "12,34", kTudo, "-", "-", 0, -1},
        {"nothing before the minus sign", 2, "-12", 0, "5", "-12", 1, -1},
        {"separator jumps behind the one there", 2, "12,34", 1, ",", "12,34", 0, 3},
        {"separator cuts what exceeds the decimals", 2, "12345", 1, ",", "1,23", 0, 2},
        {"separator replaces a whole selection", 2, "12,34", kTudo, ",5", ",5", 0, -1},
        {"backspace at the end of complete decimals", 2, "1,55", 4, "\b", "1,5", 0, 3},
        {"backspace inside complete decimals", 2, "1,55", 3, "\b", "1,5", 0, 2},
    };
    for (const auto& c : casos) {
        Campo campo;
        campo.numero->setDecimals(c.decimais);
        // setText bypasses the key rules and puts the caret at the end, so the caret or selection
        // is set after it.
        campo.numero->setText(QString::fromUtf8(c.texto));
        if (c.cursor == kTudo)
            campo.numero->selectAll();
        else
            campo.numero->setCursorPosition(c.cursor);
        // Keys go in one by one, each meeting the result of the one before: in "1,555" the last 5
        // finds the decimals complete.
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '\b')
                QTest::keyClick(campo.numero, Qt::Key_Backspace);
            else
                QTest::keyClicks(campo.numero, QString(QLatin1Char(*t)));
        }
        EXPECT_EQ(campo.numero->text(), QString::fromUtf8(c.depois)) << c.caso;
        EXPECT_EQ(campo.bipes, c.bipes) << c.caso;
        if (c.cursorDepois >= 0) {
            EXPECT_EQ(campo.numero->cursorPosition(), c.cursorDepois) << c.caso;
        }
    }
}

TEST(NumEdit, OutOfRangeKeepsTheFocus) {
    Campo campo;
    campo.numero->setMinValue(1);
    campo.numero->setMaxValue(10);
    campo.mostraAtiva();
    campo.numero->setFocus();
    // 11 is above the maximum but typing it raises no beep; the Tab that follows does.
    QTest::keyClicks(campo.numero, QStringLiteral("11"));

    // No handler: a beep.
    QTest::keyClick(campo.numero, Qt::Key_Tab);
    EXPECT_TRUE(campo.numero->hasFocus());
    EXPECT_EQ(campo.bipes, 1);

    // The spy counts as a connected handler, so from here on the signal replaces the beep and
    // bipes stays at 1.
    QSignalSpy foraDaFaixa(campo.numero, &TNumEdit::OnOutOfRange);
    QTest::keyClick(campo.numero, Qt::Key_Tab);
    EXPECT_TRUE(campo.numero->hasFocus());
    EXPECT_EQ(foraDaFaixa.count(), 1);
    EXPECT_EQ(campo.bipes, 1);
    // The refused text is left selected, so the "10" typed next replaces "11" instead of extending
    // it. 10 itself is accepted: the maximum belongs to the range.
    EXPECT_EQ(campo.numero->selectedText(), campo.numero->text());

    QTest::keyClicks(campo.numero, QStringLiteral("10"));
    QTest::keyClick(campo.numero, Qt::Key_Tab);
    EXPECT_TRUE(campo.proximo->hasFocus());
    EXPECT_EQ(foraDaFaixa.count(), 1);
    EXPECT_DOUBLE_EQ(campo.numero->Value(), 10);
}

TEST(NumEdit, FocusShowsThePlainNumberSelected) {
    Campo campo;
    campo.numero->setValue(1234.5);
    campo.mostraAtiva();
    // Showing the window may focus the number field, so the focus is moved away before the painted
    // text is checked.
    campo.proximo->setFocus();
    EXPECT_EQ(campo.numero->textoExibido(), QStringLiteral("1.234,50"));

    campo.numero->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(campo.numero->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(campo.numero->selectedText(), QStringLiteral("1234,50"));

    // The click that gives the focus selects everything; the next one places the caret.
    campo.proximo->setFocus();
    const QPoint dentro(4, campo.numero->height() / 2);
    QTest::mouseClick(campo.numero, Qt::LeftButton, {}, dentro);
    EXPECT_TRUE(campo.numero->hasFocus());
    EXPECT_EQ(campo.numero->selectedText(), QStringLiteral("1234,50"));
    QTest::mouseClick(campo.numero, Qt::LeftButton, {}, dentro);
    EXPECT_FALSE(campo.numero->hasSelectedText());
}

// The dark pixels of a grabbed edit, its frame left out.
QRect tinta(QWidget& campo) {
    const QImage imagem = campo.grab().toImage();
    QRect caixa;
    for (int y = 3; y < imagem.height() - 3; ++y)
        for (int x = 3; x < imagem.width() - 3; ++x)
            if (qGray(imagem.pixel(x, y)) < 96)
                caixa |= QRect(x, y, 1, 1);
    return caixa;
}

TEST(NumEdit, PaintsTheFormattedValueWhenNotFocused) {
    const struct {
        Qt::Alignment alinhamento;
        bool separador;
        const char* comoLinha;  // what a plain line edit shows to paint the same
    } casos[] = {
        {Qt::AlignRight, true, "1.234,50"},
        {Qt::AlignRight, false, "1234,50"},
        {Qt::AlignLeft, true, "1.234,50"},
        {Qt::AlignHCenter, true, "1.234,50"},
    };
    for (const auto& c : casos) {
        TNumEdit numero;
        numero.setAlignment(c.alinhamento);
        numero.setShowSeparator(c.separador);
        numero.setValue(1234.5);
        numero.resize(160, 24);
        QLineEdit linha(QString::fromLatin1(c.comoLinha));
        linha.setAlignment(c.alinhamento | Qt::AlignVCenter);
        // Equal sizes make the positions comparable. Neither edit is shown, so neither has focus
        // and the formatted text is painted.
        linha.resize(numero.size());
        // The same text in the same place, give or take the rounding of glyph positions.
        const QRect pintado = tinta(numero);
        const QRect esperado = tinta(linha);
        // A lambda, because the text after << is built only when a check fails. The temporary
        // QDebug ends with its statement, so m is complete when returned.
        const auto mensagem = [&] {
            QString m;
            QDebug(&m) << c.comoLinha << c.alinhamento << pintado << esperado;
            return m.toStdString();
        };
        EXPECT_LE(std::abs(pintado.width() - esperado.width()), 1) << mensagem();
        EXPECT_LE(std::abs(pintado.height() - esperado.height()), 1) << mensagem();
        EXPECT_LE(std::abs(pintado.left() - esperado.left()), 2) << mensagem();
    }

    TNumEdit desabilitado;
    desabilitado.setValue(1234.5);
    desabilitado.resize(160, 24);
    desabilitado.setEnabled(false);
    // Disabled text is painted in a grey lighter than the limit of tinta(), so finding no dark
    // pixel shows that the disabled colour was used.
    EXPECT_TRUE(tinta(desabilitado).isEmpty()) << "grey text";
}

}  // namespace
