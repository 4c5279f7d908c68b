/*
 * Builds a query window on top of TF_Single_Form5 and lets a click on a grid's column title
 * re-sort the query behind it. The click goes from the header through the model overload of
 * CliqueTitulo, which finds the field and the query, to the query overload, which replaces the
 * order and reopens. The model reloads last, even when reopening throws. Each grid has to be wired
 * once with ligaCliqueTitulo; the constructor connects only the Localizar button.
 */
#include "C_Consult_Form5.h"

#include "pesquisa_clausulas.h"

#include "core/error.h"
#include "db/identifiers.h"
#include "db/query.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

void ordenaPorColuna(platform::db::SqlLines& sql, const QString& fieldName) {
    pesquisa::substituiOrdem(sql, platform::db::quoteIdentifier(pesquisa::identificadorSimples(fieldName)));
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = adicionaDivisor(QStringLiteral("ToolButton1"));
    B_Localiza = adicionaBotao(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    b_detalhe = adicionaBotao(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = adicionaBotao(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = adicionaBotao(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->setVisible(false);

    connect(B_Localiza, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_LocalizaClick(); }));
}

void TF_Consult_Form5::CliqueTitulo(platform::db::Query& query, const QString& fieldName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, including an exception from Open.
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ordenaPorColuna(query.SQL(), fieldName);
    query.Open();
}

void TF_Consult_Form5::CliqueTitulo(platform::ui::QueryGridModel& modelo, int coluna) {
    const QString campo = modelo.fieldName(coluna);
    // A column without a field, or a model without a query, leaves the grid as it is.
    if (campo.isEmpty() || !modelo.query())
        return;
    // The grid must not read a query that changing the SQL has closed.
    const auto recarrega = qScopeGuard([&modelo] { modelo.reload(); });
    CliqueTitulo(*modelo.query(), campo);
}

void TF_Consult_Form5::ligaCliqueTitulo(QTableView& grade, platform::ui::QueryGridModel& modelo) {
    // Qt emits sectionClicked only while the sections are clickable.
    grade.horizontalHeader()->setSectionsClickable(true);
    // The lambda keeps the model's address, so the model must live as long as the connection.
    connect(grade.horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded(this, [this, modelo = &modelo](int coluna) { CliqueTitulo(*modelo, coluna); }));
}

void TF_Consult_Form5::B_LocalizaClick() {
    // Taking the focus away makes the field being edited receive its focus-out event; with nothing
    // focused, nothing happens.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
}
