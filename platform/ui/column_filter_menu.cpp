/*
 * Opens a menu of a column's values on a right click on its title and passes the ticked ones to
 * ScriptGrid as that column's filter. Both the values and the filter go through ScriptGrid, so
 * what is listed is the text the grid reports.
 */
#include "ui/column_filter_menu.h"

#include "ui/script_grid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace platform::ui {

namespace {

// The distinct texts of the column, in the order of the rows.
QStringList valoresDaColuna(const ScriptGrid& grid, int column) {
    QStringList values;
    for (int r = 0, count = grid.rowCount(); r < count; ++r) {
        const QString text = grid.text(r, column);
        if (!values.contains(text))
            values << text;
    }
    return values;
}

void abreMenu(QTableView& view, int column, const QPoint& where) {
    ScriptGrid grid(view);
    QMenu menu(&view);
    QAction* todos = menu.addAction(QStringLiteral("(Todos)"));
    menu.addSeparator();
    QList<QAction*> itens;
    for (const QString& value : valoresDaColuna(grid, column)) {
        QAction* a = menu.addAction(value);
        a->setCheckable(true);
        itens << a;
    }
    QAction* escolhida = menu.exec(where);
    // A dismissed menu returns null and leaves the filter as it was.
    if (!escolhida)
        return;
    if (escolhida == todos) {
        grid.setFilter(column, {});
        return;
    }
    QStringList marcados;
    for (QAction* a : itens)
        if (a->isChecked())
            marcados << a->text();
    grid.setFilter(column, marcados);
}

}  // namespace

void enableColumnFilterMenu(QTableView& view) {
    QHeaderView* header = view.horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QTableView> v(&view);
    QObject::connect(header, &QHeaderView::customContextMenuRequested, &view, [v, header](const QPoint& pos) {
        // The logical index stays right when columns have been moved; it is -1 where the click
        // hits no section.
        const int column = header->logicalIndexAt(pos);
        if (v && column >= 0)
            abreMenu(*v, column, header->mapToGlobal(pos));
    });
}

}  // namespace platform::ui
