#pragma once
// "Detalhes Permissões Agentes": one agent-type permission row of the company (the editor's
// Q_Permissao_Agente): the user, found among the database accounts with the host role, and the
// eight agent types allowed.

#include "C_DetailGridXE.h"

#include "ui/data_controls.h"

class QToolButton;

class TF_ParametrosVendaDetalheAgente : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheAgente(QWidget* parent = nullptr);

    platform::ui::DataEdit* DBEdit1 = nullptr;
    QToolButton* b_usuario = nullptr;
    QList<platform::ui::DataCheckBox*> tipos;

    void b_usuarioClick();
    bool DBEdit1KeyDown(QKeyEvent* Key);

protected:
    void FormShow() override;

private:
    void ligaDados();
    platform::db::Query* ligada_ = nullptr;
};
extern TF_ParametrosVendaDetalheAgente* F_ParametrosVendaDetalheAgente;
