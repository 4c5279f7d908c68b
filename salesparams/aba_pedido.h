#pragma once
// What the tab "Pedido" offers outside its declaration: the duplicate price-table check (the
// click of "Filtrar Tabelas de Preço por Empresa" and the save run it) and the hour texts of its
// time edits.

#include <QString>

namespace platform::db {
class Query;
}

class EditorContext;

// Price tables with the same number (in the company when `descentralizada`, else in all of them)
// while the row is edited or inserted: shows the warning and aborts silently; false otherwise.
bool ExisteInconsistenciaNumeroTabela(EditorContext& ctx, bool descentralizada, double empresa);

// "HH:MM" with numeric parts, the hour at most 23 and the minutes at most 59.
bool horaValida(const QString& texto);
// A masked hour with every blank ("_") made "0".
QString horaCompleta(const QString& texto);
// Before an exception row of the order-entry hours is posted: both times set, the final one after
// the initial one; a refusal shows its message and aborts silently.
void verificaExcecaoHorario(platform::db::Query& q);
