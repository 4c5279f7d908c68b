#pragma once
// The library's exception dialog: installed by DBSync as the handler of every exception that
// escapes a screen's event handler.

#include <QDialog>
#include <exception>

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* Sender, const std::exception& E);
};
