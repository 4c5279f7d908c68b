#pragma once
// The library's exception dialog: installed by DBSync as the handler of every exception that
// escapes a screen's event handler. An ordinary error is translated by the host's error package
// and shown with its technical text at hand; an error of the online accounting ("CTB_ONLINE")
// has the host record its inconsistencies, lists them, and clears them.

#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;           // background
    QLabel* Image2 = nullptr;           // icon
    QPlainTextEdit* Memo1 = nullptr;    // the translated message
    QToolButton* SpeedButton1 = nullptr;  // "&OK"
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;  // "Copiar informações técnicas"
    QAction* Fechar1 = nullptr;                  // "Fechar", Enter

    // The exception's own message of the last ordinary error.
    QString sMensagemTecnica;

    void SpeedButton1Click();
    void Translate(QObject* Sender, const std::exception& E);
    void Copiarinformaestcnicas1Click();

    // What the copy puts on the clipboard.
    QString informacoesTecnicas() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mostraErro(const QString& mensagem);
    void processaInconsistencias();
};
