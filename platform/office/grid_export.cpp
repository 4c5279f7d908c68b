/*
 * Copies a table view into a one-sheet workbook. The view's header decides which columns go out
 * and in what order, while the captions and cells come straight from the model by logical column.
 */
#include "office/grid_export.h"

#include "office/workbook_writer.h"

#include <QHeaderView>
#include <QTableView>

namespace platform::office {

namespace {

// A column of marks holds no value of the rows: the mark lives in CheckStateRole only.
bool ehColunaDeMarcas(const QAbstractItemModel& model, int column) {
    // With no rows there is no cell to probe, so the column is exported with its caption alone.
    if (model.rowCount() == 0)
        return false;
    const QModelIndex first = model.index(0, column);
    return model.data(first, Qt::CheckStateRole).isValid() && !model.data(first, Qt::DisplayRole).isValid();
}

}  // namespace

void exportGridToWorkbook(const QTableView& view, const QString& path) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        throw Error(QStringLiteral("A grade não tem dados para exportar."));
    const QHeaderView* header = view.horizontalHeader();

    // Logical model columns, listed in visual order: a column dragged to the front comes first.
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && !ehColunaDeMarcas(*model, logical))
            columns << logical;
    }

    WorkbookWriter book(path);
    Sheet& sheet = book.addSheet(QStringLiteral("Plan1"));
    QStringList titles;
    for (const int c : std::as_const(columns))
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    sheet.writeHeader(0, titles);
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const QModelIndex cell = model->index(r, columns[k]);
            QVariant value = model->data(cell, Qt::EditRole);
            // A cell with neither an edit value nor display text keeps an invalid value, which the
            // sheet writes as blank.
            if (!value.isValid()) {
                const QVariant shown = model->data(cell, Qt::DisplayRole);
                if (!shown.toString().isEmpty())
                    value = shown;
            }
            // Sheet row 0 holds the captions, so model row 0 goes to sheet row 1.
            sheet.write(r + 1, int(k), value);
        }
    }
    book.save();
}

}  // namespace platform::office
