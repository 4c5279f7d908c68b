#pragma once
// "Fornecedores por UF": one supplier per state for the company of the edited parameter row; each
// addition and deletion is written at once.

#include "C_Print_FormXE.h"

#include "db/query.h"

class QTableView;
class QPushButton;

class TF_ParametrosVendaDetalheFornecedorUF : public TF_Print_FormXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheFornecedorUF(QWidget* parent = nullptr);

    platform::db::Query Q_parametros_uf;
    QTableView* grade = nullptr;
    QPushButton* btnAdiciona = nullptr;
    QPushButton* btnExcluir = nullptr;

    // The company whose list is shown, and whether the list may be changed; set by the opener
    // before showing.
    QVariant empresa;
    bool somenteLeitura = false;

    void FormShow();
    void btnAdicionaClick();
    void btnExcluirClick();
    // Fills UF and RAZAO_SOCIAL of the current row from the supplier `codigo`.
    void retornaUF(double codigo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Q_parametros_ufBeforePost();
};
