#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    caminho = new QLineEdit(areaCliente());
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QPushButton(QStringLiteral("..."), areaCliente());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    cxComboFormaExportar = new QComboBox(areaCliente());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});

    auto* grade = new QGridLayout(areaCliente());
    grade->addWidget(new QLabel(QStringLiteral("Caminho"), areaCliente()), 0, 0);
    grade->addWidget(caminho, 1, 0);
    grade->addWidget(b_arquivo, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Formato"), areaCliente()), 2, 0);
    grade->addWidget(cxComboFormaExportar, 3, 0);

    connect(b_arquivo, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { b_arquivoClick(); }));

    F_Print_Form5 = new TF_Print_Form5(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::b_arquivoClick() {
    if (const auto escolhido = platform::ui::dialogs().saveFileName({.defaultExtension = QStringLiteral("xlsx")}))
        caminho->setText(*escolhido);
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    const QString arquivo = caminho->text();
    if (arquivo.trimmed().isEmpty()) {
        platform::ui::dialogs().information(
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        if (!ppRelatorio)
            throw platform::Error(QStringLiteral("Não há relatório para exportar."));
        F_Print_Form5->exportar_pdf(*ppRelatorio, arquivo + QStringLiteral(".pdf"));
    } else if (cxComboFormaExportar->currentText() == QLatin1String("Excel")) {
        if (!Q_Registro)
            throw platform::Error(QStringLiteral("Não há dados para exportar."));
        F_Print_Form5->exportar_excel2(*Q_Registro, arquivo);
    }
}
