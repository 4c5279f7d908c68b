#pragma once
// The export dialog of the report screens: a format ("Excel" or "PDF") and a path, then "&Salvar".

#include "C_Consult_Form5.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TF_Print_Form5;

namespace platform::report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the creator.
    platform::db::Query* Q_Registro = nullptr;
    platform::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    QLineEdit* caminho = nullptr;
    QPushButton* b_arquivo = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;   // "Excel" (0), "PDF" (1)

protected:
    void b_arquivoClick();
    void FormShow() override;
    // "&Salvar".
    void B_LocalizaClick() override;

private:
    TF_Print_Form5* F_Print_Form5 = nullptr;   // the export engine
};
