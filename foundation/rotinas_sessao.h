#pragma once
// The routines both routine units share, run on a given session: each library's unit calls them
// with its own connection.

#include "db/session.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace rotinas {

// Opens the query: the first column of its first row, Null when there is none.
QVariant primeiroValor(platform::db::Query& q);

// "select user "USER" from dual"
QString usuarioBanco(platform::db::Session& session);
// The session's company (an Integer Variant); Null when the package gives none.
QVariant empresaAtual(platform::db::Session& session);
// The server clock (SYSDATE).
QDateTime dataServidor(platform::db::Session& session);
// The configuration column `Coluna` (an identifier) of the first row, with its own type; Null
// when there is no row.
QVariant valorConfiguracao(platform::db::Session& session, const QString& Coluna);
// The sequence's next value; any failure is "Sequence <name> não existe!".
double proximoSequencial(platform::db::Session& session, const QString& Sequencia);
// Every occurrence of Procura replaced, left to right, without looking at replaced text again.
QString substituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto);

}  // namespace rotinas
