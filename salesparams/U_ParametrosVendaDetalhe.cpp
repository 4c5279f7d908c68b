#include "U_ParametrosVendaDetalhe.h"

#include "C_EntryGridXE.h"
#include "U_Global_Library.h"

#include <QFormLayout>
#include <QLabel>

TF_ParametrosVendaDetalhe* F_ParametrosVendaDetalhe = nullptr;

TF_ParametrosVendaDetalhe::TF_ParametrosVendaDetalhe(platform::db::Query& MTable, QWidget* parent)
    : TCF_DetailGridXE(parent), Q_Empresa(&Global_Library->DBXConnection()) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalhe"));
    setWindowTitle(QStringLiteral("Parâmetros Módulo de Vendas"));
    usaTiposXE(Q_Empresa);
    Q_Empresa.SQL().setText(sqlEmpresasPermitidasXE());
    Q_Empresa.Open();
    DBLookupComboBox1 = new platform::ui::DataLookupCombo(areaCliente());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&Q_Empresa, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setDataSource(&MTable, QStringLiteral("CODIGO_EMPRESA"));
    auto* campos = new QFormLayout(areaCliente());
    campos->addRow(new QLabel(QStringLiteral("Empresa"), areaCliente()), DBLookupComboBox1);
    FirstTabField = DBLookupComboBox1;
}
