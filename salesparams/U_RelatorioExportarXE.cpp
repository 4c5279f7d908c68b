/*
 * Shows the export fields on a consultation screen and passes them to a print form that does the
 * export. Each show that is not spontaneous selects the first format, and "&Salvar" starts the
 * export.
 */
#include "U_RelatorioExportarXE.h"

#include "C_Print_FormXE.h"

#include "ui/handler_guard.h"

#include <QComboBox>
#include <QShowEvent>
#include <QToolButton>

TF_RelatorioExportarXE::TF_RelatorioExportarXE(QWidget* parent) : TCF_Consult_FormXE(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportarXE"));
    setWindowTitle(QStringLiteral("Exportar"));
    b_imprime->setVisible(false);
    B_Localiza = adicionaBotao(QStringLiteral("B_Localiza"), QStringLiteral("&Salvar"), QStringLiteral("Salvar"));
    connect(B_Localiza, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_LocalizaClick(); }));
    montaCampos(areaCliente());

    // Created without a parent, so no widget owns it and the destructor must delete it.
    F_Print_FormXE = new TF_Print_FormXE;
}

TF_RelatorioExportarXE::~TF_RelatorioExportarXE() { delete F_Print_FormXE; }

void TF_RelatorioExportarXE::showEvent(QShowEvent* event) {
    TCF_Consult_FormXE::showEvent(event);
    // Restoring a minimised window is a spontaneous show and must keep the chosen format.
    if (!event->spontaneous())
        platform::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_RelatorioExportarXE::FormShow() { cxComboFormaExportar->setCurrentIndex(0); }

void TF_RelatorioExportarXE::B_LocalizaClick() { exporta(*F_Print_FormXE); }
