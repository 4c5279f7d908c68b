/*
 * Copies the grid's visible cells as text into a memory source and lays out a report over it. It
 * first fixes the shown columns in visual order, then reads the rows while measuring each column's
 * longest text, and places titles and fields last, since the widths depend on all the rows.
 * Position i in that column list feeds field "C" plus i throughout.
 */
#include "relatorio_grade.h"

#include "report/data_source.h"
#include "report/report.h"
#include "ui/query_grid_model.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

constexpr double kMargem = 12.7;
constexpr double kAlturaLinha = 5;

// A cell with a check state prints X when checked and nothing otherwise; its text is passed over.
// Other cells go through the grid's delegate, which keeps the formats of its displayText.
QString textoCelula(const QTableView& grade, const QModelIndex& index) {
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
    const QVariant valor = index.data(Qt::DisplayRole);
    if (const auto* d = qobject_cast<const QStyledItemDelegate*>(grade.itemDelegateForIndex(index)))
        return d->displayText(valor, grade.locale());
    return valor.toString();
}

}  // namespace

platform::report::Document RelatorioGrade(const QTableView& Grade, const QString& Titulo) {
    const QAbstractItemModel* modelo = Grade.model();
    const QHeaderView* cabecalho = Grade.horizontalHeader();
    QList<int> colunas;
    for (int visual = 0; modelo && visual < cabecalho->count(); ++visual) {
        const int c = cabecalho->logicalIndex(visual);
        if (!cabecalho->isSectionHidden(c))
            colunas << c;
    }
    QStringList campos;
    for (int i = 0; i < colunas.size(); ++i)
        campos << QStringLiteral("C%1").arg(i);
    platform::report::MemoryDataSource dados(campos, {});
    const QList<int> linhasModelo = [&] {
        QList<int> linhas;
        const QHeaderView* vertical = Grade.verticalHeader();
        for (int visual = 0; modelo && visual < modelo->rowCount(); ++visual) {
            // The vertical header gives the visual order only when it has a section for each row;
            // otherwise the model's order is used.
            const int r = vertical->count() == modelo->rowCount() ? vertical->logicalIndex(visual) : visual;
            if (!Grade.isRowHidden(r))
                linhas << r;
        }
        return linhas;
    }();
    // Each column gets a share of the width by its longest text, title included.
    QList<int> caracteres;
    // At least 1, so that an empty column without a title still gets a width and the total is not
    // 0 when it divides.
    for (const int c : colunas)
        caracteres << qMax(1, modelo->headerData(c, Qt::Horizontal).toString().size());
    for (const int r : linhasModelo) {
        QVariantList linha;
        for (int i = 0; i < colunas.size(); ++i) {
            const QString texto = textoCelula(Grade, modelo->index(r, colunas[i]));
            caracteres[i] = qMax(caracteres[i], int(texto.size()));
            linha << texto;
        }
        dados.append(linha);
    }
    int totalCaracteres = 0;
    for (const int n : caracteres)
        totalCaracteres += n;

    platform::report::Report r;
    r.page.size = QSizeF(297, 210);
    r.page.margins = QMarginsF(kMargem, kMargem, kMargem, kMargem);
    // The report holds the address of a local, so layout() must run before this function returns.
    r.data = &dados;
    const double largura = 297 - 2 * kMargem;
    // This makes 12: title from 0 to 5, grey band from 6 to 11.
    r.pageHeader.height = 2 * kAlturaLinha + 2;
    r.pageHeader.label({0, 0, largura, kAlturaLinha}, Titulo).bold();
    r.pageHeader.rect({0, kAlturaLinha + 1, largura, kAlturaLinha}).filled(QColor(0xD3, 0xD3, 0xD3)).pen(0);
    r.detail.height = kAlturaLinha;
    double x = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        // With 271.6 mm to share, a column holding 30 of 120 characters gets 67.9.
        const double w = largura * caracteres[i] / totalCaracteres;
        r.pageHeader.label({x, kAlturaLinha + 1, w, kAlturaLinha}, modelo->headerData(colunas[i], Qt::Horizontal).toString())
            .bold();
        r.detail.field({x, 0, w, kAlturaLinha}, campos[i]);
        x += w;
    }
    return r.layout();
}
