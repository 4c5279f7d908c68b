#include "soap/common/namespaces_soap.h"

namespace {

NamespacesSoap& atual() {
    static NamespacesSoap settings;
    return settings;
}

}  // namespace

QString NamespacesSoap::servico() const {
    return QStringLiteral("http://%1/").arg(hostServico);
}

QString NamespacesSoap::dataContract(const QString& namespaceClr) const {
    return QStringLiteral("http://%1/2004/07/").arg(hostDataContract) + namespaceClr;
}

QString NamespacesSoap::serializacaoArrays() const {
    return QStringLiteral("http://%1/2003/10/Serialization/Arrays").arg(hostArrays);
}

QString NamespacesSoap::mensagem() const {
    return QStringLiteral("http://%1/Message").arg(hostArrays);
}

QString NamespacesSoap::uri(PapelNamespace papel, const QString& namespaceClr) const {
    switch (papel) {
    case PapelNamespace::SerializacaoArrays: return serializacaoArrays();
    case PapelNamespace::Mensagem: return mensagem();
    case PapelNamespace::DataContract: break;
    }
    return dataContract(namespaceClr);
}

const NamespacesSoap& namespacesSoap() {
    return atual();
}

void DefineNamespacesSoap(const NamespacesSoap& settings) {
    atual() = settings;
}
