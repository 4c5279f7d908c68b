#pragma once
// The trip-monitoring form: the coloured progress log of one task of the route screen, whose
// entries it runs on the core of monitoramento_viagens.h. The route screen creates it through the
// factory installed by registraIntegracaoMonitoramentoViagens().

#include "envio_carga_ravex.h"
#include "envio_pedido_ravex.h"
#include "monitoramento_viagens.h"
#include "painel_viagem.h"
#include "rotas_ravex.h"

#include "routing/monitoramento_viagens.h"

#include <QDialog>

#include <functional>
#include <optional>

class LeituraTelaRoteirizacao;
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
    monitoring::PainelViagem& painel() { return painel_; }
    monitoring::EnvioCargaRavex& envioCarga() { return carga_; }
    monitoring::ImportacaoRotasRavex& importacaoRotas() { return importacao_; }
    // Its vidRetornoRoteirizador is the route btnCancelaRotaClick cancels.
    monitoring::CancelamentoRotasRavex& cancelamentoRotas() { return cancelamento_; }

    QFrame* pnlRomaneio = nullptr;
    QLabel* dbRomaneio = nullptr;
    QLabel* dbCodTransportador = nullptr;
    QLabel* dbTransportador = nullptr;
    QLabel* dbPlaca = nullptr;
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

    // The company's parameters and its API; the trip header unless a Ravex 2.0 company is opened
    // by another caller than the billing screen.
    void FormShow();

    // The trip panel's entries.
    void btn_EnviaClick();
    void btnCorrigeClick();
    void btnCancelaClick();
    // The cancellation of route vidRetornoRoteirizador and its orders.
    void btnCancelaRotaClick();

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
    // The route screen whose current rows the entries read; throws when none is open.
    const LeituraTelaRoteirizacao& tela() const;
    monitoring::PedidoTelaRoteirizacao pedidoTela() const;
    double veiculoTela() const;
    // Runs one of the route screen's entries; no second entry while one runs.
    void executaEntrada(const QString& acao, const std::function<void()>& operacao);
    void executaPainel(const QString& acao, QString (monitoring::PainelViagem::*operacao)(const QString&, double));
    void mostraCabecalho();

    monitoring::MonitoramentoViagens nucleo_;
    monitoring::EnvioPedidoRavex envio_;
    monitoring::PainelViagem painel_;
    monitoring::EnvioCargaRavex carga_;
    monitoring::ImportacaoRotasRavex importacao_;
    monitoring::CancelamentoRotasRavex cancelamento_;
    bool executando_ = false;
};

// The stand-in host's call of the trip panel: UTF-8 NAME=VALUE lines EMPRESA, ROMANEIO, FORM
// (default "Faturamento") and ROTA (a Ravex route to cancel once the form shows). Throws
// platform::Error naming a missing, unknown or unreadable line.
struct ChamadaPainelViagem {
    int empresa = 0;
    qint64 romaneio = 0;
    QString form = QStringLiteral("Faturamento");
    std::optional<double> rota;
};
ChamadaPainelViagem lerChamadaPainelViagem(const QByteArray& linhas);

// Creates the form for the call, both panels visible, and shows it through ExibeFormulario.
void abrePainelViagem(const ChamadaPainelViagem& chamada, bool Modal);

// Makes the route screen's hand-over create this form.
void registraIntegracaoMonitoramentoViagens();
