#pragma once
// The delivery-map screen.

#include <QDialog>

class TF_RMapaEntregas : public QDialog {
    Q_OBJECT
public:
    explicit TF_RMapaEntregas(QWidget* parent = nullptr);
};

extern TF_RMapaEntregas* F_RMapaEntregas;
