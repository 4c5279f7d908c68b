/*
 * Builds the namespace URIs from configurable hosts and fixed paths, and holds the one set of
 * hosts that registrations use by default. Reading the deployment settings only returns a new
 * value; it takes effect once passed to DefineNamespacesSoap, which has to happen before contracts
 * ask for their URIs.
 */
#include "soap/common/namespaces_soap.h"

#include "core/settings.h"

namespace {

// Created on first use, so it is ready even for code that runs during static initialisation.
NamespacesSoap& atual() {
    static NamespacesSoap settings;
    return settings;
}

}  // namespace

QString NamespacesSoap::servico() const {
    return QStringLiteral("http://%1/").arg(hostServico);
}

QString NamespacesSoap::dataContract(const QString& namespaceClr) const {
    // The CLR namespace is appended after the substitution, so a "%" in it is never taken as a
    // placeholder.
    return QStringLiteral("http://%1/2004/07/").arg(hostDataContract) + namespaceClr;
}

QString NamespacesSoap::serializacaoArrays() const {
    return QStringLiteral("http://%1/2003/10/Serialization/Arrays").arg(hostArrays);
}

QString NamespacesSoap::mensagem() const {
    return QStringLiteral("http://%1/Message").arg(hostArrays);
}

QString NamespacesSoap::safeTrace() const {
    return QStringLiteral("http://%1/").arg(hostSafeTrace);
}

QString NamespacesSoap::pamCard() const {
    // XML namespaces are compared as plain strings, so the missing trailing slash is significant.
    return QStringLiteral("http://%1").arg(hostPamCard);
}

QString NamespacesSoap::ravex() const {
    return QStringLiteral("http://%1/sivirafull/Service.asmx").arg(hostRavex);
}

QString NamespacesSoap::uri(PapelNamespace papel, const QString& namespaceClr) const {
    // `namespaceClr` matters only for Uri, returned unchanged, and DataContract, which leaves the
    // switch for the final return.
    switch (papel) {
    case PapelNamespace::SerializacaoArrays: return serializacaoArrays();
    case PapelNamespace::Mensagem: return mensagem();
    case PapelNamespace::Servico: return servico();
    case PapelNamespace::SafeTrace: return safeTrace();
    case PapelNamespace::PamCard: return pamCard();
    case PapelNamespace::Ravex: return ravex();
    case PapelNamespace::Uri: return namespaceClr;
    case PapelNamespace::DataContract: break;
    }
    return dataContract(namespaceClr);
}

const NamespacesSoap& namespacesSoap() {
    return atual();
}

void DefineNamespacesSoap(const NamespacesSoap& settings) {
    // Assigns in place, so references already obtained from namespacesSoap() see the new hosts,
    // while URI strings built earlier keep the old ones.
    atual() = settings;
}

NamespacesSoap namespacesDasConfiguracoes() {
    NamespacesSoap n;
    const struct {
        const char* setting;
        QString NamespacesSoap::*host;
    } hosts[] = {
        {"SOAP_HOST_SERVICE", &NamespacesSoap::hostServico},
        {"SOAP_HOST_DATA_CONTRACT", &NamespacesSoap::hostDataContract},
        {"SOAP_HOST_ARRAYS", &NamespacesSoap::hostArrays},
        {"SOAP_HOST_SAFETRACE", &NamespacesSoap::hostSafeTrace},
        {"SOAP_HOST_PAMCARD", &NamespacesSoap::hostPamCard},
        {"SOAP_HOST_RAVEX", &NamespacesSoap::hostRavex},
    };
    for (const auto& h : hosts) {
        // Trimming makes a setting of only spaces count as empty, which leaves the default host in
        // place.
        const QString value = platform::deploymentSetting(QString::fromLatin1(h.setting)).trimmed();
        if (!value.isEmpty())
            n.*h.host = value;
    }
    return n;
}
