#pragma once
// The reprocess forms of the greatest accumulation and the greatest exposure of client debt: a
// period (or a base date) and a client (0 every client), then one committing call of the host's
// package on the library's connection, behind a busy panel painted before the call.

#include "C_Global_FormXE.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
namespace platform::ui {
class DateEdit;
}

class TF_ParametrosVendaDetalheReprocessar : public TCF_Single_FormXE {
    Q_OBJECT
public:
    QToolButton* B_OK = nullptr;
    QLineEdit* edtClienteMac = nullptr;
    QToolButton* btn_ClienteMac = nullptr;
    QLabel* lblClienteMac = nullptr;
    QLabel* pnlReprocesso = nullptr;

    virtual void FormShow();
    void B_OKClick();
    void btn_ClienteMacClick();
    void edtClienteMacExit();

protected:
    explicit TF_ParametrosVendaDetalheReprocessar(QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The dates, refused with their message, and the call.
    virtual void confereDatas(const QDate& hoje) = 0;
    virtual void chama() = 0;
    QVariant cliente() const;
    // The form's column of rows: the dates first, then the client.
    QVBoxLayout* layoutDatas();

    QDate hoje_;  // the server's date when the form was shown
};

class TF_ParametrosVendaDetalheReprocessarMaiorAcumulo : public TF_ParametrosVendaDetalheReprocessar {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheReprocessarMaiorAcumulo(QWidget* parent = nullptr);
    platform::ui::DateEdit* edtDataInicial = nullptr;
    platform::ui::DateEdit* edtDataFinal = nullptr;
    void FormShow() override;

protected:
    void confereDatas(const QDate& hoje) override;
    void chama() override;
};

class TF_ParametrosVendaDetalheReprocessarMaiorExposicao : public TF_ParametrosVendaDetalheReprocessar {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheReprocessarMaiorExposicao(QWidget* parent = nullptr);
    platform::ui::DateEdit* edtDataBase = nullptr;
    void FormShow() override;

protected:
    void confereDatas(const QDate& hoje) override;
    void chama() override;
};

// The first date of the accumulation form for the server's day: three days back on a Sunday,
// four on a Monday or Tuesday, two otherwise.
QDate primeiraDataMaiorAcumulo(const QDate& dia);
