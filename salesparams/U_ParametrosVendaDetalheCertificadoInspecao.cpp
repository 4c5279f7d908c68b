/*
 * Shows one observation row, with its code as a label and its two texts in memos. The constructor
 * only lays out the controls; FormShow binds them to MainTable and then runs the base class's
 * show.
 */
#include "U_ParametrosVendaDetalheCertificadoInspecao.h"

#include <QLabel>
#include <QVBoxLayout>

TF_ParametrosVendaDetalheCertificadoInspecao::TF_ParametrosVendaDetalheCertificadoInspecao(QWidget* parent)
    : TCF_DetailGridXE(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheCertificadoInspecao"));
    setWindowTitle(QStringLiteral("Detalhes Observação Certificado Inspeção Sanitária"));
    auto* corpo = new QVBoxLayout(areaCliente());
    corpo->addWidget(new QLabel(QStringLiteral("Código"), areaCliente()));
    DBText1 = new platform::ui::DataLabel(areaCliente());
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    corpo->addWidget(DBText1);
    corpo->addWidget(new QLabel(QStringLiteral("Observação Geral"), areaCliente()));
    DBMemo1 = new platform::ui::DataMemo(areaCliente());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    corpo->addWidget(DBMemo1, 1);
    corpo->addWidget(new QLabel(QStringLiteral("Observação Corpo"), areaCliente()));
    DBMemo2 = new platform::ui::DataMemo(areaCliente());
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    corpo->addWidget(DBMemo2, 1);
}

void TF_ParametrosVendaDetalheCertificadoInspecao::FormShow() {
    // Rebinds only when the dataset differs from the one bound last, so repeated shows over the
    // same MainTable leave the controls as they are.
    if (ligada_ != MainTable) {
        ligada_ = MainTable;
        DBText1->setDataSource(MainTable, QStringLiteral("ID_PARAMETROS_OBS_CERTIFICADO"));
        DBMemo1->setDataSource(MainTable, QStringLiteral("OBSERVACAO_GERAL"));
        DBMemo2->setDataSource(MainTable, QStringLiteral("OBSERVACAO_CORPO"));
    }
    // Set before the base FormShow, which puts the focus on the first control. The code above it
    // is a label, so editing starts at the general observation.
    FirstTabField = DBMemo1;
    TCF_DetailGridXE::FormShow();
}
