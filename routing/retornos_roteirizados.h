#pragma once
// The route list of the route screen ("Roteirizados"): the company's imported returns whose import
// day lies in the period, with their situation, stored file and reasons of problems.

#include "db/query.h"

#include <QDate>
#include <QVariant>

// Closes and reopens `qryRetorno` for the company and the whole days of the period.
void abreRetornos(platform::db::Query& qryRetorno, const QVariant& Empresa, const QDate& DataInicial,
                  const QDate& DataFinal);

// The undo of a return by the host (DESFAZER_ROTEIRIZADOS); a refusal leaves the return in place
// with its reason in INCONSISTENCIAS.
void desfazerRoteirizados(const QVariant& IdRetorno);

// Writes a stored return file into `pasta` under the base name of `NomeArquivo` (any folder part
// dropped), with ".txt" appended unless it ends so, replacing a file of that name; gives the path.
QString gravaArquivoRetorno(const QByteArray& Arquivo, const QString& NomeArquivo, const QString& pasta);

// The details of one return: its loading lists (vehicle, model, owner, cross-docking with null as
// 0, CARREGAMENTO_INICIADO: the count of their orders' items in loading batches) and its orders in
// loading order.
void abreRomaneiosRetorno(platform::db::Query& qryRomaneios, const QVariant& IdRetorno);
void abrePedidosRetorno(platform::db::Query& qryPedidos, const QVariant& IdRetorno);
