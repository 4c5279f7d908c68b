/*
 * Cleans and formats short texts; the routines keep no state and return new values, leaving their
 * arguments unchanged.
 */
#include "utilitarios_texto.h"

#include <algorithm>

namespace {

// Letter and replacement, in the order they are applied.
constexpr char16_t kAcentos[][2] = {
    {u'á', u'a'}, {u'à', u'a'}, {u'ã', u'a'}, {u'â', u'a'}, {u'ä', u'a'}, {u'Á', u'A'}, {u'À', u'A'}, {u'Ã', u'A'},
    {u'Â', u'A'}, {u'Ä', u'A'}, {u'é', u'e'}, {u'è', u'e'}, {u'É', u'E'}, {u'È', u'E'}, {u'í', u'i'}, {u'ì', u'i'},
    {u'Í', u'I'}, {u'Ì', u'I'}, {u'ó', u'o'}, {u'ò', u'o'}, {u'ö', u'o'}, {u'õ', u'o'}, {u'ô', u'o'}, {u'Ó', u'O'},
    {u'Ò', u'O'}, {u'Ö', u'O'}, {u'Õ', u'O'}, {u'Ô', u'O'}, {u'ú', u'u'}, {u'ù', u'u'}, {u'ü', u'u'}, {u'Ú', u'U'},
    {u'Ù', u'U'}, {u'Ü', u'U'}, {u'ç', u'c'}, {u'Ç', u'C'}, {u'ñ', u'n'}, {u'Ñ', u'N'},
};

constexpr char16_t kSimbolos[] = u"<>!@#$%\u00A8&*()_+={}[]?;:,|*\"~^\u00B4`\u00A8\u00E6\u00C6\u00F8\u00A3\u00D8\u0192"
                                 u"\u00AA\u00BA\u00BF\u00AE\u00BD\u00BC\u00DF\u00B5\u00FE\u00FD\u00DD";

}  // namespace

QString SomenteDigitos(const QString& Texto) {
    QString digitos;
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : Texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString RemoveAcentos(const QString& Texto, bool RemoveSimbolos) {
    QString texto = Texto;
    for (const auto& par : kAcentos)
        texto.replace(QChar(par[0]), QChar(par[1]));
    // The size less one leaves out the terminating zero, which would otherwise count as a symbol.
    // Letters already replaced above are plain by now and are kept.
    if (RemoveSimbolos)
        texto.removeIf([](QChar c) { return std::char_traits<char16_t>::find(kSimbolos, std::size(kSimbolos) - 1, c.unicode()); });
    return texto;
}

QString Espacos(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }

QString TrocaCaractere(const QString& Texto, QChar De, QChar Para) {
    QString texto = Texto;
    return texto.replace(De, Para);
}

QVariant Nvl(const QVariant& Valor, const QVariant& Padrao) {
    // Zero and an empty text that is not null are values and are returned as they are.
    return !Valor.isValid() || Valor.isNull() ? Padrao : Valor;
}

QString cepComHifen(const QString& cep) {
    // The length is not checked: "99999999" gives "99999-999", but "123" gives "123-".
    return cep.isEmpty() ? cep : cep.left(5) + QLatin1Char('-') + cep.mid(5);
}
