#pragma once
// The host's text formatters for documents and registrations, as its SQL functions answer them.

#include <QString>

namespace host::routines {

// The digits of a text, in order.
QString soNumero(const QString& text);

// CNPJ "99.999.999/9999-99" (14 digits) or CPF "999.999.999-99" (11 digits), from the digits of the
// text; any other count of digits gives the text unchanged.
QString formataCnpj(const QString& text);

// A state registration (TipoEntidade "J") by the mask of its state, or a personal ID card
// (TipoEntidade "F", "99.999.999-9"). "ISENTO" and a text that fits no mask come back unchanged.
QString formataRgInscricao(const QString& inscricao, const QString& tipoEntidade, const QString& uf);

}  // namespace host::routines
