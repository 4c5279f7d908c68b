#pragma once
// The record editor of a parameter row: for now the company picker over Q_Empresa and the base
// tool bar.

#include "C_DetailGridXE.h"

#include "ui/data_controls.h"

class TF_ParametrosVendaDetalhe : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalhe(platform::db::Query& MTable, QWidget* parent = nullptr);

    platform::db::Query Q_Empresa;
    platform::ui::DataLookupCombo* DBLookupComboBox1 = nullptr;
};
extern TF_ParametrosVendaDetalhe* F_ParametrosVendaDetalhe;
