#pragma once
// The report preview: one page at a time, page navigation, zoom, go to a page, print.
//
//     TF_Preview preview(this);
//     preview.Execute(ppRelatorio);   // lays the report out and shows the window modally

#include "report/page_model.h"
#include "ui/report_preview_window.h"

#include <QDialog>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace platform::report {
class Report;
class ReportViewer;
}  // namespace platform::report

class TF_Preview : public QDialog, public platform::ui::ReportPreviewWindow {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Lays `Report` out, shows its first page and the window modally (through the dialog service).
    void Execute(platform::report::Report& Report);
    // The same for pages laid out already.
    void Execute(const platform::report::Document& documento);

    // Writes the pages shown to `path` as PDF.
    void exportPdf(const QString& path) override;

    platform::report::ReportViewer* ppViewer1 = nullptr;

    QToolButton* B_Sair = nullptr;       // "&Sair"
    QToolButton* B_Imprime = nullptr;    // "&Imprime"
    QToolButton* SpeedButton3 = nullptr; // first page
    QToolButton* SpeedButton4 = nullptr; // previous page
    QToolButton* SpeedButton5 = nullptr; // next page
    QToolButton* SpeedButton6 = nullptr; // last page
    TNumEdit* NumEdit1 = nullptr;        // the page number: "Ir para a página ..."
    QComboBox* AdrockComboBox1 = nullptr;// zoom choices
    QLabel* L_Status = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;         // Ctrl+P
    QAction* Irparapgina1 = nullptr;     // Ctrl+G
    QAction* Zoom1 = nullptr;            // Ctrl+Z
    QAction* Sair1 = nullptr;            // Esc

    // The whole report was rendered for page navigation.
    bool Executed = false;

protected:
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Exit();
    void ppViewer1StatusChange();
    void ppViewer1PageChange();
    void NumEdit1Enter();
    void FormShow();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    // Keys pressed in the page number; true when handled here.
    bool NumEdit1KeyDown(QKeyEvent* Key);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
