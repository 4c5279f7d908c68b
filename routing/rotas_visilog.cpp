/*
 * Calls the route service over SOAP and builds what its calls need. rotasVisilogPeriodo is the
 * full path: it gets a client from GetVisiLog_Rotas_PRO_WSSoap, has SeacAutVisilog build the login
 * text, calls getRotasPer and strips the answer's prefix with jsonRotasVisilog. Address, account
 * and location come from deployment settings, and a missing one throws before anything is sent.
 * The three service methods share one ServicoSoap, which holds the SOAP client.
 */
#include "rotas_visilog.h"

#include "servico_soap.h"

#include "soap/visilog/gerado/descritores.h"

#include "core/error.h"
#include "core/settings.h"
#include "platform/soap/soap_client.h"

#include <nlohmann/json.hpp>

namespace {

constexpr char16_t kCaminhoServico[] = u"/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";
// The service sets none; without one a silent service would hold the screen for good.
constexpr int kTempoLimiteMs = 60000;

// A setting the call needs; `falta` says what is missing.
QString configuracao(const char* nome, const char* falta) {
    // Trimming makes a setting of blanks count as missing.
    const QString valor = platform::deploymentSetting(QString::fromLatin1(nome)).trimmed();
    if (valor.isEmpty())
        throw platform::Error(QStringLiteral("%1 (%2).").arg(QString::fromUtf8(falta), QString::fromLatin1(nome)));
    return valor;
}

}  // namespace

VisiLog_Rotas_PRO_WSSoap::VisiLog_Rotas_PRO_WSSoap(const QUrl& endereco, platform::net::SoapTransport* transporte)
    : servico_(std::make_unique<ServicoSoap>(descritores::U_RoterizacaoVisilogWS_VisiLog_Rotas_PRO_WSSoap, endereco,
                                             transporte, kTempoLimiteMs)) {}

// Defined here because the header only declares ServicoSoap, and unique_ptr needs the complete
// type to delete it.
VisiLog_Rotas_PRO_WSSoap::~VisiLog_Rotas_PRO_WSSoap() = default;

namespace {

// A result that holds no text gives an empty string, so callers cannot tell it from an empty
// answer.
QString texto(const platform::net::SoapCallResult& r) {
    const auto* valor = std::get_if<QString>(&r.result.value);
    return valor ? *valor : QString();
}

}  // namespace

QString VisiLog_Rotas_PRO_WSSoap::getRotas(const QString& SeacAut, const QString& Lote, const QString& status,
                                           const QString& codRota, const QString& date) {
    // The values go without names, so their order alone decides which parameter each one fills.
    return texto(servico_->cliente().call(QStringLiteral("getRotas"), {SeacAut, Lote, status, codRota, date}));
}

QString VisiLog_Rotas_PRO_WSSoap::deletePedidosLote(const QString& SeacAut, const QString& Lote,
                                                    const QString& Justificativa) {
    return texto(servico_->cliente().call(QStringLiteral("deletePedidosLote"), {SeacAut, Lote, Justificativa}));
}

QString VisiLog_Rotas_PRO_WSSoap::getRotasPer(const QString& SeacAut, const QString& Lote, const QString& status,
                                              const QString& codRota, const QString& dateI, const QString& dateF) {
    return texto(servico_->cliente().call(QStringLiteral("getRotasPer"), {SeacAut, Lote, status, codRota, dateI, dateF}));
}

std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(const QString& Addr,
                                                                      platform::net::SoapTransport* client) {
    // An address given by the caller is used as it stands, and the setting is then not read at
    // all.
    const QUrl endereco = Addr.isEmpty() ? enderecoServico(QStringLiteral("VISILOG_BASE_URL"),
                                                           QString::fromUtf16(kCaminhoServico), QStringLiteral("de rotas Visilog"))
                                         : QUrl(Addr);
    return std::make_unique<VisiLog_Rotas_PRO_WSSoap>(endereco, client);
}

QString SeacAutVisilog(const QString& usuario, const QString& senha) {
    const QString conta = configuracao("VISILOG_AUT_CONTA", "A conta do serviço de rotas Visilog não está configurada");
    bool numero = false;
    // The whole text has to be a decimal integer: "12a" and "1.5" are refused. It goes out as a
    // JSON number, so "0042" is sent as 42.
    const qint64 valorConta = conta.toLongLong(&numero);
    if (!numero)
        throw platform::Error(
            QStringLiteral("A conta do serviço de rotas Visilog (VISILOG_AUT_CONTA) não é um número: %1.").arg(conta));
    const QString local = configuracao("VISILOG_AUT_LOCAL", "O local do serviço de rotas Visilog não está configurado");
    // The writer escapes what the stored login holds; members stay in this order.
    nlohmann::ordered_json autenticacao = nlohmann::ordered_json::object();
    autenticacao["AUT_CONTA"] = valorConta;
    // toStdString gives UTF-8, the encoding the JSON writer expects, so accented letters in the
    // settings and the login survive.
    autenticacao["AUT_LOCAL"] = local.toStdString();
    autenticacao["AUT_SENHA"] = senha.toStdString();
    autenticacao["AUT_USUARIO"] = usuario.toStdString();
    return QString::fromStdString(nlohmann::ordered_json::array({autenticacao}).dump());
}

QString jsonRotasVisilog(const QString& resposta) {
    // The character after the "T" is dropped whatever it is: "T;[]" gives "[]", and "T" alone
    // gives an empty text. A JSON array begins with "[" and so passes unchanged.
    return resposta.startsWith(QLatin1Char('T')) ? resposta.mid(2) : resposta;
}

QString rotasVisilogPeriodo(const QString& usuario, const QString& senha, const QString& dataInicial,
                            const QString& dataFinal, platform::net::SoapTransport* transporte) {
    // The empty address makes the client use the configured one.
    const auto servico = GetVisiLog_Rotas_PRO_WSSoap({}, transporte);
    const QString resposta =
        servico->getRotasPer(SeacAutVisilog(usuario, senha), QString(), QString(), QString(), dataInicial, dataFinal);
    return jsonRotasVisilog(resposta);
}
