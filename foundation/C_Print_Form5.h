#pragma once
// The base of report screens: "&Visualiza" and "&Imprime" guarded against a second click while the
// first still runs, the preview, the printer, and the exports to Excel and PDF.
//
// A report screen derives from it, describes its report once in ppRelatorio, and overrides the
// click handlers (they run inside the guard; Sender is the button pressed):
//
//     TF_RMinhaLista::TF_RMinhaLista(QWidget* parent) : TF_Print_Form5(parent), dados_(Q_Relatorio) {
//         setObjectName(QStringLiteral("F_RMinhaLista"));
//         setWindowTitle(QStringLiteral("Minha Lista"));
//         auto* corpo = new QFormLayout(areaCliente());       // the screen's own fields
//         ppRelatorio.data = &dados_;                         // a report::QueryDataSource over Q_Relatorio
//         ppRelatorio.detail.height = 5;
//         ppRelatorio.detail.field({0, 0, 30, 5}, "VALOR", "#,0.00");
//     }
//
//     void TF_RMinhaLista::B_VisualizaClick(QObject* Sender) {
//         TF_Print_Form5::B_VisualizaClick(Sender);
//         Q_Relatorio.Open();
//         if (Sender == B_Visualiza)
//             Preview(Sender, ppRelatorio);   // TF_Preview, modal
//         else
//             Imprime(ppRelatorio);           // print dialog, then the printer
//     }
//     // One handler for both buttons:
//     void TF_RMinhaLista::B_ImprimeClick(QObject* Sender) { B_VisualizaClick(Sender); }
//
// The form's texts follow the data module's language dispatcher (Portuguese, Spanish, English); a
// screen's own caption stays as the screen set it.

#include "C_Form5.h"

#include "report/report.h"
#include "ui/dialogs.h"

#include <QString>

namespace platform::db {
class Query;
}

class TF_Print_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // Tool bar, in this order: B_Visualiza, B_Imprime, B_Exportar (hidden), B_Envia (hidden),
    // B_Sair, the divider ToolButton6.
    QToolButton* B_Visualiza = nullptr;  // "&Visualiza"
    QToolButton* B_Imprime = nullptr;    // "&Imprime"
    QToolButton* B_Exportar = nullptr;   // "E&xportar", hidden
    QToolButton* B_Envia = nullptr;      // "&Envia", hidden
    QFrame* ToolButton6 = nullptr;

    // A handler of one of the two buttons is running.
    bool BotaoClicado = false;

    // For descendants.
    platform::report::Report ppRelatorio;
    platform::db::Query* MainTable = nullptr;
    int QuantidadeColunas = 0;
    QString caminho;

    // Shows `Report` in a TF_Preview (modal), released afterwards also after a failure.
    virtual void Preview(QObject* Sender, platform::report::Report& Report);
    // Lays `Report` out, shows the print dialog (page numbers enabled) and prints; false when the
    // dialog was cancelled.
    bool Imprime(platform::report::Report& Report);

    // The workbook exports write xlsx: a name ending in ".xls" is written as ".xlsx".
    //
    // Exports the first NumeroTotalColunas fields (0: all) of Q_Registro to the workbook `Arquivo`,
    // a cell by the field's type ("Relatório exportado com sucesso" at the end). An existing file is
    // replaced only when the user says so; failures reach the caller.
    void exportar_excel(platform::db::Query& Q_Registro, const QString& Arquivo, int NumeroTotalColunas);
    // Exports every field of Q_Registro to the one sheet "Relatório" of the workbook `Arquivo` and
    // offers to open it; any failure gives the one message of this export.
    void exportar_excel2(platform::db::Query& Q_Registro, const QString& Arquivo);
    // Writes `Relatorio` to the PDF file `Arquivo`; an existing file is replaced only when the
    // user says so; failures reach the caller.
    void exportar_pdf(platform::report::Report& Relatorio, const QString& Arquivo);
    // The export dialog (TF_RelatorioExportar) over the two, modal.
    virtual void exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                            int NumeroTotalColunas);

    // Applies the texts of the language (1 Portuguese, 2 Spanish, 3 English; others: Portuguese).
    void traduz(int idioma);

protected:
    enum class Textos { Traduzidos, SoPortugues };
    // SoPortugues: the Portuguese texts only, without following the language dispatcher and
    // without touching the message dialogs' captions.
    TF_Print_Form5(QWidget* parent, Textos textos);

    // The descendants' handlers of the two buttons; both empty here.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    // Shows the print dialog.
    virtual void B_ConfiguraClick();
    virtual void ToolButton6Click();

    // Shows the export dialog `Dialogo` (one with CamposExportacao) over the three values, modally.
    template <class Dialogo>
    void mostraExportacao(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                          int NumeroTotalColunas) {
        Dialogo dialogo(this);
        dialogo.Q_Registro = Q_Registro;
        dialogo.ppRelatorio = Relatorio;
        dialogo.NumeroTotalColunas = NumeroTotalColunas;
        platform::ui::dialogs().showModal(dialogo);
    }

    // Run the descendant's handler unless one of the two is already running.
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);

    // Opens the workbook with the desktop's application for it; a warning when none can.
    void AbrePlanilha(const QString& Arquivo);

private:
    void aplicaTextos(int idioma);
    void executaFilho(QObject* Sender, void (TF_Print_Form5::*handler)(QObject*));
    // Asks before replacing an existing file; false when the user says No.
    bool podeSobrescrever(const QString& arquivo);
};
