#pragma once
// "Detalhes Modalidade Frete": one freight modality of the electronic invoice (the editor's
// Q_ModalidadeFrete, shared by all companies): code, description and transport kind.

#include "C_DetailGridXE.h"

#include "ui/data_controls.h"

class TF_ParametrosVendaDetalheModalidadeFrete : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheModalidadeFrete(QWidget* parent = nullptr);

    platform::ui::DataEdit* DBEdit18 = nullptr;
    platform::ui::DataEdit* DBEdit1 = nullptr;
    platform::ui::DataRadioGroup* DBRadioGroup1 = nullptr;

protected:
    void FormShow() override;

private:
    platform::db::Query* ligada_ = nullptr;
};
