#pragma once
// The two lists the expedition grid opens, both written at once on the library's connection:
// "Confirmação de Peso na Expedição de Tendal - Exceções" (products whose weight is not confirmed
// at carcass-rail expedition) and "Estações de Trabalho - Expedição" (workstations allowed to ship
// boxed goods, v_caixaria 1, or bone-in meat). Only "Sair" closes them.

#include "C_DetailGridXE.h"

#include "db/query.h"

class QTableView;
class QToolButton;

// A read-only list with an add and a delete button on its right.
class TF_ListaExpedicao : public TCF_DetailGridXE {
    Q_OBJECT
public:
    // The company of the parameter row; `somenteLeitura` disables adding and deleting.
    void abre(const QVariant& empresa, bool somenteLeitura);

    platform::db::Query Lista;
    QTableView* grade = nullptr;
    QToolButton* btnAdicionarProduto = nullptr;
    QToolButton* btnExcluirProduto = nullptr;

    virtual void btnAdicionarProdutoClick() = 0;
    // Deletes the current row at once; nothing on an empty list.
    void btnExcluirProdutoClick();

protected:
    TF_ListaExpedicao(QWidget* parent, const QString& nome, const QString& caption, const QString& grupo);
    void reabre();
    QVariant empresa_;
};

class TF_ParametrosVendaDetalheExcecoes : public TF_ListaExpedicao {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheExcecoes(QWidget* parent = nullptr);
    void btnAdicionarProdutoClick() override;
};

class TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao : public TF_ListaExpedicao {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao(QWidget* parent = nullptr);
    int v_caixaria = 1;
    void btnAdicionarProdutoClick() override;

protected:
    void FormShow() override;
};
