#pragma once
// The base of the small dialogs: OK and Cancel on the white tool bar, and Enter that walks the
// dialog (the next control; in a grid the next column, from the last back to the first).

#include "C_Global_Form5.h"

class QVBoxLayout;

class TFilter : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);
    ~TFilter() override;

    QToolButton* B_OK = nullptr;       // "&OK"
    QToolButton* B_Cancela = nullptr;  // "&Cancela"

protected:
    // The dialog's own controls go here, below the tool bar.
    QVBoxLayout* corpo() const { return corpo_; }

    // Both close the dialog; a modal dialog ends with Cancel.
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // Sees every key press of the dialog's widgets before the widget does; true when consumed.
    virtual bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);

    bool teclaPrevia(QWidget* Sender, QKeyEvent* Key) override;

private:
    QVBoxLayout* corpo_ = nullptr;
};
