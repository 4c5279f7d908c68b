#pragma once
// The window of TF_SEFAZ::ConsultaNovoCNPJ, "Consulta Cadastro": the state chosen, the registry
// asked, the registry's CEP checked, and the address to keep chosen.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TF_SEFAZ;

class JanelaConsultaCadastro : public QDialog {
    Q_OBJECT
public:
    // Each code of a state, AC to TO.
    static const QStringList& estados();

    JanelaConsultaCadastro(TF_SEFAZ& sefaz, QWidget* owner);
    ~JanelaConsultaCadastro() override;

    QComboBox* cmbUF = nullptr;
    QLabel* lblDocumento = nullptr;
    QLineEdit* edDocumento = nullptr;
    QLabel* LProgresso = nullptr;
    QPushButton* B_Prosseguir = nullptr;
    QGroupBox* pnlResultado = nullptr;
    QLabel* lblNome = nullptr;
    QRadioButton* R_endereco1 = nullptr;
    QRadioButton* R_endereco2 = nullptr;
    QLabel* lblCep = nullptr;
    QPushButton* B_Confirmar = nullptr;

    void B_ProsseguirClick();
    void B_ConfirmarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validaCep();
    void mostraResultado(bool visivel);

    TF_SEFAZ& sefaz_;
};
