#pragma once
// The namespace URIs of the transport platform's contracts. Their paths are fixed; their hosts are
// settings of a deployment, set before the contracts register.

#include "soap/common/modelo_tipos.h"

#include <QString>

struct NamespacesSoap {
    QString hostServico = QStringLiteral("tempuri.org");
    QString hostDataContract = QStringLiteral("schemas.datacontract.org");
    // Serialization arrays and the message namespace share this host.
    QString hostArrays = QStringLiteral("schemas.microsoft.com");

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

    QString uri(PapelNamespace papel, const QString& namespaceClr) const;
};

// The settings the registrations use; the defaults until DefineNamespacesSoap is called.
const NamespacesSoap& namespacesSoap();
void DefineNamespacesSoap(const NamespacesSoap& settings);
