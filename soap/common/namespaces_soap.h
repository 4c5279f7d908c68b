#pragma once
// The namespace URIs of the SOAP contracts. Their paths are fixed; their hosts are settings of a
// deployment, set before the contracts register. They name the services' schemas, not endpoints.

#include "soap/common/modelo_tipos.h"

#include <QString>

struct NamespacesSoap {
    QString hostServico = QStringLiteral("tempuri.org");
    QString hostDataContract = QStringLiteral("schemas.datacontract.org");
    // Serialization arrays and the message namespace share this host.
    QString hostArrays = QStringLiteral("schemas.microsoft.com");
    QString hostSafeTrace = QStringLiteral("safetrace.example.org");
    QString hostPamCard = QStringLiteral("pamcard.example.org");
    QString hostRavex = QStringLiteral("ravex.example.org");

    // The platform's default service namespace ("http://<host>/").
    QString servico() const;
    // "http://<host>/2004/07/" + the CLR namespace.
    QString dataContract(const QString& namespaceClr) const;
    // "http://<host>/2003/10/Serialization/Arrays".
    QString serializacaoArrays() const;
    // "http://<host>/Message".
    QString mensagem() const;
    // The namespace of the response envelopes (data contract "SGT.WebService").
    QString sgtWebService() const { return dataContract(QStringLiteral("SGT.WebService")); }
    // "http://<host>/".
    QString safeTrace() const;
    // "http://<host>", without a trailing "/".
    QString pamCard() const;
    // The Ravex service's own URL: "http://<host>/sivirafull/Service.asmx".
    QString ravex() const;

    QString uri(PapelNamespace papel, const QString& namespaceClr) const;
};

// The settings the registrations use; the defaults until DefineNamespacesSoap is called.
const NamespacesSoap& namespacesSoap();
void DefineNamespacesSoap(const NamespacesSoap& settings);

// The defaults with each host a deployment sets replaced: SOAP_HOST_SERVICE,
// SOAP_HOST_DATA_CONTRACT, SOAP_HOST_ARRAYS, SOAP_HOST_SAFETRACE, SOAP_HOST_PAMCARD, SOAP_HOST_RAVEX.
NamespacesSoap namespacesDasConfiguracoes();
