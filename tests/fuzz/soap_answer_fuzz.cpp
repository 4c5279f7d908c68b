// The SOAP reader on any answer: calls of three contracts (document style with an array of
// records, document style with a text, RPC style encoded with an array) whose transport hands
// back the input as the answer, with status 200 or 500 by its first byte.

#include "soap/cep/gerado/descritores.h"
#include "soap/common/registro_contratos.h"
#include "soap/pamcard/gerado/descritores.h"
#include "soap/pamcard/gerado/tipos.h"
#include "soap/visilog/gerado/descritores.h"

#include "platform/soap/soap_client.h"

#include <cstddef>
#include <cstdint>

namespace {

class InputTransport : public platform::net::SoapTransport {
public:
    platform::net::SoapHttpReply reply;
    platform::net::SoapHttpReply post(const platform::net::SoapHttpRequest&) override { return reply; }
};

struct Contracts {
    platform::soap::InvokableRegistry interfaces;
    platform::soap::RemotableTypeRegistry types;
    NamespacesSoap namespaces;
    Contracts() {
        for (const char* unit : {"WS_PamCard", "U_RoterizacaoVisilogWS", "WS_CEP"})
            RegistraUnidadeSoap(QString::fromLatin1(unit), RegistrosSoap{interfaces, types, namespaces});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Contracts contracts;
    if (size < 1)
        return 0;
    InputTransport transport;
    transport.reply.status = (data[0] & 1) ? 500 : 200;
    transport.reply.body = QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const QUrl url(QStringLiteral("http://127.0.0.1/servico"));
    try {
        switch ((data[0] >> 1) % 3) {
        case 0: {
            platform::net::SoapClient client(descritores::WS_PamCard_WSTransacional, url, transport,
                                             contracts.interfaces, contracts.types);
            WS_PamCard::requestTO request;
            (void)client.call(QStringLiteral("execute"), {&request});
            break;
        }
        case 1: {
            platform::net::SoapClient client(descritores::U_RoterizacaoVisilogWS_VisiLog_Rotas_PRO_WSSoap, url,
                                             transport, contracts.interfaces, contracts.types);
            (void)client.call(QStringLiteral("getRotas"), {"aut", "1", "A", "", "2026-12-17"});
            break;
        }
        default: {
            platform::net::SoapClient client(descritores::WS_CEP_IKVBCep, url, transport, contracts.interfaces,
                                             contracts.types);
            client.setSoapEncoding(true);
            (void)client.call(QStringLiteral("ConsultaCep"), {"hash", "74000000", ""});
            break;
        }
        }
    } catch (const platform::Error&) {
        // a fault, or an answer that is not the contract's
    }
    return 0;
}
