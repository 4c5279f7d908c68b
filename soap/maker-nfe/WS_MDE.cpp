/*
 * Registers the port in the interface registry first, then passes the groups of gruposWS_MDE, with
 * the type registry and the namespaces, to the shared catalogue routine.
 */
#include "soap/maker-nfe/WS_MDE.h"

#include "soap/common/modelo_comum.h"
#include "soap/maker-nfe/gerado/descritores.h"

void RegistraWS_MDE(const RegistrosSoap& r) {
    const auto& kvb = descritores::WS_MDE_IKVB;
    r.interfaces.RegisterInterface(kvb, QStringLiteral("urn:U_KVB-IKVB"), QStringLiteral("utf-8"));
    r.interfaces.RegisterDefaultSOAPAction(kvb, QStringLiteral("urn:U_KVB-IKVB#%operationName%"));
    RegistraTiposCatalogo(gruposWS_MDE(), 1, r.tipos, r.namespaces);
}
