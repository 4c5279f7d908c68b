#pragma once
// The lookup dialog of report filters: several rows can be marked and come back together.

#include <QDialog>

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};
