#pragma once
// An xs:decimal value, held exactly as decimal text (no binary rounding). A default-constructed
// value is null: the "no object" state of a decimal property.

#include <QString>
#include <QStringView>
#include <optional>

namespace platform::soap {

class XSDecimal {
public:
    XSDecimal() = default;

    // The XML lexical form: optional sign, digits, optional point and digits; no exponent.
    // Surrounding white space is allowed. Anything else gives nullopt.
    static std::optional<XSDecimal> fromString(QStringView text);
    static XSDecimal fromInteger(qint64 value);
    // The shortest decimal text that reads back as `value`; nullopt for NaN and infinities.
    static std::optional<XSDecimal> fromDouble(double value);

    bool isNull() const noexcept { return text_.isEmpty(); }
    // Canonical form: no leading zeros, no trailing fraction zeros, "0" for zero; empty when null.
    const QString& toString() const noexcept { return text_; }
    double toDouble() const;

    friend bool operator==(const XSDecimal&, const XSDecimal&) = default;

private:
    explicit XSDecimal(QString canonical) : text_(std::move(canonical)) {}
    QString text_;
};

}  // namespace platform::soap
