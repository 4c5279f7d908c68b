#pragma once
// What the export dialogs share: the values their creator hands them, the fields "Caminho" (with
// its file button) and "Formato" ("Excel" (0), "PDF" (1)), and the one export "&Salvar" runs
// through the dialog's report base as the export engine.

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TF_Print_Form5;

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}

class CamposExportacao {
public:
    // Set by the creator.
    platform::db::Query* Q_Registro = nullptr;
    platform::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    QLineEdit* caminho = nullptr;
    QPushButton* b_arquivo = nullptr;            // the save dialog, default extension "xlsx"
    QComboBox* cxComboFormaExportar = nullptr;

protected:
    // Lays the fields out in `area`.
    void montaCampos(QWidget* area);
    // The save dialog; a chosen file goes to the path.
    void b_arquivoClick();
    // An empty path is refused with its message and the focus on the path. Otherwise "PDF" writes
    // ppRelatorio to the path + ".pdf" and "Excel" writes Q_Registro to the path as typed.
    void exporta(TF_Print_Form5& motor);
};
