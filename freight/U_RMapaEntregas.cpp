#include "U_RMapaEntregas.h"

#include <QLabel>
#include <QVBoxLayout>

TF_RMapaEntregas* F_RMapaEntregas = nullptr;

TF_RMapaEntregas::TF_RMapaEntregas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RMapaEntregas"));
    setWindowTitle(QStringLiteral("Mapa de Entregas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mapa de Entregas"), this));
}
