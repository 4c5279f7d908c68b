/*
 * Turns the consult form into an export dialog: the search button becomes the save button, and its
 * click passes the engine to exporta.
 */
#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include <QComboBox>
#include <QToolButton>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    montaCampos(areaCliente());

    // As a child of the dialog, the engine is freed by Qt along with it.
    F_Print_Form5 = new TF_Print_Form5(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    exporta(*F_Print_Form5);
}
