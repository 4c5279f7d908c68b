#pragma once
// The consultation base: the search, details, print and chart buttons, and sorting a grid's query
// by the title of the column clicked.
//
// A screen binds its grid's titles to CliqueTitulo and refreshes its model afterwards:
//
//     connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
//             platform::ui::guarded(this, [this](int coluna) {
//                 CliqueTitulo(Q_Pedidos, modelo->nomeCampo(coluna));
//                 modelo->recarrega();
//             }));
//
// B_Localiza is bound to the virtual B_LocalizaClick; a screen overrides it and calls the inherited
// one first.

#include "C_Form5.h"

namespace platform::db {
class Query;
class SqlLines;
}  // namespace platform::db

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
    virtual void CliqueTitulo(platform::db::Query& query, const QString& fieldName);

protected:
    // Takes the focus off the focused editor, so that it posts its value.
    virtual void B_LocalizaClick();
};
