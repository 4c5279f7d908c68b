/*
 * Wires a SOAP client to its transport and builds service addresses from settings. A transport
 * given by the caller stays the caller's and has to outlive this object.
 */
#include "servico_soap.h"

#include "core/error.h"
#include "core/settings.h"
#include "platform/soap/soap_client.h"

ServicoSoap::ServicoSoap(const platform::soap::InterfaceInfo& contrato, const QUrl& endereco,
                         platform::net::SoapTransport* transporte, int tempos) {
    if (!transporte) {
        // The transport refers to the HTTP client and the SOAP client to the transport. The
        // members are declared in that order, so they are destroyed in reverse, users first.
        http_ = std::make_unique<platform::net::HttpClient>();
        transporteProprio_ = std::make_unique<platform::net::HttpSoapTransport>(
            *http_, platform::net::HttpTimeouts{tempos, tempos}, true);
        transporte = transporteProprio_.get();
    }
    cliente_ = std::make_unique<platform::net::SoapClient>(contrato, endereco, *transporte);
}

ServicoSoap::~ServicoSoap() = default;

QUrl enderecoServico(const QString& configuracao, const QString& caminho, const QString& servico) {
    QString base = platform::deploymentSetting(configuracao).trimmed();
    if (base.isEmpty())
        throw platform::Error(QStringLiteral("O endereço do serviço %1 não está configurado (%2).").arg(servico, configuracao));
    // The path brings its own leading slash, so a base ending in "/" or "//" must lose them to
    // join with just one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + caminho);
}
