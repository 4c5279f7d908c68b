/*
 * Prepares one-table datasets with cached updates, writes their pending changes and shows them in
 * grids. listaGravavel replaces AfterOpen outright, while gradeDetalhe wraps the handler it finds,
 * so the dataset must be set up before its grid.
 */
#include "listas_detalhe.h"

#include "C_Global_FormXE.h"
#include "transacao_propria.h"

#include <QTableView>

using platform::db::Query;

void aplicaAgora(Query& q) {
    try {
        emTransacaoPropria(*q.session(), [&] { q.ApplyUpdates(); });
    } catch (...) {
        q.CancelUpdates();
        throw;
    }
    // The cache is merged only after the writes went through; on failure the catch has already
    // dropped it and re-raised.
    q.CommitUpdates();
}

void listaGravavel(Query& q, const char* sql, const QString& tabela, const QString& chave, const QStringList& exibicao) {
    q.SQL().setText(QString::fromUtf8(sql));
    q.setUpdateTable(tabela);
    q.setKeyFields({chave});
    q.setCachedUpdates(true);
    q.AfterOpen = [chave, exibicao](Query& ds) {
        TCF_Global_FormXE::SetFlagKey(ds, {chave});
        TCF_Global_FormXE::SetFlagField(ds, exibicao, {});
    };
}

platform::ui::QueryGridModel* gradeDetalhe(QWidget* pai, const QString& nome, Query& q, const QList<ColunaGrade>& colunas) {
    auto* view = new QTableView(pai);
    view->setObjectName(nome);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* modelo = new platform::ui::QueryGridModel(view);
    modelo->setQuery(&q);
    view->setModel(modelo);
    platform::ui::followQueryCursor(*view, *modelo);
    bool editavel = false;
    // One column with an editor is enough to set the whole grid up for editing.
    for (const ColunaGrade& c : colunas)
        editavel = editavel || c.editor != platform::ui::ColumnEditor::None;
    if (editavel)
        platform::ui::setUpEditingGrid(*view, *modelo);
    else
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The handlers hold a bare pointer to the model, which belongs to the view, so the dataset may
    // open or close only while the view lives.
    const Query::Event aposAbrir = q.AfterOpen;
    q.AfterOpen = [modelo, colunas, aposAbrir](Query& ds) {
        if (aposAbrir)
            aposAbrir(ds);
        modelo->reload();
        for (const QString& campo : modelo->shownFields()) {
            bool mostra = false;
            for (const ColunaGrade& c : colunas)
                mostra = mostra || c.campo.compare(campo, Qt::CaseInsensitive) == 0;
            // Fields outside `colunas` are hidden but stay in the dataset, so the update key need
            // not be shown.
            modelo->setHidden(campo, !mostra);
        }
        for (const ColunaGrade& c : colunas) {
            modelo->setCaption(c.campo, c.caption);
            modelo->setColumnEditor(c.campo, c.editor);
        }
    };
    const Query::Event aposFechar = q.AfterClose;
    q.AfterClose = [modelo, aposFechar](Query& ds) {
        if (aposFechar)
            aposFechar(ds);
        modelo->reload();
    };
    return modelo;
}
