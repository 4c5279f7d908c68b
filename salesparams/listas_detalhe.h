#pragma once
// The editor's detail lists written at once: a dataset of one table with cached updates whose
// every change is applied in a short transaction of its own, and the grid that shows it.

#include "db/query.h"
#include "ui/query_grid_model.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Applies the dataset's cached changes in a transaction of its own (or the caller's) and merges
// them; a failure drops them and re-raises.
void aplicaAgora(platform::db::Query& q);

// A detail list of one table with cached updates: its key is the update key, its display columns
// are not written.
void listaGravavel(platform::db::Query& q, const char* sql, const QString& tabela, const QString& chave,
                   const QStringList& exibicao);

struct ColunaGrade {
    QString campo, caption;
    platform::ui::ColumnEditor editor = platform::ui::ColumnEditor::None;
};

// A grid over a detail dataset showing `colunas` only; the model follows every open and close
// (after the dataset's own AfterOpen and AfterClose set before).
platform::ui::QueryGridModel* gradeDetalhe(QWidget* pai, const QString& nome, platform::db::Query& q,
                                           const QList<ColunaGrade>& colunas);
