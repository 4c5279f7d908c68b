/*
 * Describes one port in the shared interface registry, keyed by its generated descriptor; the
 * %operationName% placeholder lets a single action template cover the port's operations.
 */
#include "soap/endorsement/U_AverbacaoSeguroATM.h"

#include "soap/endorsement/gerado/descritores.h"

void RegistraU_AverbacaoSeguroATM(const RegistrosSoap& r) {
    const auto& averbacao = descritores::U_AverbacaoSeguroATM_ATMWebSvrPortType;
    r.interfaces.RegisterInterface(averbacao, QStringLiteral("urn:ATMWebSvr"), QStringLiteral("ISO-8859-1"));
    r.interfaces.RegisterDefaultSOAPAction(averbacao, QStringLiteral("urn:ATMWebSvr#%operationName%"));
}
