#pragma once
// The trip-monitoring form: the coloured progress log of one task of the route screen, whose
// entries it runs on the core of monitoramento_viagens.h. The route screen creates it through the
// factory installed by registraIntegracaoMonitoramentoViagens().

#include "envio_pedido_ravex.h"
#include "monitoramento_viagens.h"

#include "routing/monitoramento_viagens.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

class TF_IntegracaoMonitoramentoViagens : public QDialog, public ::MonitoramentoViagens {
    Q_OBJECT
public:
    // `owner`: the route screen, which the order send reads.
    TF_IntegracaoMonitoramentoViagens(QWidget* owner, int codigoEmpresa, qint64 sequencialPedido);
    ~TF_IntegracaoMonitoramentoViagens() override;

    monitoring::MonitoramentoViagens& nucleo() { return nucleo_; }

    QFrame* pnlRomaneio = nullptr;
    QFrame* pnlProgresso = nullptr;
    QGroupBox* gbProgresso = nullptr;
    QTextEdit* memoRetorno = nullptr;
    QFrame* pnlOperacoes = nullptr;
    QPushButton* btn_Envia = nullptr;
    QPushButton* btnCorrige = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnEnviaCarga = nullptr;
    QPushButton* btnProcessaRetorno = nullptr;
    QPushButton* btnCancelaRota = nullptr;
    QPushButton* btnEnviaPedidos = nullptr;
    QPushButton* Button1 = nullptr;

    // Steps 1 and 2: the company's parameters and its API.
    void FormShow();

    // MonitoramentoViagens (the route screen's hand-over)
    void ocultaPaineisViagem() override;
    void mostra() override;
    void oculta() override;
    void mostraModal() override;
    void btnEnviaPedidosClick() override;
    void btnEnviaCargaClick() override;
    void btnProcessaRetornoClick() override;

    // Refused while an entry runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void pintaLinha(const monitoring::LinhaLog& linha);
    monitoring::PedidoTelaRoteirizacao pedidoTela() const;

    monitoring::MonitoramentoViagens nucleo_;
    monitoring::EnvioPedidoRavex envio_;
    bool executando_ = false;
};

// Makes the route screen's hand-over create this form.
void registraIntegracaoMonitoramentoViagens();
