#pragma once
// Text forms of numbers and moments in the trip-monitoring calls, on platform/text's pt-BR
// settings, never the process locale.

#include <QDateTime>
#include <QString>

#include <optional>

namespace monitoring {

// A number as the host writes it in messages, keys and bodies: decimal comma, no grouping, no
// decimals for a whole number, at most 15 significant digits ("55", "12,5").
QString textoNumero(double valor);

// "dd/mm/yyyy hh:nn:ss", 24-hour clock: the catalogue pointer and the log's timestamp.
QString textoCarimbo(const QDateTime& momento);
// Reads textoCarimbo's form (the seconds may be left out); nullopt for anything else.
std::optional<QDateTime> lerCarimbo(const QString& texto);

// "yyyy-mm-ddThh:nn:ss.zzzZ" of the moment's own fields: a local value marked as UTC, unconverted.
QString textoIsoZ(const QDateTime& momento);

// "yyyy-mm-ddThh:nn:ss.zzz" followed by the moment's offset from UTC ("-03:00"), or "Z" when it
// is zero; a local moment (the workstation clock) carries the local offset.
QString textoIsoLocal(const QDateTime& momento);

}  // namespace monitoring
