#pragma once
// "Login": the session's user confirms their database password, as a second confirmation of a
// release. The password is checked by opening a second connection as that user.

#include "C_Filter.h"

class QLabel;
class QLineEdit;

class TF_ExpedicaoLogin : public TFilter {
    Q_OBJECT
public:
    explicit TF_ExpedicaoLogin(QWidget* parent = nullptr);
    ~TF_ExpedicaoLogin() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Usuario = nullptr;  // the session's user; not to be changed
    QLineEdit* Senha = nullptr;    // lower case, shown as "*"

    bool Conectou = false;
    QString Current_User;
    double Codigo_User = 0;

protected:
    void B_OKClick() override;
    bool FormKeyPress(QWidget* Sender, QKeyEvent* Key) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void UsuarioExit();
    void SenhaExit();
};
