#pragma once
// The core of the trip-monitoring form without a screen: the company's parameters, the
// integration catalogue, the call record, the shared call template, authentication with its
// token cache, the operation gate, the call log and the progress log. The form owns one and
// paints its progress log.

#include "progress_log.h"
#include "rest_operation.h"

#include "net/http_client.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace monitoring {

// The company's monitoring parameters (TARVO_VEN.PARAMETROS); nullopt for a NULL column.
struct ParametrosMonitoramento {
    QString layout_integracao;
    std::optional<double> id_api_carga_pathfind;
    std::optional<double> id_api_carga_trafegus;
    std::optional<double> codigo_pgr_padrao;
    std::optional<double> id_api_ravex;
    std::optional<double> id_empresa_ravex;
    std::optional<double> id_embarcador_ravex;
};

// One row of the catalogue: a resource joined to its API.
struct LinhaIntegracao {
    double id_integracao_api = 0;
    QString integracao;
    QString operador;                // trimmed DOMINIO
    QString usuario, senha, token;   // trimmed; empty for NULL
    QString nome_recurso;            // upper case
    QString recurso;                 // URL followed directly by STORED_PROCEDURE
    double id_integracao_recurso = 0;
    QString dataInicial;             // PONTEIRO_INTEGRACAO as "dd/mm/yyyy hh:nn:ss"; empty when unreadable
    std::optional<QDateTime> ponteiro;
    QVariant frequencia;
};

// The token query: the resource's cached token and until when it counts as fresh.
struct LinhaToken {
    QString integracao;
    QString nome_recurso;
    QString token;
    QString ponteiro;
    std::optional<QDateTime> validade_token;  // pointer + 120 minutes
    QVariant frequencia;
};

class MonitoramentoViagens {
public:
    MonitoramentoViagens();
    ~MonitoramentoViagens();

    // Fields of the form (caller's where the form's caller sets them).
    double vCodigoEmpresa = 0;
    int vIdApi = 0;
    double vSequencialRomaneio = 0;
    QString vForm;                 // the caller's name ("Faturamento": the billing screen)
    bool vViagemFaturada = false;  // set by the Trafegus trip insertion; read by nothing yet
    // The order send's client, client type, order (caller's), product and order item.
    double vCodigoCliente = 0, vSequencialTipoCliente = 0, vSequencialPedido = 0, vSequencialProduto = 0,
           vSequencialItemPedido = 0;
    QString accessToken;
    // The call record.
    int vStatusCode = 0;
    QString actionButton, vRecurso, vJsonEnvio, vJsonRetorno, vIdentificador;
    bool vErro = false;

    ProgressLog& log() { return log_; }
    void exibirLog(const QString& texto, Cor cor) { log_.exibirLog(texto, cor); }

    // Connect and read time-outs of every call (30,000 ms each unless a test sets less).
    void setTempoLimite(platform::net::HttpTimeouts tempo) { tempoLimite_ = tempo; }

    // Opens the company's parameters (Q_Parametros) and sets vIdApi from the layout's API column
    // (a NULL reads as 0); another layout keeps vIdApi.
    void abrirParametros();
    const ParametrosMonitoramento& Q_Parametros() const { return parametros_; }

    // Opens the catalogue row of (resource, API): it becomes the current resource, or there is
    // none after a lookup without row.
    const std::optional<LinhaIntegracao>& Q_ParametrosIntegracao(const QString& nome_recurso, double id_integracao_api);
    const std::optional<LinhaIntegracao>& recursoAtual() const { return recursoAtual_; }
    std::optional<LinhaToken> Q_ValidaToken(const QString& nome_recurso, double id_integracao_api) const;

    // The next value of a sequence named by the code; "Sequence NAME não existe!" on any error.
    double Sequence(const QString& ANome_Sequence) const;

    // One log row for the resource of `id_api` (none when the catalogue has no such row). Kind: 0
    // "INCLUSÃO", 1 "ALTERAÇÃO", 2 "CONSULTA", 3 "EXCLUSÃO", 4 "PATCH". Credentials in both texts
    // are blanked. Only a row of status 200 to 299 moves the resource's PONTEIRO_INTEGRACAO.
    void GravarLogIntegracao(const QString& recurso, int tipo, const QString& descricao, const QString& resposta,
                             const QString& envio, const QString& chave, int status, double id_api);

    // The shared call template over one operation: true on success; a failure returns false or
    // throws platform::Abort, as the operation says. A database error in the write-back or the
    // log row goes on to the entry run, with the call record set for its row.
    bool executar(const Operacao& operacao, double AIdAPI);
    // The answer text of the last call that got one.
    const QString& ultimaResposta() const { return ultimaResposta_; }

    // Attaches the authentication of the company's layout: basic for Trafegus, a cached or renewed
    // bearer token for PathFind ("P") and Ravex 2.0 ("X"). False after any failure (vErro set).
    bool Autenticacao(const QString& ARecurso, double AIdAPI);

    // The gate before authentication: the company's API, the trip state against the action, and
    // for PathFind the orders' route ids and points. False stops the run; no request, no log row.
    bool ValidaParametrizacao(const QString& AIntegracao, double AIdAPI);
    // The trip state the gate last read (a NULL as 0).
    int statusRomaneio() const { return statusRomaneio_; }
    // The gate's PathFind (route id, point) pairs, by route id then point.
    const QList<std::pair<QString, QString>>& poisRomaneio() const { return poisRomaneio_; }

    // Runs an entry handler's operation: sets actionButton, clears the call record's texts, and
    // when an exception of the platform's family ends the run, shows its message in black and
    // writes one log row from the call record. Anything else goes on to the handler guard.
    void executarEntrada(const QString& acao, const std::function<void()>& operacao);

private:
    bool falhaChamada(const Operacao& operacao, const QString& envio, int status, const QString& resposta,
                      double AIdAPI);
    void rejeitar(const QString* local, const QString& identificador, const QString& mensagem, bool& resultado);
    platform::net::HttpResponse enviar(platform::net::HttpRequest pedido);
    bool renovarToken(const LinhaIntegracao* linha, double AIdAPI);

    ProgressLog log_;
    ParametrosMonitoramento parametros_;
    std::optional<LinhaIntegracao> recursoAtual_;
    platform::net::HttpClient restClient_;
    platform::net::HttpTimeouts tempoLimite_{30000, 30000};
    std::optional<platform::net::BasicCredentials> basico_;
    QString bearer_;
    QString ultimaResposta_;
    int statusRomaneio_ = 0;
    QList<std::pair<QString, QString>> poisRomaneio_;
};

// The message of a deployment setting that a call needs and the deployment lacks.
QString configuracaoNaoInformada(const QString& nome);

}  // namespace monitoring
