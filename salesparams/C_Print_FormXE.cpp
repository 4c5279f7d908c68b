/*
 * Plugs the XE preview and export dialogs into the report base by overriding its two virtual
 * methods.
 */
#include "C_Print_FormXE.h"

#include "U_PreviewXE.h"
#include "U_RelatorioExportarXE.h"

TF_Print_FormXE::TF_Print_FormXE(QWidget* parent) : TF_Print_Form5(parent, Textos::SoPortugues) {
    setObjectName(QStringLiteral("F_Print_FormXE"));
}

void TF_Print_FormXE::Preview(QObject*, platform::report::Report& Report) {
    // The preview is a local object and is destroyed on return, so it cannot be used after
    // Execute() ends.
    TCF_PreviewXE CF_PreviewXE(this);
    CF_PreviewXE.Execute(Report);
}

void TF_Print_FormXE::exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                                         int NumeroTotalColunas) {
    mostraExportacao<TF_RelatorioExportarXE>(Q_Registro, Relatorio, NumeroTotalColunas);
}
