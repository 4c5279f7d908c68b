#pragma once
// A client of a registered SOAP contract whose calls carry a login or an access value: over the
// transport given, or over an HTTP transport of its own with the service's time-outs.

#include "net/http_client.h"

#include <QUrl>
#include <memory>

namespace platform::soap {
struct InterfaceInfo;
}
namespace platform::net {
class SoapClient;
class SoapTransport;
}

class ServicoSoap {
public:
    // `transporte`: null for an HTTP transport with `tempos` for connecting and for reading.
    ServicoSoap(const platform::soap::InterfaceInfo& contrato, const QUrl& endereco,
                platform::net::SoapTransport* transporte, int tempos);
    ~ServicoSoap();
    ServicoSoap(const ServicoSoap&) = delete;
    ServicoSoap& operator=(const ServicoSoap&) = delete;

    platform::net::SoapClient& cliente() { return *cliente_; }

private:
    std::unique_ptr<platform::net::HttpClient> http_;
    std::unique_ptr<platform::net::SoapTransport> transporteProprio_;
    std::unique_ptr<platform::net::SoapClient> cliente_;
};

// The base address of the deployment setting `configuracao` followed by `caminho`. Throws
// platform::Error "O endereço do serviço <servico> não está configurado (<configuracao>)." when the
// setting has no value.
QUrl enderecoServico(const QString& configuracao, const QString& caminho, const QString& servico);
