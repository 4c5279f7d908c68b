/*
 * Turns numbers and moments into the texts of messages, keys and requests; the ISO forms share
 * camposIso, which writes a moment's own fields without converting them.
 */
#include "textos.h"

#include "text/date_format.h"
#include "text/number_format.h"

namespace monitoring {

namespace {

QString camposIso(const QDateTime& momento) {
    return momento.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

}  // namespace

QString textoNumero(double valor) {
    return platform::text::formatFloatPlain(valor);
}

QString textoCarimbo(const QDateTime& momento) {
    return platform::text::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), momento);
}

std::optional<QDateTime> lerCarimbo(const QString& texto) {
    return platform::text::strToDateTime(texto);
}

QString textoIsoZ(const QDateTime& momento) {
    return camposIso(momento) + QLatin1Char('Z');
}

QString textoIsoLocal(const QDateTime& momento) {
    const int desvio = momento.offsetFromUtc();
    if (desvio == 0)
        return camposIso(momento) + QLatin1Char('Z');
    // The sign is written apart because qAbs drops it: an offset of -12600 seconds gives 210
    // minutes and "-03:30".
    const int minutos = qAbs(desvio) / 60;
    return camposIso(momento) + (desvio < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace monitoring
