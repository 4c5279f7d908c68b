#pragma once
// The route list of the route screen ("Roteirizados"): the company's imported returns whose import
// day lies in the period, with their situation, stored file and reasons of problems.

#include "db/query.h"

#include <QDate>
#include <QVariant>

// Closes and reopens `qryRetorno` for the company and the whole days of the period.
void abreRetornos(platform::db::Query& qryRetorno, const QVariant& Empresa, const QDate& DataInicial,
                  const QDate& DataFinal);
