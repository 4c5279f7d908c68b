#pragma once
// Small routines that clean and build texts for the route planners' files and queries.

#include <QString>
#include <QVariant>

// The digits 0 to 9 of `Texto`, in order.
QString SomenteDigitos(const QString& Texto);
// A CEP of eight characters with "-" after the fifth ("99999-999"); empty stays empty.
QString cepComHifen(const QString& cep);
// Accented letters of a fixed table replaced by plain ones (case-sensitive; ê, î, û and the like
// stay); with `RemoveSimbolos`, a fixed set of symbols deleted (blanks, digits, '.', '-' and '/' stay).
QString RemoveAcentos(const QString& Texto, bool RemoveSimbolos);
// `n` blanks; empty for 0 or less.
QString Espacos(int n);
QString TrocaCaractere(const QString& Texto, QChar De, QChar Para);
// `Valor`, unless it is null; then `Padrao`.
QVariant Nvl(const QVariant& Valor, const QVariant& Padrao);
