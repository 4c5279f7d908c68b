/*
 * Builds the export fields inside the dialog's area and runs the export from what they hold. The
 * creator sets Q_Registro and ppRelatorio beforehand; exporta reads the path and format from the
 * fields, checks that the matching source is set, and hands it to the export engine.
 */
#include "campos_exportacao.h"

#include "C_Print_Form5.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void CamposExportacao::montaCampos(QWidget* area) {
    caminho = new QLineEdit(area);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QPushButton(QStringLiteral("..."), area);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    cxComboFormaExportar = new QComboBox(area);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // exporta compares these texts, so a change here must be made there too; the order matters as
    // well, since TF_RelatorioExportar selects index 0 on show.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});

    auto* grade = new QGridLayout(area);
    grade->addWidget(new QLabel(QStringLiteral("Caminho"), area), 0, 0);
    grade->addWidget(caminho, 1, 0);
    grade->addWidget(b_arquivo, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Formato"), area), 2, 0);
    grade->addWidget(cxComboFormaExportar, 3, 0);

    QObject::connect(b_arquivo, &QPushButton::clicked, area, platform::ui::guarded(area, [this] { b_arquivoClick(); }));
}

void CamposExportacao::b_arquivoClick() {
    // A cancelled dialog leaves the typed path as it was.
    if (const auto escolhido = platform::ui::dialogs().saveFileName({.defaultExtension = QStringLiteral("xlsx")}))
        caminho->setText(*escolhido);
}

void CamposExportacao::exporta(TF_Print_Form5& motor) {
    const QString arquivo = caminho->text();
    // The trim serves only this test, so a path of blanks is refused but a real one is passed on
    // as typed.
    if (arquivo.trimmed().isEmpty()) {
        platform::ui::dialogs().information(
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        if (!ppRelatorio)
            throw platform::Error(QStringLiteral("Não há relatório para exportar."));
        motor.exportar_pdf(*ppRelatorio, arquivo + QStringLiteral(".pdf"));
    } else if (cxComboFormaExportar->currentText() == QLatin1String("Excel")) {
        if (!Q_Registro)
            throw platform::Error(QStringLiteral("Não há dados para exportar."));
        motor.exportar_excel2(*Q_Registro, arquivo);
    }
}
