#pragma once
// The plug-in's report base: the report screen of the foundation with Portuguese texts only (no
// language dispatcher, the message dialogs keep the platform's captions), its own preview
// (TCF_PreviewXE) and export dialog (TF_RelatorioExportarXE), and one more field for descendants.

#include "C_Print_Form5.h"

class TF_Print_FormXE : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_FormXE(QWidget* parent = nullptr);

    int forma_exportar = 0;

    void Preview(QObject* Sender, platform::report::Report& Report) override;
    void exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                            int NumeroTotalColunas) override;
};
