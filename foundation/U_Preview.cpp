#include "U_Preview.h"

#include "report/page_renderer.h"
#include "report/report.h"
#include "ui/dialogs.h"

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::Execute(platform::report::Report& Report) { Execute(Report.layout()); }

void TF_Preview::Execute(const platform::report::Document& documento) {
    documento_ = documento;
    platform::ui::dialogs().showModal(*this);
}

void TF_Preview::exportPdf(const QString& path) { platform::report::writePdf(documento_, path); }

void TF_Preview::SpeedButton3Click() {}
void TF_Preview::SpeedButton4Click() {}
void TF_Preview::SpeedButton5Click() {}
void TF_Preview::SpeedButton6Click() {}
void TF_Preview::NumEdit1Exit() {}
void TF_Preview::ppViewer1StatusChange() {}
void TF_Preview::ppViewer1PageChange() {}
void TF_Preview::NumEdit1Enter() {}
void TF_Preview::FormShow() {}
void TF_Preview::AdrockComboBox1Change() {}
void TF_Preview::B_ImprimeClick() {}
void TF_Preview::B_SairClick() { close(); }
void TF_Preview::Imprime1Click() {}
void TF_Preview::Irparapgina1Click() {}
void TF_Preview::Zoom1Click() {}
void TF_Preview::Sair1Click() {}
bool TF_Preview::NumEdit1KeyDown(QKeyEvent*) { return false; }
bool TF_Preview::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }
void TF_Preview::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TF_Preview::contextMenuEvent(QContextMenuEvent* event) { QDialog::contextMenuEvent(event); }
