#pragma once
// The consultation base: the search, details, print and chart buttons, and sorting a grid's query
// by the title of the column clicked.
//
// A screen binds the titles of a grid over a QueryGridModel to CliqueTitulo with one call:
//
//     ligaCliqueTitulo(*grade, *modelo);
//
// B_Localiza is bound to the virtual B_LocalizaClick; a screen overrides it and calls the inherited
// one first.

#include "C_Form5.h"

class QTableView;

namespace platform::db {
class Query;
class SqlLines;
}  // namespace platform::db

namespace platform::ui {
class QueryGridModel;
}  // namespace platform::ui

// Rewrites the SQL to sort by `fieldName`: drops the lines from the last "/* Clausula ORDER BY */"
// (the first line is never taken for it) to the end, or, with no such line, appends
// "/* Clausula WHERE */"; then appends the marker and "ORDER BY " with the name in double quotes.
// Throws platform::Error when the name is not a plain identifier.
void ordenaPorColuna(platform::db::SqlLines& sql, const QString& fieldName);

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QFrame* ToolButton1 = nullptr;      // divider after B_Sair
    QToolButton* B_Localiza = nullptr;  // "&Localizar"
    QToolButton* b_detalhe = nullptr;   // "&Detalhes"
    QToolButton* b_imprime = nullptr;   // "&Imprime"
    QToolButton* b_grafico = nullptr;   // "&Gráfico", hidden unless a screen shows it

    // Sorts `query` by its column `fieldName` (ascending) and opens it again, with the hourglass
    // showing meanwhile. A failing open raises, leaving the query closed with the new SQL.
    void CliqueTitulo(platform::db::Query& query, const QString& fieldName);
    // The same for the query of `modelo`, by the field of its column `coluna` (the check column
    // sorts nothing); the model is reloaded afterwards, also when the open failed.
    void CliqueTitulo(platform::ui::QueryGridModel& modelo, int coluna);
    // Binds the title clicks of `grade`, which shows `modelo`, to CliqueTitulo.
    void ligaCliqueTitulo(QTableView& grade, platform::ui::QueryGridModel& modelo);

protected:
    // Takes the focus off the focused editor, so that it posts its value.
    virtual void B_LocalizaClick();
};
