/*
 * Runs the send, resolve and cancel actions of a trip against the monitoring system that the
 * company's layout selects: "T", "P" or "X". An action passes the gate and the authentication of
 * the shared MonitoramentoViagens before a branch for the layout starts its calls. The PathFind
 * steps are built here as Operacao values and handed to executar, while the other two layouts go
 * through the trafegus and viagemFaturada members. STATUS_MONITORAMENTO carries the PathFind
 * progress between runs: 1 after the load is confirmed, 2 after the release is sent, 3 once it is
 * done and 0 after a reversal.
 */
#include "painel_viagem.h"

#include "textos.h"

#include "U_Datamodule_Library.h"

#include "core/error.h"

namespace monitoring {

namespace {

// Returns one row per order, with the trip's own columns repeated on each, and none when the trip
// has no order or its vehicle is not in EQUIPAMENTO. A missing route id reads as '0', so
// ROTA_MONITORAMENTO_PENDENTE is what tells a NULL from a stored zero. The padding makes order 123
// read as 000000000000123.
constexpr auto kRomaneio = R"(
    SELECT NVL(R.ID_VIAGEM_TRAFEGUS, 0) ID_VIAGEM_TRAFEGUS,
           NVL(P.ROTA_MONITORAMENTO_ID, '0') ROTA_MONITORAMENTO_ID,
           LPAD(P.SEQUENCIAL_PEDIDO, 15, '0') SEQUENCIAL_PEDIDO,
           NVL(R.STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO,
           R.SEQUENCIAL_ROMANEIO,
           DECODE(P.ROTA_MONITORAMENTO_ID, NULL, 1, 0) ROTA_MONITORAMENTO_PENDENTE,
           R.CODIGO_VEICULO, R.CODIGO_MOTORISTA,
           REPLACE(R.PLACA_VEICULO, ' ', '') PLACA_VEICULO,
           DECODE(E.TIPO_RODADO, '00', 1, '03', 2, '01', 3, '04', 5, '05', 6, '02', 7, NULL) TIPO_RODADO,
           EM.CPF_CNPJ CPF_CNPJ_MOTORISTA, F.NOME, F.ID_ENTIDADE ID_ENTIDADE_MOTORISTA, F.ID_MOTORISTA_TRAFEGUS,
           R.POLYLINE_ROTEIRIZADOR
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
      JOIN TARVO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
      LEFT JOIN TARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
      LEFT JOIN TARVO_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = F.ID_ENTIDADE
     WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
     ORDER BY P.SEQUENCIAL_PEDIDO)";

// The outer joins keep the trip's row when it has no carrier, driver or helper. POSSUI_ENTREGADOR
// is 1 as soon as either helper code is filled, so a trip with only the second helper counts too.
constexpr auto kBuscaAjudanteRomaneio = R"(
    SELECT T.RAZAO_SOCIAL, M.NOME MOTORISTA_NOME,
           A1.ID_ENTIDADE ID_ENTIDADE_ENTREGADOR, E1.CPF_CNPJ CPF_CNPJ_ENTREGADOR, A1.NOME ENTREGADOR_NOME,
           A2.ID_ENTIDADE ID_ENTIDADE_ENTREGADOR2, E2.CPF_CNPJ CPF_CNPJ_ENTREGADOR2, A2.NOME ENTREGADOR_NOME2,
           SUBSTR(TARVO_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,
           CASE WHEN R.CODIGO_ENTREGADOR IS NULL AND R.CODIGO_ENTREGADOR2 IS NULL THEN 0 ELSE 1 END POSSUI_ENTREGADOR
      FROM TARVO_VEN.ROMANEIO R
      LEFT JOIN TARVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
      LEFT JOIN TARVO_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
      LEFT JOIN TARVO_RH.FUNCIONARIO A1 ON A1.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR
      LEFT JOIN TARVO_VEN.ENTIDADE E1 ON E1.ID_ENTIDADE = A1.ID_ENTIDADE
      LEFT JOIN TARVO_RH.FUNCIONARIO A2 ON A2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2
      LEFT JOIN TARVO_VEN.ENTIDADE E2 ON E2.ID_ENTIDADE = A2.ID_ENTIDADE
     WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

constexpr auto kGravaStatus = R"(
    UPDATE TARVO_VEN.ROMANEIO
       SET STATUS_MONITORAMENTO = :STATUS_MONITORAMENTO
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

const QString kAutenticate = QStringLiteral("Authenticate");
const QString kFalhaLiberacao = QStringLiteral("Atenção! Falha na Liberação da Viagem - ");

bool pathfind(const QString& layout) {
    return layout == QLatin1String("P");
}

bool ravex(const QString& layout) {
    return layout == QLatin1String("X");
}

}  // namespace

// trafegus receives a reference to this panel while the panel is still under construction, so its
// constructor must not call back into it. The datasets get their session here, before anything can
// open them.
PainelViagem::PainelViagem(MonitoramentoViagens& m) : trafegus(m, *this), viagemFaturada(m), m_(m) {
    Q_Romaneio.setSession(&DataBase());
    Q_BuscaAjudanteRomaneio.setSession(&DataBase());
}

namespace {

// Reloads a dataset for the trip currently set in the form's core, so vCodigoEmpresa and
// vSequencialRomaneio must be filled first. Closing before the text is replaced drops the rows of
// an earlier trip.
void abreDoRomaneio(platform::db::Query& q, const char* sql, const MonitoramentoViagens& m) {
    q.Close();
    q.SQL().setText(QString::fromUtf8(sql));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), qint64(m.vCodigoEmpresa));
    q.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), qint64(m.vSequencialRomaneio));
    q.Open();
}

}  // namespace

void PainelViagem::abrirRomaneio() {
    abreDoRomaneio(Q_Romaneio, kRomaneio, m_);
}

void PainelViagem::abrirCabecalho(const QString& AIntegracao) {
    abrirRomaneio();
    // Only the Trafegus layout needs the helper row and the insertion data, so the other layouts
    // stop at the trip's own rows.
    if (AIntegracao == QLatin1String("T")) {
        abreDoRomaneio(Q_BuscaAjudanteRomaneio, kBuscaAjudanteRomaneio, m_);
        trafegus.abrirInserirViagem();
    }
}

// Shared start of resolve and cancel. A refusal by the gate returns before authentication, so no
// token is requested for a trip that may not run the action.
bool PainelViagem::inicio(const QString& layout, double AIdAPI) {
    if (!m_.ValidaParametrizacao(layout, AIdAPI))
        return false;
    return m_.Autenticacao(kAutenticate, AIdAPI);
}

// The layout comes from the company's parameters, not from the ignored argument. The returned
// string is empty on each path, so callers learn the outcome from vErro, the progress log and the
// trip's state.
QString PainelViagem::OperacaoEnvia(const QString& /*AIntegracao*/, double AIdAPI) {
    const QString layout = m_.Q_Parametros().layout_integracao;
    m_.vViagemFaturada = false;
    // Both flags outlive a run in the shared object. An error left from the previous run would
    // otherwise skip authentication and end this one.
    m_.vErro = false;
    if (!m_.ValidaParametrizacao(layout, AIdAPI))
        return {};
    if (!m_.vErro)
        m_.Autenticacao(kAutenticate, AIdAPI);
    // The result of Autenticacao is dropped above because a failed authentication also sets vErro,
    // which is what stops the run here.
    if (m_.vErro)
        return {};
    if (layout == QLatin1String("T")) {
        enviaTrafegus(AIdAPI);
        return {};
    }
    if (pathfind(layout)) {
        m_.exibirLog(QStringLiteral("Integração Monitoramento de Viagens.."), Cor::Preto);
        // The release goes out only after a confirmed load, so one successful send takes the trip
        // through state 1 to state 2.
        if (ConfirmarCarregamento(QStringLiteral("confirmarCarregamento"), AIdAPI))
            LiberarViagem(QStringLiteral("consultarliberacaoViagem"), AIdAPI);
    }
    if (ravex(layout))
        viagemFaturada.enviar(AIdAPI);
    return {};
}

QString PainelViagem::OperacaoResolve(const QString& /*AIntegracao*/, double AIdAPI) {
    const QString layout = m_.Q_Parametros().layout_integracao;
    if (!inicio(layout, AIdAPI))
        return {};
    // The state the gate read: a run that releases the trip does not also query the release.
    const int S = m_.statusRomaneio();
    // A Trafegus trip is updated only from state 1; in another state the run ends here without a
    // call.
    if (layout == QLatin1String("T") && S == 1)
        trafegus.AtualizarViagem(QStringLiteral("AtualizarViagem"), AIdAPI);
    // Releasing and querying take two runs. With state 1 the first run sends the release and
    // records 2; the next run reads 2, asks for the result and records 3 once the answer is DONE.
    if (pathfind(layout)) {
        if (S == 1)
            LiberarViagem(QStringLiteral("liberarViagem"), AIdAPI);
        else if (S == 2)
            ConsultarLiberacaoViagem(QStringLiteral("consultaliberacaoViagem"), AIdAPI);
    }
    return {};
}

QString PainelViagem::OperacaoCancela(const QString& /*AIntegracao*/, double AIdAPI) {
    const QString layout = m_.Q_Parametros().layout_integracao;
    if (!inicio(layout, AIdAPI))
        return {};
    const int S = m_.statusRomaneio();
    // Trafegus cancels only from state 1 or 2. The other two layouts have no state test here and
    // depend on the gate, which has already checked the trip's state against the action.
    if (layout == QLatin1String("T") && (S == 1 || S == 2))
        trafegus.CancelarViagem(QStringLiteral("cancelarViagem"), AIdAPI);
    if (pathfind(layout))
        ReverterLiberacaoViagem(QStringLiteral("reverterliberacaoViagem"), AIdAPI);
    if (ravex(layout))
        viagemFaturada.cancelarViagemFaturada(QStringLiteral("cancelarViagemFaturada"), AIdAPI);
    return {};
}

void PainelViagem::enviaTrafegus(double AIdAPI) {
    // Each step only after the previous one returned true and while no send was refused.
    const auto segue = [this](bool resultado) { return resultado && !m_.vErro; };
    if (!segue(trafegus.BuscarVeiculoTrafegus(QStringLiteral("BuscarVeiculo"), AIdAPI)))
        return;
    if (!segue(trafegus.BuscarMotorista(QStringLiteral("BuscarMotorista"), AIdAPI)))
        return;
    // The dataset may already be open from abrirCabecalho, and is then used as it stands, so it
    // has to hold the current trip. It is loaded here only when closed.
    if (!Q_BuscaAjudanteRomaneio.Active())
        abreDoRomaneio(Q_BuscaAjudanteRomaneio, kBuscaAjudanteRomaneio, m_);
    // The emptiness test comes first so that no field is read without a row. A trip without a row
    // counts as having no helper, and the helper lookup is skipped without stopping the send.
    const bool possuiEntregador = !Q_BuscaAjudanteRomaneio.IsEmpty() &&
                                  Q_BuscaAjudanteRomaneio.FieldByName(QStringLiteral("POSSUI_ENTREGADOR")).AsInteger() == 1;
    if (possuiEntregador && !segue(trafegus.BuscarAjudante(QStringLiteral("BuscarAjudante"), AIdAPI)))
        return;
    if (!segue(trafegus.BuscarTransportador(QStringLiteral("BuscarTransportador"), AIdAPI)))
        return;
    if (!segue(trafegus.InserirViagem(QStringLiteral("InserirViagem"), AIdAPI)))
        return;
    // This is the last step, so its result decides nothing further and is not tested.
    trafegus.AtualizarViagem(QStringLiteral("AtualizarViagem"), AIdAPI);
}

// Describes the write that moves the trip to a new state; nothing is executed here. The trip
// number is fixed when the operation is built, so a later change of vSequencialRomaneio does not
// redirect the update.
GravacaoRetorno PainelViagem::gravaStatus(int status) const {
    GravacaoRetorno g;
    g.sql = QString::fromUtf8(kGravaStatus);
    g.params = {{QStringLiteral("STATUS_MONITORAMENTO"), status},
                {QStringLiteral("SEQUENCIAL_ROMANEIO"), qint64(m_.vSequencialRomaneio)}};
    g.avulsa = true;
    return g;
}

// Takes the route id of the trip's lowest order number, since the query sorts by order. The result
// is "0" for a closed or empty dataset as well as for a NULL route. The call moves the cursor of
// Q_Romaneio to the first row, which matters to code that is walking through it.
QString PainelViagem::rotaId() {
    auto& q = Q_Romaneio;
    if (!q.Active() || q.IsEmpty())
        return QStringLiteral("0");
    q.First();
    return q.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_ID")).AsString();
}

// Common base of the release, its query and its reversal, which address the trip by route id in
// the URL. With route 845, the ":idRoute" in the address becomes 845. The id is read at this
// moment, so Q_Romaneio should be open beforehand. Callers still have to add the success test, the
// state to write and the texts.
Operacao PainelViagem::operacaoRota(const QString& ARecurso) {
    Operacao op;
    op.recurso = ARecurso;
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":idRoute"), rotaId()}});
    op.envioEndereco = true;
    op.chave = textoNumero(m_.vSequencialRomaneio);
    op.sufixoFalha.clear();
    return op;
}

// Sends the points the gate collected, so ValidaParametrizacao must have run for this trip. The
// pairs ("77", "A") and ("77", "B") become one object with idRoute "77" and pois "A" and "B",
// wrapped in an array. The route id is taken from the first pair only.
bool PainelViagem::ConfirmarCarregamento(const QString& ARecurso, double AIdAPI) {
    const auto& pois = m_.poisRomaneio();
    // Starting from an explicit array makes a trip without points send an empty list instead of a
    // JSON null.
    Json lista = Json::array();
    for (const auto& par : pois)
        lista.push_back(jsonTexto(par.second));
    Json objeto;
    objeto["idRoute"] = jsonTexto(pois.isEmpty() ? QString() : pois.first().first);
    objeto["pois"] = lista;

    Operacao op;
    op.recurso = ARecurso;
    op.recursoRegistro = QStringLiteral("confirmarCarregamento");
    op.mensagemInicio = QStringLiteral("Enviando Carregamento dos Pedidos");
    op.corpo = Json::array({objeto});
    // Only status 200 confirms the load; another success code such as 201 does not pass this test.
    op.sucesso = {TesteSucesso::Tipo::StatusExato, {200}, {}, {}};
    op.gravacao = gravaStatus(1);
    op.mensagemSucesso = QStringLiteral("Carregamento de Pedidos confirmado");
    op.descricaoLog = QStringLiteral("Confirmação de Careregamento Concluído");
    op.chave = textoNumero(m_.vSequencialRomaneio);
    op.textoPendente = QStringLiteral("Confirmação de Careregamento Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha na Confirmação do Carregamento de Pedidos - ");
    op.sufixoFalha = QStringLiteral(", verique no console de integração");
    return m_.executar(op, AIdAPI);
}

bool PainelViagem::LiberarViagem(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoRota(ARecurso);
    op.recursoRegistro = QStringLiteral("liberarViagem");
    op.mensagemInicio = QStringLiteral("Enviando Liberação de Viagem");
    // HTTP 202 means accepted but not finished, so state 2 records a release that was sent, not
    // one that was granted. ConsultarLiberacaoViagem later settles it.
    op.sucesso = {TesteSucesso::Tipo::StatusExato, {202}, {}, {}};
    op.gravacao = gravaStatus(2);
    op.mensagemSucesso = QStringLiteral(
        "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi Liberada pelo sistema de "
        "monitoramento");
    op.corSucesso = Cor::Destaque;
    op.descricaoLog = QStringLiteral("Liberação de Viagem Concluído");
    op.textoPendente = QStringLiteral("Liberação de Viagem Pendente");
    op.prefixoFalha = kFalhaLiberacao;
    return m_.executar(op, AIdAPI);
}

bool PainelViagem::ConsultarLiberacaoViagem(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoRota(ARecurso);
    op.recursoRegistro = QStringLiteral("ConsultarLiberacaoViagem");
    op.mensagemInicio = QStringLiteral("Consultando Liberação de Viagem");
    op.metodo = QByteArrayLiteral("GET");
    // The answer's own status text decides, not the HTTP code: the release is finished only when
    // it reads DONE.
    op.sucesso = {TesteSucesso::Tipo::StatusTopo, {}, {}, {QStringLiteral("DONE")}};
    op.gravacao = gravaStatus(3);
    op.mensagemSucesso = QStringLiteral("Processo de Liberação de Viagem Concluído");
    op.descricaoLog = op.mensagemSucesso;
    // A status other than DONE is treated as still pending rather than as a refusal, so the user
    // can run the query again later.
    op.outroStatus = OutroStatus::Pendente;
    op.mensagemPendente = QStringLiteral("Processo de Liberação Viagem pendente no Pathfind");
    op.textoPendente = QStringLiteral("Processo de Liberação de Viagem Pendente");
    op.prefixoFalha = kFalhaLiberacao;
    return m_.executar(op, AIdAPI);
}

bool PainelViagem::ReverterLiberacaoViagem(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoRota(ARecurso);
    op.recursoRegistro = QStringLiteral("ReverterLiberacaoViagem");
    op.mensagemInicio = QStringLiteral("Cancelando Liberação de Viagem");
    op.sucesso = {TesteSucesso::Tipo::StatusTopo, {}, {}, {QStringLiteral("REVERTED")}};
    // State 0 is also what a NULL reads as, so a reversed trip looks to the gate like one that was
    // never sent.
    op.gravacao = gravaStatus(0);
    op.mensagemSucesso = QStringLiteral("Liberação de Viagem Cancelada");
    op.descricaoLog = QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído");
    // Unlike the release query, there is no waiting state here: an answer other than REVERTED
    // counts as a refusal.
    op.outroStatus = OutroStatus::Recusada;
    op.prefixoFalha = QStringLiteral("Atenção! Falha no Cancelamento da Liberação da Viagem - ");
    // A failed reversal returns false to OperacaoCancela instead of throwing platform::Abort.
    op.abortaNaFalha = false;
    return m_.executar(op, AIdAPI);
}

}  // namespace monitoring
