/*
 * Registers the interface directly instead of through RegistraContratoDados, with fixed URIs and
 * no method or parameter entries, then its own type catalogue.
 */
#include "soap/cep/WS_CEP.h"

#include "soap/common/modelo_comum.h"
#include "soap/cep/gerado/descritores.h"

void RegistraWS_CEP(const RegistrosSoap& r) {
    const auto& cep = descritores::WS_CEP_IKVBCep;
    r.interfaces.RegisterInterface(cep, QStringLiteral("urn:U_KVB-IKVBCep"), QStringLiteral("utf-8"));
    r.interfaces.RegisterDefaultSOAPAction(cep, QStringLiteral("urn:U_KVB-IKVBCep#%operationName%"));
    RegistraTiposCatalogo(gruposWS_CEP(), 1, r.tipos, r.namespaces);
}
