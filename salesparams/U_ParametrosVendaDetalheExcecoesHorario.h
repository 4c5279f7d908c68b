#pragma once
// "Detalhe Exceções": one per-user exception of the order-entry hours (the editor's
// Q_ExcecoesUsuarioPedidos): the user, found among the company's staff without an exception, and
// the two times.

#include "C_DetailGridXE.h"

#include "ui/data_controls.h"

class QToolButton;

class TF_ParametrosVendaDetalheExcecoesHorario : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheExcecoesHorario(QWidget* parent = nullptr);

    platform::ui::DataEdit* edtUsuario = nullptr;
    QToolButton* btnUsuario = nullptr;
    platform::ui::DataHourEdit* cxdbHoraInicial = nullptr;
    platform::ui::DataHourEdit* cxdbHoraFinal = nullptr;

    void btnUsuarioClick();
    void edtUsuarioExit();

protected:
    void FormShow() override;

private:
    platform::db::Query* ligada_ = nullptr;
};
