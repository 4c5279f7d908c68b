/*
 * Imports the routes planned at Ravex and cancels them. The import asks for the routes of a
 * period; the answer's handler walks them, and for each new one stores a route return and a
 * loading list, then makes a second call for its orders and links those that pass the tests. That
 * second call runs inside the route's transaction and hands its outcome back through aceitos_,
 * recusados_ and registrosItens_, which importaRota reads to commit, roll back and log. The
 * cancellation chains two PUT calls in the same way, the orders' inside the success step of the
 * route's.
 */
#include "rotas_ravex.h"

#include "operacao_ravex.h"
#include "textos.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "core/error.h"
#include "db/session.h"

#include <QRegularExpression>

#include <algorithm>

namespace monitoring {

namespace {

constexpr auto kRotaImportada = R"(
    SELECT COUNT(*)
      FROM TARVO_VEN.ROMANEIO
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND ID_INTEGRACAO_RAVEX = :ID_INTEGRACAO_RAVEX)";

// A text comes back without its JSON quotes, other values in their JSON form: 123 gives "123" and
// null gives "null", so a caller that accepts null must test for it first.
QString textoJsonValor(const Json& valor) {
    return QString::fromStdString(valor.is_string() ? valor.get<std::string>() : valor.dump());
}

// A number of a Ravex answer: a JSON number, or a text with "." or "," as its decimal mark.
double numeroRavex(const Json& valor, const char* nome) {
    if (valor.is_number())
        return valor.get<double>();
    if (valor.is_string()) {
        static const QRegularExpression forma(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
        QString texto = QString::fromStdString(valor.get<std::string>()).trimmed();
        if (forma.match(texto).hasMatch())
            return texto.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    throw platform::Error(QStringLiteral("O campo \"") + QString::fromLatin1(nome) +
                          QStringLiteral("\" da resposta não é um número: ") + textoJsonValor(valor));
}

QVariant valorNumero(double valor) {
    return valor == double(qint64(valor)) ? QVariant(qint64(valor)) : QVariant(valor);
}

const Json& membro(const Json& objeto, const char* nome) {
    // A shared null is returned for a missing member, so calls can be nested without tests.
    // Otherwise the result is a reference into `objeto`, valid only while that lives.
    static const Json nulo;
    return objeto.is_object() && objeto.contains(nome) ? objeto[nome] : nulo;
}

// The top-level "data" array of an answer.
Json lista(const QString& resposta) {
    // With exceptions off, text that is not JSON parses to a discarded value, which is no object;
    // it therefore reaches the same error as an answer without "data".
    Json objeto = Json::parse(resposta.toStdString(), nullptr, false);
    const Json& dados = membro(objeto, "data");
    if (!dados.is_array())
        throw platform::Error(QStringLiteral("A resposta não traz a lista \"data\"."));
    return dados;
}

}  // namespace

ImportacaoRotasRavex::ImportacaoRotasRavex(MonitoramentoViagens& m)
    : ImportadorRotas(FormaPlaca::HifenComoBranco, RegistroInconsistencia::Tabela), m_(m) {}

void ImportacaoRotasRavex::OperacaoRoteirizadorRetorno(const QString& AIntegracao, double AIdAPI) {
    if (!m_.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    obterRotas(QStringLiteral("obterRotas"), AIdAPI);
}

bool ImportacaoRotasRavex::obterRotas(const QString& ARecurso, double AIdAPI) {
    // One day from the pointer, and never less than up to now, so no planned route is left
    // between two imports far apart. Without a pointer the period starts with the server's day.
    const auto& linha = m_.Q_ParametrosIntegracao(ARecurso, AIdAPI);
    const QDateTime agora = DataServidor();
    const QDateTime inicial = linha && linha->ponteiro ? *linha->ponteiro : QDateTime(agora.date(), QTime(0, 0));
    // With the pointer at Monday 08:00, a run on Monday 15:00 asks up to Tuesday 08:00, and a run
    // on Thursday 09:00 asks up to Thursday 09:00.
    const QDateTime final = std::max(inicial.addDays(1), agora);

    Operacao op;
    op.recurso = ARecurso;
    op.recursoRegistro = QStringLiteral("obterRotas");
    op.mensagemInicio = QStringLiteral("Localizando Rotas");
    op.metodo = QByteArrayLiteral("GET");
    op.endereco = RegraEndereco::comConsulta(
        {{QStringLiteral("pDataInicial"), textoIsoZ(inicial)}, {QStringLiteral("pDataFinal"), textoIsoZ(final)}});
    // The whole import runs inside this call's success step. When it throws, the call takes the
    // failure path and the closing row that moves the pointer is not written, so the next run
    // starts from the same point; routes committed before that are skipped by jaImportada.
    op.aoSucesso = [this, AIdAPI](const QString& resposta) { importaRotas(resposta, AIdAPI); };
    op.descricaoLog = QStringLiteral("Rotas finalizada e Concluído");
    op.campoChave = QStringLiteral("id");
    op.textoPendente = QStringLiteral("Atualização de Rotas Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Rotas - ");
    return m_.executar(op, AIdAPI);
}

void ImportacaoRotasRavex::importaRotas(const QString& resposta, double AIdAPI) {
    const Json rotas = lista(resposta);
    if (rotas.empty()) {
        m_.exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), Cor::Destaque);
        return;
    }
    m_.exibirLog(QStringLiteral("Rotas Localizadas"), Cor::Preto);
    iniciaImportacao();
    // One transaction per route: a route that throws ends the loop, but those before it stay
    // stored.
    for (const Json& rota : rotas)
        importaRota(rota, AIdAPI);
}

bool ImportacaoRotasRavex::jaImportada(const QString& id) const {
    return DataBase()
               .scalar(QString::fromUtf8(kRotaImportada), {{QStringLiteral("CODIGO_EMPRESA"), chave(m_.vCodigoEmpresa)},
                                                            {QStringLiteral("ID_INTEGRACAO_RAVEX"), id}})
               .toLongLong() > 0;
}

void ImportacaoRotasRavex::importaRota(const Json& rota, double AIdAPI) {
    m_.exibirLog(QStringLiteral("Iniciando Roteirização"), Cor::Preto);
    if (!rota.is_object())
        throw platform::Error(QStringLiteral("Rota sem os seus dados na resposta."));
    const QString id = getCamposJsonString(QString::fromStdString(rota.dump()), QStringLiteral("id"));
    if (jaImportada(id)) {
        m_.exibirLog(QStringLiteral("Roteirização id: ") + id + QStringLiteral(" já importada."), Cor::Destaque);
        return;
    }
    const int empresa = int(m_.vCodigoEmpresa);
    const auto romaneio = qint64(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ROMANEIO")));
    m_.vSequencialRomaneio = double(romaneio);
    const Json& placaJson = membro(membro(rota, "veiculo"), "Placa");
    const QString placa = placaJson.is_null() ? QString() : textoJsonValor(placaJson).trimmed();
    // Metres to kilometres: 12500 gives 12.5. A missing distance throws here, before the route's
    // transaction opens.
    const double km = numeroRavex(membro(rota, "distanciaAjustadaemMetros"), "distanciaAjustadaemMetros") / 1000;
    const int veiculo = BuscarEquipamentoPlaca(placa, empresa, double(romaneio));
    vIdRota = id;

    // The counters belong to one route. Left over from the route before, an accepted order would
    // commit a route that has none.
    aceitos_ = 0;
    recusados_ = 0;
    registrosItens_.clear();
    platform::db::Session& db = DataBase();
    db.begin();
    try {
        // The return comes first because both the loading list and the order links carry its id.
        const qint64 idRetorno = gravaRetorno(empresa, QStringLiteral("Retorno Integração RAVEX"));
        RomaneioRota r;
        r.SEQUENCIAL_ROMANEIO = romaneio;
        r.CODIGO_EMPRESA = empresa;
        r.CODIGO_MODALIDADE_FRETE = modalidadeFrete();
        r.KM_FINAL = km;
        r.VALOR_PEDAGIO = 0;
        r.CODIGO_VEICULO = veiculo;
        r.ID_INTEGRACAO_RAVEX = id;
        r.ID_RETORNO_ROTEIRIZADOR = idRetorno;
        gravaRomaneio(r);
        // The result is not needed: aceitos_ decides. With two orders linked and one refused the
        // call returns false and the route is still committed.
        obterItensRota(QStringLiteral("obterItensRota"), placa, double(idRetorno), AIdAPI);
        // A route none of whose orders was accepted leaves nothing behind.
        if (aceitos_ > 0)
            db.commit();
        else
            db.rollback();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        throw;
    }
    // Written once the transaction has ended, so the rollback of a route with refusals only does
    // not take its rows along. An exception above skips them.
    for (const RegistroItem& registro : registrosItens_)
        m_.GravarLogIntegracao(QStringLiteral("obterItensRota"), 0, registro.descricao, registro.resposta,
                               QStringLiteral("{}"), registro.chave, m_.vStatusCode, AIdAPI);
    if (aceitos_ > 0)
        m_.exibirLog(QStringLiteral("Roteirização id: ") + vIdRota + QStringLiteral(" concluída..."), Cor::Verde);
}

int ImportacaoRotasRavex::BuscarEquipamentoPlaca(const QString& placa, double empresa, double romaneio) {
    // Outside the route's transaction: the inconsistency stays.
    const int codigo = codigoVeiculo(romaneio, empresa, placa);
    if (codigo > 0)
        return codigo;
    m_.exibirLog(QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"), Cor::Vermelho);
    // Leaves the loop of importaRotas as well: the routes after this one wait for a later run.
    throw platform::Abort();
}

bool ImportacaoRotasRavex::obterItensRota(const QString& ARecurso, const QString& APlaca, double idRetornoRoterizador,
                                          double AIdAPI) {
    Operacao op;
    op.recurso = ARecurso;
    op.recursoRegistro = QStringLiteral("obterItensRota");
    op.mensagemInicio = QStringLiteral("Localizando Ítens Rotas...");
    op.metodo = QByteArrayLiteral("GET");
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_rota"), vIdRota}});
    // `APlaca` is captured by reference, which holds because executar runs the step before this
    // method returns.
    op.aoSucesso = [this, &APlaca, idRetornoRoterizador](const QString& resposta) {
        importaItens(resposta, APlaca, qint64(idRetornoRoterizador));
    };
    op.registraSucesso = false;
    op.textoPendente = QStringLiteral("Atualização de Ítens Rotas Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ");
    return m_.executar(op, AIdAPI) && recusados_ == 0;
}

void ImportacaoRotasRavex::importaItens(const QString& resposta, const QString& placa, qint64 idRetorno) {
    const Json itens = lista(resposta);
    const QString chaveLog = getCamposJsonString(resposta, QStringLiteral("id"));
    const int empresa = int(m_.vCodigoEmpresa);
    for (const Json& item : itens) {
        const Json& pedido = membro(item, "pedido");
        const double numero = numeroRavex(membro(pedido, "numero"), "numero");
        // An order number must be whole: 1234 passes, "12,5" throws and the route is rolled back
        // with the orders already linked.
        if (numero != double(qint64(numero)))
            throw platform::Error(QStringLiteral("Número de pedido inválido na resposta: ") + textoNumero(numero));
        const Json& ordem = membro(pedido, "ordemCarregamento");
        const QVariant ordemCarregamento = ordem.is_null() ? QVariant() : valorNumero(numeroRavex(ordem, "ordemCarregamento"));
        const SituacaoPedido s = situacaoPedido(qint64(numero), empresa);
        // The && stops at the first refusal, so a refused order shows one red line. It does not
        // end the route: the next order is still tried.
        if (ValidaPedidoEmpresa(s) && ValidaPedidoRomaneio(s) && ValidaPedidoCancelado(s)) {
            PedidoRota p;
            p.SEQUENCIAL_PEDIDO = qint64(numero);
            p.PLACA = placa;
            p.ORDEM_CARREGAMENTO = ordemCarregamento;
            vinculaPedido(idRetorno, empresa, qint64(m_.vSequencialRomaneio), p);
            ++aceitos_;
            registrosItens_.append({QStringLiteral("Atualização de Ítens Rotas Concluído"), resposta, chaveLog});
        } else {
            ++recusados_;
            registrosItens_.append({QStringLiteral("Atualização de Ítens Rotas Pendente"), resposta, chaveLog});
        }
    }
}

bool ImportacaoRotasRavex::ValidaPedidoEmpresa(const SituacaoPedido& s) {
    // Recusa here is the outcome of the order tests, not the enum of rest_operation.h. recusa
    // gives one reason, and each of these three methods answers only for its own.
    if (recusa(s) != Recusa::OutraEmpresa)
        return true;
    m_.exibirLog(QStringLiteral("Pedido não é da empresa corrente"), Cor::Vermelho);
    return false;
}

bool ImportacaoRotasRavex::ValidaPedidoRomaneio(const SituacaoPedido& s) {
    if (recusa(s) != Recusa::TemRomaneio)
        return true;
    m_.exibirLog(QStringLiteral("Pedido já está vinculado a um romaneio"), Cor::Vermelho);
    return false;
}

bool ImportacaoRotasRavex::ValidaPedidoCancelado(const SituacaoPedido& s) {
    if (recusa(s) != Recusa::Cancelado)
        return true;
    m_.exibirLog(QStringLiteral("Pedido cancelado"), Cor::Vermelho);
    return false;
}

CancelamentoRotasRavex::CancelamentoRotasRavex(MonitoramentoViagens& m) : m_(m) {}

void CancelamentoRotasRavex::OperacaoRoteirizadorCancelaRotas(const QString& AIntegracao, double AIdAPI) {
    if (!m_.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    cancelarRota(QStringLiteral("cancelarRota"), AIdAPI);
}

void CancelamentoRotasRavex::OperacaoRoteirizadorCancelaPedidos(const QString&, double) {}

Operacao CancelamentoRotasRavex::operacaoCancelamento(const QString& ARecurso, const char* registro,
                                                     const QString& inicio) const {
    // Both cancellations address the route's number and log under it; the row's description is the
    // answer's "data" member. They differ in resource, record name and first line.
    Operacao op;
    op.recurso = ARecurso;
    op.recursoRegistro = QString::fromLatin1(registro);
    op.mensagemInicio = inicio;
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::substituir(
        {{QStringLiteral(":roteiro_integracao_ravex"), textoNumero(vidRetornoRoteirizador)}});
    op.campoDescricao = QStringLiteral("data");
    op.chave = textoNumero(vidRetornoRoteirizador);
    op.textoPendente = QStringLiteral("Cancelamento da Roteirização Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha no Cancelamento da Roteirização - ");
    return op;
}

bool CancelamentoRotasRavex::cancelarRota(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoCancelamento(ARecurso, "cancelarRota", QStringLiteral("Cancelando Rota..."));
    // The orders' cancellation first; its failure is this call's too.
    op.aoSucesso = [this, AIdAPI](const QString&) { cancelarPedido(QStringLiteral("cancelarPedido"), AIdAPI); };
    // The route's PUT has succeeded by the time the orders' call runs; the route's success row is
    // written after it, and not at all when that call fails.
    return m_.executar(op, AIdAPI);
}

bool CancelamentoRotasRavex::cancelarPedido(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoCancelamento(ARecurso, "cancelarPedido", QStringLiteral("Cancelando Pedidos..."));
    // Set on the inner call only, so the message appears once both cancellations have succeeded.
    op.mensagemSucesso = QStringLiteral("Roteirização Cancelada com sucesso...");
    return m_.executar(op, AIdAPI);
}

}  // namespace monitoring
