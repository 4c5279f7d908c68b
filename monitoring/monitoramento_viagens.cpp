#include "monitoramento_viagens.h"

#include "textos.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "transacao_propria.h"

#include "core/settings.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/session.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <algorithm>

using platform::db::Query;
using platform::net::HttpError;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace monitoring {

namespace {

constexpr auto kParametros = R"(
    SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, CODIGO_PGR_PADRAO,
           ID_API_RAVEX, ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX
      FROM TARVO_VEN.PARAMETROS
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

constexpr auto kParametrosIntegracao = R"(
    SELECT A.ID_INTEGRACAO_API, A.NOME INTEGRACAO, TRIM(A.DOMINIO) OPERADOR, TRIM(A.USUARIO) USUARIO,
           TRIM(A.SENHA) SENHA, TRIM(A.TOKEN) TOKEN, UPPER(R.NOME_RECURSO) NOME_RECURSO, A.URL,
           R.STORED_PROCEDURE, R.ID_INTEGRACAO_RECURSO, R.PONTEIRO_INTEGRACAO, R.FREQUENCIA
      FROM TARVO_MAT.INTEGRACAO_RECURSO R
      JOIN TARVO_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API
     WHERE UPPER(R.NOME_RECURSO) = UPPER(:NOME_RECURSO)
       AND A.ID_INTEGRACAO_API = :ID_INTEGRACAO_API
     ORDER BY R.ID_INTEGRACAO_RECURSO)";

constexpr auto kInsereLog = R"(
    INSERT INTO TARVO_MAT.INTEGRACAO_LOG
           (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO,
            JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)
    VALUES (:ID_INTEGRACAO_LOG, :ID_INTEGRACAO_RECURSO, :TIMESTAMP_LOG, :IDENTIFICADOR, :CHAVE, :SITUACAO,
            :JSON_ENVIO, :JSON_RETORNO, :MENSAGEM_RETORNO, :RESOLVE_INTEGRACAO))";

constexpr auto kMovePonteiro = R"(
    UPDATE TARVO_MAT.INTEGRACAO_RECURSO
       SET PONTEIRO_INTEGRACAO = :PONTEIRO_INTEGRACAO
     WHERE ID_INTEGRACAO_RECURSO = :ID_INTEGRACAO_RECURSO)";

constexpr auto kGravaToken = R"(
    UPDATE TARVO_MAT.INTEGRACAO_API
       SET TOKEN = :TOKEN
     WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API)";

constexpr auto kStatusRomaneio = R"(
    SELECT NVL(STATUS_MONITORAMENTO, 0) STATUS_MONITORAMENTO
      FROM TARVO_VEN.ROMANEIO
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

constexpr auto kRotaIdRomaneio = R"(
    SELECT ROTA_MONITORAMENTO_ID, SEQUENCIAL_PEDIDO
      FROM TARVO_VEN.PEDIDO
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND ROTA_MONITORAMENTO_ID IS NULL
     ORDER BY SEQUENCIAL_PEDIDO)";

constexpr auto kRotaMonitoramentoPOI = R"(
    SELECT DISTINCT ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_POI
      FROM TARVO_VEN.PEDIDO
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND ROTA_MONITORAMENTO_POI IS NOT NULL
     ORDER BY ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_POI)";

const QString kAutenticate = QStringLiteral("Authenticate");
const QString kMensagemLogin = QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração");

constexpr int kMinutosToken = 120;

std::optional<double> numeroOuNulo(const Query& q, const QString& campo) {
    const auto f = q.FieldByName(campo);
    if (f.IsNull())
        return std::nullopt;
    return f.AsFloat();
}

QVariant chaveBind(double valor) {
    return valor == double(qint64(valor)) ? QVariant(qint64(valor)) : QVariant(valor);
}

template <class F>
void naTransacao(F&& f) {
    emTransacaoPropria(DataBase(), std::forward<F>(f));
}

QString palavraTipo(int tipo) {
    static const std::array<QString, 5> palavras{QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO"),
                                                 QStringLiteral("CONSULTA"), QStringLiteral("EXCLUSÃO"),
                                                 QStringLiteral("PATCH")};
    return tipo >= 0 && tipo < int(palavras.size()) ? palavras[std::size_t(tipo)] : QString();
}

QString situacao(int status) {
    if (status >= 200 && status <= 299)
        return QStringLiteral("Integração Concluida");
    if (status >= 300 && status <= 414)
        return QStringLiteral("Integração Pendente (Cliente)");
    if (status >= 500 && status <= 511)
        return QStringLiteral("Integração Pendente (Servidor)");
    if (status == 999)
        return QStringLiteral("Integração Pendente (Falha)");
    return QStringLiteral("ERRO DESCONHECIDO");
}

bool sucessoHttp(int status) {
    return status >= 200 && status <= 299;
}

QString montarEndereco(const QString& base, const RegraEndereco& regra) {
    switch (regra.tipo) {
    case RegraEndereco::Tipo::Inalterado:
        return base;
    case RegraEndereco::Tipo::Anexar:
        return base + platform::net::pathSegment(regra.valor);
    case RegraEndereco::Tipo::Substituir: {
        // Longer placeholders first, so ":id_viagem" never eats into ":id_viagem_monitoramento".
        auto trocas = regra.trocas;
        std::stable_sort(trocas.begin(), trocas.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        QString endereco = base;
        for (const auto& [marcador, valor] : trocas)
            endereco.replace(marcador, platform::net::pathSegment(valor));
        return endereco;
    }
    case RegraEndereco::Tipo::Consulta:
        return base + QString::fromLatin1(platform::net::formEncoded(regra.consulta));
    }
    return base;
}

// The answer's top-level "status" member when it is a text.
std::optional<QString> statusTopo(const QString& resposta) {
    const Json objeto = Json::parse(resposta.toStdString(), nullptr, false);
    if (!objeto.is_object() || !objeto.contains("status") || !objeto["status"].is_string())
        return std::nullopt;
    return QString::fromStdString(objeto["status"].get<std::string>());
}

const QString& nomeRegistro(const Operacao& operacao) {
    return operacao.recursoRegistro.isEmpty() ? operacao.recurso : operacao.recursoRegistro;
}

bool passouTeste(const TesteSucesso& teste, int status, const QString& resposta) {
    switch (teste.tipo) {
    case TesteSucesso::Tipo::Ravex:
        return status == 200 && getCamposJsonString(resposta, QStringLiteral("success")) == QLatin1String("true");
    case TesteSucesso::Tipo::StatusExato:
        return teste.status.contains(status);
    case TesteSucesso::Tipo::IdNaoVazio:
        return !getCamposJsonString(resposta, teste.campo).isEmpty();
    case TesteSucesso::Tipo::StatusTopo: {
        if (teste.status.contains(status))
            return true;
        const auto valor = statusTopo(resposta);
        return valor && teste.valores.contains(*valor);
    }
    }
    return false;
}

// An answer that is JSON but no object ends the call as a failure; text that is no JSON does not.
bool objetoOuTexto(const QString& resposta) {
    // Text that opens with "{" is an object or no JSON; anything else is JSON only when it all reads.
    return QStringView(resposta).trimmed().startsWith(u'{') || !Json::accept(resposta.toStdString());
}

}  // namespace

QString configuracaoNaoInformada(const QString& nome) {
    return QStringLiteral("Configuração ") + nome + QStringLiteral(" não informada.");
}

MonitoramentoViagens::MonitoramentoViagens() = default;
MonitoramentoViagens::~MonitoramentoViagens() = default;

void MonitoramentoViagens::abrirParametros() {
    Query q(&DataBase(), QString::fromUtf8(kParametros));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), chaveBind(vCodigoEmpresa));
    q.Open();
    parametros_ = {};
    if (!q.IsEmpty()) {
        parametros_.layout_integracao = q.FieldByName(QStringLiteral("LAYOUT_INTEGRACAO")).AsString().trimmed();
        parametros_.id_api_carga_pathfind = numeroOuNulo(q, QStringLiteral("ID_API_CARGA_PATHFIND"));
        parametros_.id_api_carga_trafegus = numeroOuNulo(q, QStringLiteral("ID_API_CARGA_TRAFEGUS"));
        parametros_.codigo_pgr_padrao = numeroOuNulo(q, QStringLiteral("CODIGO_PGR_PADRAO"));
        parametros_.id_api_ravex = numeroOuNulo(q, QStringLiteral("ID_API_RAVEX"));
        parametros_.id_empresa_ravex = numeroOuNulo(q, QStringLiteral("ID_EMPRESA_RAVEX"));
        parametros_.id_embarcador_ravex = numeroOuNulo(q, QStringLiteral("ID_EMBARCADOR_RAVEX"));
    }
    const QString& layout = parametros_.layout_integracao;
    if (layout == QLatin1String("P"))
        vIdApi = int(parametros_.id_api_carga_pathfind.value_or(0));
    else if (layout == QLatin1String("T"))
        vIdApi = int(parametros_.id_api_carga_trafegus.value_or(0));
    else if (layout == QLatin1String("X"))
        vIdApi = int(parametros_.id_api_ravex.value_or(0));
}

namespace {

std::optional<LinhaIntegracao> lerLinhaIntegracao(const QString& nome_recurso, double id_integracao_api) {
    Query q(&DataBase(), QString::fromUtf8(kParametrosIntegracao));
    q.setParam(QStringLiteral("NOME_RECURSO"), nome_recurso);
    q.setParam(QStringLiteral("ID_INTEGRACAO_API"), chaveBind(id_integracao_api));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    LinhaIntegracao l;
    l.id_integracao_api = q.FieldByName(QStringLiteral("ID_INTEGRACAO_API")).AsFloat();
    l.integracao = q.FieldByName(QStringLiteral("INTEGRACAO")).AsString();
    l.operador = q.FieldByName(QStringLiteral("OPERADOR")).AsString();
    l.usuario = q.FieldByName(QStringLiteral("USUARIO")).AsString();
    l.senha = q.FieldByName(QStringLiteral("SENHA")).AsString();
    l.token = q.FieldByName(QStringLiteral("TOKEN")).AsString();
    l.nome_recurso = q.FieldByName(QStringLiteral("NOME_RECURSO")).AsString();
    l.recurso = q.FieldByName(QStringLiteral("URL")).AsString() + q.FieldByName(QStringLiteral("STORED_PROCEDURE")).AsString();
    l.id_integracao_recurso = q.FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).AsFloat();
    l.ponteiro = lerCarimbo(q.FieldByName(QStringLiteral("PONTEIRO_INTEGRACAO")).AsString());
    if (l.ponteiro)
        l.dataInicial = textoCarimbo(*l.ponteiro);
    l.frequencia = q.FieldByName(QStringLiteral("FREQUENCIA")).Value();
    return l;
}

}  // namespace

const std::optional<LinhaIntegracao>& MonitoramentoViagens::Q_ParametrosIntegracao(const QString& nome_recurso,
                                                                                     double id_integracao_api) {
    recursoAtual_.reset();
    recursoAtual_ = lerLinhaIntegracao(nome_recurso, id_integracao_api);
    return recursoAtual_;
}

std::optional<LinhaToken> MonitoramentoViagens::Q_ValidaToken(const QString& nome_recurso, double id_integracao_api) const {
    const auto linha = lerLinhaIntegracao(nome_recurso, id_integracao_api);
    if (!linha)
        return std::nullopt;
    LinhaToken t{linha->integracao, linha->nome_recurso, linha->token, linha->dataInicial, std::nullopt, linha->frequencia};
    if (linha->ponteiro)
        t.validade_token = linha->ponteiro->addSecs(kMinutosToken * 60);
    return t;
}

double MonitoramentoViagens::Sequence(const QString& ANome_Sequence) const {
    return ProximoSequencial(ANome_Sequence);
}

void MonitoramentoViagens::GravarLogIntegracao(const QString& recurso, int tipo, const QString& descricao,
                                               const QString& resposta, const QString& envio, const QString& chave,
                                               int status, double id_api) {
    const QString palavra = palavraTipo(tipo);
    const QString identificador = descricao.isEmpty() ? palavra : descricao + QLatin1Char(' ') + palavra;
    const auto& linha = Q_ParametrosIntegracao(recurso, id_api);
    if (!linha)
        return;
    const QString agora = textoCarimbo(DataServidor());
    const QString respostaLog = respostaRegistroLog(resposta);
    const QVariant idRecurso = chaveBind(linha->id_integracao_recurso);
    naTransacao([&] {
        Query insere(&DataBase(), QString::fromUtf8(kInsereLog));
        insere.setParam(QStringLiteral("ID_INTEGRACAO_LOG"), chaveBind(Sequence(QStringLiteral("tarvo_mat.sq_integracao_log"))));
        insere.setParam(QStringLiteral("ID_INTEGRACAO_RECURSO"), idRecurso);
        insere.setParam(QStringLiteral("TIMESTAMP_LOG"), agora);
        insere.setParam(QStringLiteral("IDENTIFICADOR"), semUsuarioEndereco(identificador));
        insere.setParam(QStringLiteral("CHAVE"), semUsuarioEndereco(chave));
        insere.setParam(QStringLiteral("SITUACAO"), situacao(status));
        insere.setParam(QStringLiteral("JSON_ENVIO"), semUsuarioEndereco(semCredenciais(envio)));
        insere.setParam(QStringLiteral("JSON_RETORNO"), respostaLog);
        insere.setParam(QStringLiteral("MENSAGEM_RETORNO"), respostaLog);
        insere.setParam(QStringLiteral("RESOLVE_INTEGRACAO"), sucessoHttp(status) ? 0 : 1);
        insere.ExecSQL();
        if (sucessoHttp(status)) {
            Query move(&DataBase(), QString::fromUtf8(kMovePonteiro));
            move.setParam(QStringLiteral("PONTEIRO_INTEGRACAO"), agora);
            move.setParam(QStringLiteral("ID_INTEGRACAO_RECURSO"), idRecurso);
            move.ExecSQL();
        }
    });
}

HttpResponse MonitoramentoViagens::enviar(HttpRequest pedido) {
    if (basico_)
        pedido.basic = basico_;
    else if (!bearer_.isEmpty())
        pedido.bearerToken = bearer_;
    HttpResponse resposta = restClient_.send(pedido, tempoLimite_);
    platform::net::throwOnServerError(resposta);
    return resposta;
}

bool MonitoramentoViagens::falhaChamada(const Operacao& operacao, const QString& envio, int status,
                                        const QString& resposta, double AIdAPI) {
    vStatusCode = status;
    vRecurso = operacao.recursoFalha.isEmpty() ? nomeRegistro(operacao) : operacao.recursoFalha;
    vJsonEnvio = operacao.envioVazioNaFalha ? QString() : semCredenciais(envio);
    vIdentificador = operacao.textoPendente;
    exibirLog(operacao.prefixoFalha + respostaLinhaLog(resposta) + operacao.sufixoFalha, Cor::Vermelho);
    if (operacao.erroNaFalha)
        vErro = true;
    if (operacao.abortaNaFalha)
        throw platform::Abort();  // the entry run writes its row
    if (operacao.registraFalha) {
        // A row that records a failure never shows success.
        const int statusRegistro = sucessoHttp(status) ? 999 : status;
        GravarLogIntegracao(vRecurso, 0, vIdentificador, resposta, vJsonEnvio, operacao.chaveFalha, statusRegistro, AIdAPI);
    }
    return false;
}

bool MonitoramentoViagens::executar(const Operacao& operacao, double AIdAPI) {
    if (!operacao.mensagemInicio.isEmpty())
        exibirLog(operacao.mensagemInicio, Cor::Preto);
    const auto& linha = Q_ParametrosIntegracao(operacao.recurso, AIdAPI);
    bool pendencia = false;
    const auto pendente = [&](const QString& identificador, const QString& mensagem, bool levanta = false) {
        vStatusCode = 999;
        vRecurso = nomeRegistro(operacao);
        vJsonEnvio.clear();
        vIdentificador = identificador;
        if (levanta)
            throw platform::Error(mensagem);
        exibirLog(mensagem, Cor::Vermelho);
        if (!operacao.pendenciaSemAbortar)
            throw platform::Abort();
        vErro = true;
        pendencia = true;
    };
    if (!linha || linha->usuario.isEmpty() || linha->senha.isEmpty())
        pendente(QStringLiteral("Autenticação Pendente"), kMensagemLogin);
    if (!linha || linha->nome_recurso != operacao.recurso.toUpper())
        pendente(QStringLiteral("Recurso Pendente"),
                 QStringLiteral("Atenção, recurso ") + operacao.recurso + QStringLiteral(" não parametrizado na API ") +
                     textoNumero(AIdAPI) + QStringLiteral(", verifique no console de Integração."),
                 operacao.recursoPendenteLevanta);
    if (pendencia)
        return false;
    QString codigoTrafegus;
    if (operacao.trafegus) {
        // The application code is a credential of the deployment: without a valid one nothing is sent.
        codigoTrafegus = platform::deploymentSetting(QStringLiteral("TRAFEGUS_APP_CODE"));
        static const QRegularExpression tresDigitos(QStringLiteral("^[0-9]{3}$"));
        if (!tresDigitos.match(codigoTrafegus).hasMatch())
            pendente(QStringLiteral("Autenticação Pendente"),
                     QStringLiteral("Atenção, código de aplicação Trafegus não configurado."));
    }

    const QString endereco = montarEndereco(linha->recurso, operacao.endereco);
    const QString corpo = operacao.corpoTexto ? *operacao.corpoTexto
                          : operacao.corpo    ? textoJson(*operacao.corpo)
                                              : QStringLiteral("{}");
    const QString envioLog = operacao.envioEndereco ? endereco : corpo;
    const QString envio = operacao.envioEndereco ? QStringLiteral("Apenas url: ") + endereco : corpo;
    HttpRequest pedido;
    pedido.method = operacao.metodo;
    pedido.url = QUrl(endereco, QUrl::StrictMode);
    if (pedido.method == "POST" || pedido.method == "PUT") {
        pedido.body = corpo.toUtf8();
        pedido.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    }
    if (operacao.trafegus) {
        pedido.headers.append({QByteArrayLiteral("X-App-Trafegus"), codigoTrafegus.toUtf8()});
        pedido.secretHeaders.append(QByteArrayLiteral("X-App-Trafegus"));
    }

    int status = 0;
    QString resposta;
    try {
        const HttpResponse r = enviar(pedido);
        status = r.status;
        // Nothing reads an answer nested past the limit: the call fails with the limit's text.
        if (profundidadeExcedida(r.body))
            return falhaChamada(operacao, envio, status, mensagemProfundidadeExcedida(), AIdAPI);
        resposta = QString::fromUtf8(r.body);
        ultimaResposta_ = resposta;
        const bool legivel = objetoOuTexto(resposta);
        if (operacao.leitura && legivel) {
            std::optional<bool> lido;
            try {
                lido = operacao.leitura(RespostaChamada{status, resposta, endereco, corpo});
            } catch (const platform::db::DatabaseError&) {
                return falhaChamada(operacao, envio, status, resposta, AIdAPI);
            }
            if (lido)
                return *lido;
        }
        if (legivel && passouTeste(operacao.sucesso, status, resposta)) {
            // A database error from here on ends the run through the entry run, with this record.
            vStatusCode = status;
            vRecurso = nomeRegistro(operacao);
            vJsonEnvio = semCredenciais(envio);
            vIdentificador = operacao.textoPendente;
            if (operacao.aoSucesso) {
                try {
                    operacao.aoSucesso(resposta);
                } catch (const std::exception&) {
                    return falhaChamada(operacao, envio, status, resposta, AIdAPI);
                }
            }
            QString chave = operacao.campoChave.isEmpty() ? operacao.chave
                                                          : getCamposJsonString(resposta, operacao.campoChave);
            const QString descricao = operacao.campoDescricao.isEmpty()
                                          ? operacao.descricaoLog
                                          : getCamposJsonString(resposta, operacao.campoDescricao);
            const auto gravaRetorno = [&] {
                const GravacaoRetorno& g = *operacao.gravacao;
                const QString id = getCamposJsonString(resposta, g.campoResposta);
                Query grava(&DataBase(), g.sql);
                grava.params() = g.params;
                if (!g.parametroResposta.isEmpty())
                    grava.setParam(g.parametroResposta, id);
                grava.ExecSQL();
                for (const QString& sql : g.maisSql) {
                    Query mais(&DataBase(), sql);
                    mais.params() = g.params;
                    mais.ExecSQL();
                }
                if (operacao.chaveRetornada)
                    chave = id;
            };
            if (operacao.gravacao && operacao.gravacao->avulsa)
                gravaRetorno();
            naTransacao([&] {
                if (operacao.gravacao && !operacao.gravacao->avulsa)
                    gravaRetorno();
                if (operacao.registraSucesso)
                    GravarLogIntegracao(operacao.recurso, 0, descricao, resposta, envioLog, chave, vStatusCode, AIdAPI);
            });
            if (!operacao.mensagemSucesso.isEmpty())
                exibirLog(operacao.mensagemSucesso, operacao.corSucesso);
            return true;
        }
        if (operacao.recusa != Recusa::Falha && legivel) {
            vStatusCode = status;
            if (operacao.erroNaRecusa)
                vErro = true;
            if (operacao.recusa == Recusa::Aviso)
                exibirLog(operacao.mensagemRecusa, Cor::Destaque);
            else if (operacao.recusa == Recusa::Resposta ||
                     getCamposJsonString(resposta, QStringLiteral("success")) == QLatin1String("false"))
                exibirLog(respostaLinhaLog(resposta), Cor::Vermelho);
            return true;
        }
        if (operacao.semSucessoRetornaFalso && legivel)
            return false;
        // Another top-level "status" is not a failure where the operation says so.
        if (operacao.outroStatus != OutroStatus::Falha && legivel && statusTopo(resposta)) {
            if (operacao.outroStatus == OutroStatus::Pendente)
                exibirLog(operacao.mensagemPendente, Cor::Destaque);
            else
                exibirLog(QStringLiteral("statuscode: ") + QString::number(status) + QStringLiteral(" error: ") +
                              respostaLinhaLog(resposta),
                          Cor::Vermelho);
            return true;
        }
    } catch (const HttpError& e) {
        if (e.kind() == HttpError::Kind::ServerError)
            return falhaChamada(operacao, envio, 0, {}, AIdAPI);
        return falhaChamada(operacao, envio, e.kind() == HttpError::Kind::Refused ? 999 : 0, e.message(), AIdAPI);
    }
    return falhaChamada(operacao, envio, status, resposta, AIdAPI);
}

bool MonitoramentoViagens::Autenticacao(const QString& ARecurso, double AIdAPI) {
    bool resultado = true;
    const auto falhou = [&](const QString& identificador, const QString& mensagem) {
        vStatusCode = 999;
        vRecurso = kAutenticate;
        vJsonEnvio.clear();
        vIdentificador = identificador;
        exibirLog(mensagem, Cor::Vermelho);
        resultado = false;
        vErro = true;
    };
    const std::optional<LinhaIntegracao> linha = Q_ParametrosIntegracao(ARecurso, AIdAPI);
    if (!linha || linha->usuario.isEmpty() || linha->senha.isEmpty())
        falhou(QStringLiteral("Autenticação Pendente"), kMensagemLogin);
    if (!linha || linha->nome_recurso != ARecurso.toUpper())
        falhou(QStringLiteral("Recurso Pendente"),
               QStringLiteral("Atenção, recurso ") + ARecurso + QStringLiteral(" não parametrizado na API ") +
                   textoNumero(AIdAPI) + QStringLiteral(", verifique no console de Integração."));

    const QString& layout = parametros_.layout_integracao;
    if (layout != QLatin1String("P") && layout != QLatin1String("X")) {
        bearer_.clear();
        basico_ = platform::net::BasicCredentials{linha ? linha->usuario : QString(), linha ? linha->senha : QString()};
        return resultado;
    }

    const auto token = Q_ValidaToken(ARecurso, AIdAPI);
    const bool fresco = token && !token->token.isEmpty() && token->validade_token && DataServidor() <= *token->validade_token;
    if (fresco)
        accessToken = token->token;
    else if (!renovarToken(linha ? &*linha : nullptr, AIdAPI))
        resultado = false;

    basico_.reset();
    bearer_ = accessToken;
    return resultado;
}

bool MonitoramentoViagens::renovarToken(const LinhaIntegracao* linha, double AIdAPI) {
    const bool ravex = parametros_.layout_integracao == QLatin1String("X");
    const QString chave = textoNumero(vSequencialRomaneio);
    HttpRequest pedido;
    pedido.method = QByteArrayLiteral("POST");
    pedido.url = QUrl(linha ? linha->recurso : QString(), QUrl::StrictMode);
    pedido.secretBody = true;
    QString envio;  // what the log keeps of the request
    QString falta;  // a deployment setting the request needs
    if (ravex) {
        const QString usuario = platform::deploymentSetting(QStringLiteral("RAVEX_USERNAME"));
        const QString senha = platform::deploymentSetting(QStringLiteral("RAVEX_PASSWORD"));
        falta = usuario.isEmpty() ? QStringLiteral("RAVEX_USERNAME") : senha.isEmpty() ? QStringLiteral("RAVEX_PASSWORD") : QString();
        pedido.body = platform::net::formEncoded({{QStringLiteral("password"), senha},
                                                  {QStringLiteral("username"), usuario},
                                                  {QStringLiteral("grant_type"), QStringLiteral("password")}});
        pedido.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
        envio = QStringLiteral("{}");
    } else {
        Json corpo;
        corpo["operationCode"] = jsonTexto(linha ? linha->operador : QString());
        corpo["userCode"] = jsonTexto(linha ? linha->usuario : QString());
        corpo["uuid"] = jsonTexto(linha ? linha->senha : QString());
        const QString texto = textoJson(corpo);
        pedido.body = texto.toUtf8();
        pedido.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        envio = semCredenciais(texto);
    }

    int status = 0;
    QString resposta;
    try {
        if (!falta.isEmpty()) {
            status = 999;
            resposta = configuracaoNaoInformada(falta);
            throw platform::Error(resposta);
        }
        try {
            const HttpResponse r = restClient_.send(pedido, tempoLimite_);
            platform::net::throwOnServerError(r);
            status = r.status;
            resposta = QString::fromUtf8(r.body);
        } catch (const HttpError& e) {
            status = e.kind() == HttpError::Kind::Refused ? 999 : 0;
            resposta = e.kind() == HttpError::Kind::ServerError ? QString() : e.message();
            throw;
        }
        const Json objeto = Json::parse(resposta.toStdString(), nullptr, false);
        const char* membro = ravex ? "access_token" : "token";
        if (!objeto.is_object() || !objeto.contains(membro) || !objeto[membro].is_string() ||
            objeto[membro].get<std::string>().empty())
            throw platform::Error(QStringLiteral("Resposta sem ") + QString::fromLatin1(membro));
        const QString novo = QString::fromStdString(objeto[membro].get<std::string>());
        naTransacao([&] {
            Query grava(&DataBase(), QString::fromUtf8(kGravaToken));
            grava.setParam(QStringLiteral("TOKEN"), novo);
            grava.setParam(QStringLiteral("ID_INTEGRACAO_API"), chaveBind(linha->id_integracao_api));
            grava.ExecSQL();
            GravarLogIntegracao(kAutenticate, 0, QStringLiteral("Atualização Token"), resposta, envio, chave, status, AIdAPI);
        });
        accessToken = novo;
        return true;
    } catch (const platform::db::DatabaseError&) {
        throw;  // the entry run's
    } catch (const platform::Error&) {
        vStatusCode = status;
        vRecurso = kAutenticate;
        vJsonEnvio = envio;
        vIdentificador = QStringLiteral("Validação Token Pendente");
        exibirLog(QStringLiteral("Erro ao executar ") + respostaLinhaLog(resposta), Cor::Vermelho);
        vErro = true;
        GravarLogIntegracao(kAutenticate, 0, QStringLiteral("Atualização Token Falha"), resposta, envio, chave, 999, AIdAPI);
        return false;
    }
}

void MonitoramentoViagens::rejeitar(const QString* local, const QString& identificador, const QString& mensagem,
                                    bool& resultado) {
    vStatusCode = 999;
    if (local)
        vRecurso = *local;
    vJsonEnvio.clear();
    vIdentificador = identificador;
    exibirLog(mensagem, Cor::Vermelho);
    vErro = true;
    resultado = false;
}

bool MonitoramentoViagens::ValidaParametrizacao(const QString& AIntegracao, double /*AIdAPI*/) {
    const QString mensagemApi = QStringLiteral(
        "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
        "Comerciais, aba Sistema Monitoramento");
    const QString mensagemPgr = QStringLiteral(
        "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
        "Parâmetros Comerciais, aba Sistema Monitoramento");
    const QString parametrizacao = QStringLiteral("Parametrização");
    const QString apiNaoEncontrada = QStringLiteral("API não encontrada");
    const QString validacaoRomaneio = QStringLiteral("Validação Romaneio");
    const QString romaneio = textoNumero(vSequencialRomaneio);
    const bool pathfind = AIntegracao == QLatin1String("P");
    const bool trafegus = AIntegracao == QLatin1String("T");
    bool resultado = true;

    Query status(&DataBase(), QString::fromUtf8(kStatusRomaneio));
    status.setParam(QStringLiteral("CODIGO_EMPRESA"), chaveBind(vCodigoEmpresa));
    status.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), chaveBind(vSequencialRomaneio));
    status.Open();
    const qint64 S = status.IsEmpty() ? 0 : status.FieldByName(QStringLiteral("STATUS_MONITORAMENTO")).AsInteger();
    statusRomaneio_ = int(S);
    poisRomaneio_.clear();
    const auto acao = [&](const char* nome) { return actionButton == QLatin1String(nome); };

    if (pathfind) {
        if (!parametros_.id_api_carga_pathfind) {
            rejeitar(&parametrizacao, apiNaoEncontrada, mensagemApi, resultado);
        } else if (S != 3 && acao("Cancela")) {
            const QString local = QStringLiteral("Validação Romaneio ");
            rejeitar(&local, QStringLiteral("Viagem não liberada"), QStringLiteral("Atenção viagem não liberada!"), resultado);
        }
    }
    if (AIntegracao == QLatin1String("X") && !parametros_.id_api_ravex)
        rejeitar(&parametrizacao, apiNaoEncontrada, mensagemApi, resultado);
    if (trafegus) {
        const QString local = QStringLiteral("Validação Romaneio Trafegus");
        if (!parametros_.id_api_carga_trafegus)
            rejeitar(&parametrizacao, apiNaoEncontrada, mensagemApi, resultado);
        else if (!parametros_.codigo_pgr_padrao)
            rejeitar(&parametrizacao, QStringLiteral("Código PGR Padrão não encontrada"), mensagemPgr, resultado);
        if (S == 1 && acao("Envia"))
            rejeitar(&local, romaneio, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!"), resultado);
        if (S == 3 && acao("Cancela"))
            rejeitar(&local, romaneio, QStringLiteral("Atenção, Viagem Cancelada"), resultado);
    }
    if (AIntegracao != QLatin1String("X")) {
        const QString local = pathfind   ? QStringLiteral("Validação Romaneio Pathfind")
                              : trafegus ? QStringLiteral("Validação Romaneio Trafegus")
                                         : QString();
        const QString* lugar = pathfind || trafegus ? &local : nullptr;
        if (S == 0 && acao("Resolve"))
            rejeitar(lugar, romaneio, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"), resultado);
        if (S == 3 && (acao("Envia") || acao("Resolve"))) {
            if (pathfind)
                rejeitar(lugar, romaneio, QStringLiteral("Viagem Liberada"), resultado);
            else if (trafegus)
                rejeitar(lugar, romaneio, QStringLiteral("Atenção Viagem Cancelada"), resultado);
        }
        if (S == 2 && acao("Envia")) {
            if (pathfind)
                rejeitar(lugar, romaneio, QStringLiteral("Viagem em Liberação, utilize a opção Resolve"), resultado);
            else if (trafegus)
                rejeitar(lugar, romaneio, QStringLiteral("Atenção Viagem Enviada!"), resultado);
        }
    }
    if (pathfind) {
        Query semRota(&DataBase(), QString::fromUtf8(kRotaIdRomaneio));
        semRota.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), chaveBind(vSequencialRomaneio));
        semRota.Open();
        // The route-id check's order field: empty when every order has its route id.
        QString pedido;
        if (!semRota.IsEmpty()) {
            pedido = semRota.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsString();
            rejeitar(&validacaoRomaneio, QStringLiteral("Pedido sem id de monitoramento"),
                     QStringLiteral("Atenção, pedido ") + pedido + QStringLiteral(" não possui id de monitoramento informado "),
                     resultado);
        }
        if (!resultado)
            return false;
        Query poi(&DataBase(), QString::fromUtf8(kRotaMonitoramentoPOI));
        poi.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), chaveBind(vSequencialRomaneio));
        poi.Open();
        for (; !poi.Eof(); poi.Next())
            poisRomaneio_.append({poi.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_ID")).AsString(),
                                  poi.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_POI")).AsString()});
        if (!poisRomaneio_.isEmpty())
            return true;
        rejeitar(&validacaoRomaneio, QStringLiteral("Pedido sem poi de monitoramento"),
                 QStringLiteral("Atenção, pedido ") + pedido + QStringLiteral(" não possui poi de monitoramento informado "),
                 resultado);
        return false;
    }
    return resultado;
}

void MonitoramentoViagens::executarEntrada(const QString& acao, const std::function<void()>& operacao) {
    actionButton = acao;
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        operacao();
    } catch (const platform::Error& e) {
        vJsonRetorno = e.message();
        exibirLog(respostaLinhaLog(vJsonRetorno), Cor::Preto);
        // "Envia" names its row's resource in vRecurso; where the catalogue lacks that name, the
        // row goes under the resource the failing operation called.
        const QString ultimo = recursoAtual_ ? recursoAtual_->nome_recurso : QString();
        const QString recurso = acao != QLatin1String("Envia")          ? ultimo
                                : vRecurso.isEmpty()                     ? QString()
                                : lerLinhaIntegracao(vRecurso, vIdApi) ? vRecurso
                                                                         : ultimo;
        if (recurso.isEmpty())
            return;
        // A row that records a failure never shows success.
        const int status = sucessoHttp(vStatusCode) ? 999 : vStatusCode;
        GravarLogIntegracao(recurso, 0, vIdentificador, vJsonRetorno, vJsonEnvio, textoNumero(vSequencialRomaneio),
                            status, vIdApi);
    }
}

}  // namespace monitoring
