#include "C_Consult_Form5.h"

#include "core/error.h"
#include "db/identifiers.h"
#include "db/query.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QFrame>
#include <QScopeGuard>
#include <QToolButton>

namespace {

const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

}  // namespace

void ordenaPorColuna(platform::db::SqlLines& sql, const QString& fieldName) {
    if (!platform::db::isIdentifier(fieldName))
        throw platform::Error(QStringLiteral("Identificador inválido: %1").arg(fieldName));
    int marca = -1;
    for (int i = sql.count() - 1; i >= 1; --i) {
        if (sql[i].contains(kMarcaOrderBy)) {
            marca = i;
            break;
        }
    }
    if (marca >= 0)
        sql.truncate(marca);
    else
        sql.add(kMarcaWhere);
    sql.add(kMarcaOrderBy);
    sql.add(QStringLiteral("ORDER BY ") + platform::db::quoteIdentifier(fieldName));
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
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ordenaPorColuna(query.SQL(), fieldName);
    query.Open();
}

void TF_Consult_Form5::B_LocalizaClick() {
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
}
