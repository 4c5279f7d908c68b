// Formatters of documents and registrations, and the digits of a text.

#include "host/routines/formatters.h"
#include "host/routines/routine_support.h"

#include "core/value_kind.h"

#include <array>

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// '#' takes the next digit; other characters are copied. `digits` must hold as many digits as the mask.
QString applyMask(const QString& digits, QLatin1String mask) {
    // With "###.###.###-##", "12345678901" becomes "123.456.789-01". Digits beyond the mask's
    // places would be dropped and too few would read past the end, so callers check the count
    // first.
    QString result;
    result.reserve(mask.size());
    qsizetype next = 0;
    for (const char c : mask)
        result += c == '#' ? digits.at(next++) : QChar::fromLatin1(c);
    return result;
}

// One layout of a state registration. `digits` must equal the number of '#' in `mask`, because the
// lookup checks only `digits` before applyMask takes one digit for each '#'. `uf` is in capitals,
// as the lookup compares it with an upper-cased state.
struct InscricaoMask {
    const char* uf;
    int digits;
    const char* mask;
};

// Masks of the state registrations, by state and number of digits.
constexpr std::array<InscricaoMask, 19> kInscricaoMasks{{
    {"AC", 13, "##.###.###/###-##"},
    {"AM", 9, "##.###.###-#"},
    {"BA", 8, "######-##"},
    {"BA", 9, "#######-##"},
    {"CE", 9, "########-#"},
    {"DF", 13, "##.######.###-##"},
    {"ES", 9, "###.###.##-#"},
    {"GO", 9, "##.###.###-#"},
    {"MA", 9, "##.###.###-#"},
    {"MG", 13, "###.###.###/####"},
    {"MS", 9, "##.###.###-#"},
    {"MT", 11, "##########-#"},
    {"PA", 9, "##-######-#"},
    {"PB", 9, "##.###.###-#"},
    {"PE", 9, "#######-##"},
    {"PR", 10, "########-##"},
    {"RJ", 8, "##.###.##-#"},
    {"RS", 10, "###/#######"},
    {"SP", 12, "###.###.###.###"},
}};

// Formats an ID card from its letters and digits alone: "12.345.678-x" reduces to "12345678X" and
// gives "12.345.678-X". Eight digits and a final digit or X are required; otherwise the text
// returns exactly as it came, punctuation included.
QString formataRg(const QString& rg) {
    QString chars;
    for (const QChar c : rg)
        if (c.isLetterOrNumber())
            chars += c.toUpper();
    const bool ninePlaces = chars.size() == 9;
    bool fits = ninePlaces;
    for (qsizetype i = 0; fits && i < 8; ++i)
        fits = chars.at(i).isDigit();
    // `fits` is already false for any length other than nine, so the ninth character is read only
    // when it exists.
    if (!fits || !(chars.at(8).isDigit() || chars.at(8) == QLatin1Char('X')))
        return rg;
    return applyMask(chars, QLatin1String("##.###.###-#"));
}

QVariant soNumeroRoutine(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("SO_NUMERO"), args, 1);
    const auto text = textArgument(args.at(0));
    const QString digits = text ? soNumero(*text) : QString();
    // A text without digits answers NULL rather than an empty string, in keeping with Oracle,
    // where the two are the same.
    return digits.isEmpty() ? QVariant() : QVariant(digits);
}

// A document argument as text; a number has lost its leading zeros: padded to 11 digits, or to
// 14 when longer (a CNPJ). Null stays none.
std::optional<QString> documentoArgument(const QVariant& arg) {
    const platform::ValueKind kind = platform::valueKind(arg);
    if (kind == platform::ValueKind::Integer || kind == platform::ValueKind::Float) {
        // The number 1234567890 becomes "01234567890", and 123456000195, with 12 digits, becomes
        // "00123456000195". The cast drops any fraction.
        const QString digits = QString::number(static_cast<qint64>(*numberArgument(arg)));
        return digits.rightJustified(digits.size() > 11 ? 14 : 11, QLatin1Char('0'));
    }
    return textArgument(arg);
}

QVariant formataCnpjRoutine(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("FORMATA_CNPJ"), args, 1);
    const auto text = documentoArgument(args.at(0));
    // formataCnpj also knows the 11-digit layout, so a CPF passed here is formatted as a CPF.
    return text ? QVariant(formataCnpj(*text)) : QVariant();
}

// A CPF: 11 digits as "###.###.###-##"; other text as it came.
QVariant formataCpfRoutine(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("FORMATA_CPF"), args, 1);
    const auto text = documentoArgument(args.at(0));
    if (!text)
        return {};
    const QString digits = soNumero(*text);
    return digits.size() == 11 ? QVariant(applyMask(digits, QLatin1String("###.###.###-##"))) : QVariant(*text);
}

QVariant formataRgInscricaoRoutine(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("FORMATA_RG_INSCRICAO"), args, 3);
    const auto inscricao = textArgument(args.at(0));
    if (!inscricao)
        return {};
    // A missing type is handled like any type other than "F", by the state masks. A missing state
    // matches no mask, so the registration returns unchanged unless it is "ISENTO".
    return formataRgInscricao(*inscricao, textArgument(args.at(1)).value_or(QString()),
                              textArgument(args.at(2)).value_or(QString()));
}

// A fraction of a day as "HH:MM", rounded to the nearest minute; NULL gives NULL.
QVariant converteNumeroEmHorasRoutine(Session&, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("CONVERTE_NUMERO_EM_HORAS"), args, 1);
    const auto dias = numberArgument(args.at(0));
    if (!dias)
        return {};
    // Rounding to whole minutes before splitting keeps the minutes below 60: 0.99999 of a day is
    // 1439.99 minutes, which gives "24:00" and not "23:60". Hours do not wrap at a day, so 1.5
    // gives "36:00".
    const qint64 minutos = qRound64(*dias * 24 * 60);
    // The sign is set apart so that the division and remainder work on a positive total: -0.0625
    // is -90 minutes and gives "-01:30".
    const QString sinal = minutos < 0 ? QStringLiteral("-") : QString();
    const qint64 total = minutos < 0 ? -minutos : minutos;
    return sinal + QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString soNumero(const QString& text) {
    QString digits;
    // Compares with '0' to '9' instead of using isDigit, which would also accept the digits of
    // other scripts.
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QString formataCnpj(const QString& text) {
    const QString digits = soNumero(text);
    if (digits.size() == 14)
        return applyMask(digits, QLatin1String("##.###.###/####-##"));
    if (digits.size() == 11)
        return applyMask(digits, QLatin1String("###.###.###-##"));
    return text;
}

QString formataRgInscricao(const QString& inscricao, const QString& tipoEntidade, const QString& uf) {
    // Tested before the type and the digits, because the word applies to either type and has no
    // digits to format. Case and surrounding blanks are ignored, and the answer is in capitals.
    if (inscricao.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ISENTO");
    // ID cards leave before the digits are extracted: soNumero would drop a final X.
    if (tipoEntidade.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return formataRg(inscricao);
    const QString digits = soNumero(inscricao);
    const QString estado = uf.trimmed().toUpper();
    for (const auto& m : kInscricaoMasks)
        if (estado == QLatin1String(m.uf) && digits.size() == m.digits)
            return applyMask(digits, QLatin1String(m.mask));
    return inscricao;
}

void registerFormatRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO.SO_NUMERO"), soNumeroRoutine);
    registry.add(QStringLiteral("TARVO.FORMATA_CNPJ"), formataCnpjRoutine);
    registry.add(QStringLiteral("TARVO.FORMATA_CPF"), formataCpfRoutine);
    registry.add(QStringLiteral("TARVO.FORMATA_RG_INSCRICAO"), formataRgInscricaoRoutine);
    registry.add(QStringLiteral("TARVO.CONVERTE_NUMERO_EM_HORAS"), converteNumeroEmHorasRoutine);
}

}  // namespace host::routines
