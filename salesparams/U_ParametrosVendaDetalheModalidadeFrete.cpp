/*
 * Edits the code, description and transport type of one freight mode row in MainTable. The
 * constructor only builds the controls; FormShow connects them to the table, so MainTable must be
 * set before the form is shown.
 */
#include "U_ParametrosVendaDetalheModalidadeFrete.h"

#include <QLabel>
#include <QVBoxLayout>

TF_ParametrosVendaDetalheModalidadeFrete::TF_ParametrosVendaDetalheModalidadeFrete(QWidget* parent)
    : TCF_DetailGridXE(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheModalidadeFrete"));
    setWindowTitle(QStringLiteral("Detalhes Modalidade Frete"));
    auto* corpo = new QVBoxLayout(areaCliente());
    corpo->addWidget(new QLabel(QStringLiteral("Código"), areaCliente()));
    DBEdit18 = new platform::ui::DataEdit(areaCliente());
    DBEdit18->setObjectName(QStringLiteral("DBEdit18"));
    corpo->addWidget(DBEdit18);
    corpo->addWidget(new QLabel(QStringLiteral("Descrição"), areaCliente()));
    DBEdit1 = new platform::ui::DataEdit(areaCliente());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    corpo->addWidget(DBEdit1);
    DBRadioGroup1 = new platform::ui::DataRadioGroup(areaCliente());
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setTitle(QStringLiteral("Tipo Transporte"));
    // The two lists pair up by position, label first and stored value second: choosing "Terceiro"
    // puts T in TIPO_TRANSPORTE. Both must keep the same length and order.
    DBRadioGroup1->setItems({QStringLiteral("Próprio"), QStringLiteral("Terceiro"), QStringLiteral("-")},
                            {QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("X")});
    DBRadioGroup1->setColumns(3);
    corpo->addWidget(DBRadioGroup1);
    corpo->addStretch(1);
    FirstTabField = DBEdit18;
}

void TF_ParametrosVendaDetalheModalidadeFrete::FormShow() {
    // Rebinds only when MainTable points to another table than at the last show.
    if (ligada_ != MainTable) {
        ligada_ = MainTable;
        DBEdit18->setDataSource(MainTable, QStringLiteral("CODIGO_MODALIDADE_FRETE"));
        DBEdit1->setDataSource(MainTable, QStringLiteral("DESCRICAO"));
        DBRadioGroup1->setDataSource(MainTable, QStringLiteral("TIPO_TRANSPORTE"));
    }
    // Runs after the binding, so the inherited step finds the controls connected.
    TCF_DetailGridXE::FormShow();
}
