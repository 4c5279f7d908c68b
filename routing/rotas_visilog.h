#pragma once
// The Visilog route service: its client, the authentication text its calls carry and the routes of
// a period as the route screen asks for them.

#include <QString>
#include <QUrl>
#include <memory>

class ServicoSoap;
namespace platform::net {
class SoapTransport;
}

class VisiLog_Rotas_PRO_WSSoap {
public:
    // `transporte`: null for the HTTP transport with the service's time-outs.
    VisiLog_Rotas_PRO_WSSoap(const QUrl& endereco, platform::net::SoapTransport* transporte);
    ~VisiLog_Rotas_PRO_WSSoap();

    QString getRotas(const QString& SeacAut, const QString& Lote, const QString& status, const QString& codRota,
                     const QString& date);
    QString deletePedidosLote(const QString& SeacAut, const QString& Lote, const QString& Justificativa);
    QString getRotasPer(const QString& SeacAut, const QString& Lote, const QString& status, const QString& codRota,
                        const QString& dateI, const QString& dateF);

private:
    std::unique_ptr<ServicoSoap> servico_;
};

// The service at `Addr`, else at the setting VISILOG_BASE_URL followed by
// "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx". Throws platform::Error naming the setting
// when it has no value.
std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(const QString& Addr = {},
                                                                      platform::net::SoapTransport* client = nullptr);

// `SeacAut`: [{"AUT_CONTA":<number>,"AUT_LOCAL":"...","AUT_SENHA":"...","AUT_USUARIO":"..."}], the
// account and location from the settings VISILOG_AUT_CONTA and VISILOG_AUT_LOCAL. Throws
// platform::Error naming a setting that has no value (or, for the account, no number).
QString SeacAutVisilog(const QString& usuario, const QString& senha);

// The JSON of an answer: after its first two characters when it begins with "T", else all of it.
QString jsonRotasVisilog(const QString& resposta);

// `getRotasPer` for the period's texts as the screen shows them, with empty batch, status and
// route; the answer's JSON.
QString rotasVisilogPeriodo(const QString& usuario, const QString& senha, const QString& dataInicial,
                            const QString& dataFinal, platform::net::SoapTransport* transporte = nullptr);
