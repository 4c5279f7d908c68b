#pragma once
// Checks for names that must enter SQL text (tables, columns, sequences): only plain Oracle
// identifiers pass, optionally qualified with dots.

#include "core/error.h"

#include <QString>
#include <QStringList>

namespace platform::db {

// A letter, then letters, digits, '_', '$' or '#'; at most 128 characters.
TARVO_PLATFORM_EXPORT bool isIdentifier(const QString& name);
// One to three identifiers joined by dots ("SCHEMA.TABLE", "TABLE.COLUMN").
TARVO_PLATFORM_EXPORT bool isQualifiedIdentifier(const QString& name);
enum class IdentifierForm { Qualified, Plain };
// Returns `name`; throws platform::Error("Identificador inválido: <name>") unless it is a qualified
// identifier (isQualifiedIdentifier), or for Plain a single one (isIdentifier).
TARVO_PLATFORM_EXPORT const QString& requireIdentifier(const QString& name,
                                                      IdentifierForm form = IdentifierForm::Qualified);
// A name as a quoted identifier, embedded quotes doubled.
TARVO_PLATFORM_EXPORT QString quoteIdentifier(const QString& name);

}  // namespace platform::db
