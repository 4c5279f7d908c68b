#pragma once
// A single-line edit for numbers. With the focus it holds a plain number with a fixed count of
// decimals ("1234,50"); without it, it paints the value formatted ("1.234,50"). When the focus
// leaves with the value outside [MinValue, MaxValue] it signals OnOutOfRange (beeps when nothing
// listens) and keeps the focus.
//
// Needs only Qt and platform/text, so a library can link it without the rest of foundation/.

#include "text/format_settings.h"

#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    Qt::Alignment Alignment() const { return alinhamento_; }
    // Left, right or centre (default right); selects the whole text when focused.
    void setAlignment(Qt::Alignment alignment);

    int Decimals() const { return decimais_; }
    // Default 2; rewrites the text from the current value.
    void setDecimals(int decimals);

    // Both 0: no range.
    double MaxValue() const { return maximo_; }
    void setMaxValue(double value) { maximo_ = value; }
    double MinValue() const { return minimo_; }
    void setMinValue(double value) { minimo_ = value; }

    // Thousands separators while not focused (default on).
    bool ShowSeparator() const { return separador_; }
    void setShowSeparator(bool show);

    // Read from the text: its digits and its first decimal separator; negative when it begins with '-'.
    double Value() const;
    // The value in fixed notation with Decimals decimals, no thousands separators.
    void setValue(double value);

    // The text painted while the control has no focus.
    QString textoExibido() const;

    // What a refused key does; QApplication::beep() unless replaced (tests count them).
    void setBeep(std::function<void()> beep);

    // The value read from `text`, as Value() reads it.
    static double valorDoTexto(const QString& text, QChar decimalSeparator);

signals:
    void OnOutOfRange();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString textoFixo(double value) const;
    bool foraDaFaixa() const;
    void bipa();
    // Applies the typing rules to the character `c`; true when the key was consumed here.
    bool trataCaractere(QChar c);

    const platform::text::FormatSettings& formato_;
    Qt::Alignment alinhamento_ = Qt::AlignRight;
    int decimais_ = 2;
    double maximo_ = 0;
    double minimo_ = 0;
    bool separador_ = true;
    bool focoPorClique_ = false;
    std::function<void()> beep_;
};
