/*
 * Registers the query port under the shared service namespace, then its type groups through the
 * catalogue routine.
 */
#include "soap/nfe-query/InvoiceCareServices1.h"

#include "soap/common/modelo_comum.h"
#include "soap/nfe-query/gerado/descritores.h"

void RegistraInvoiceCareServices1(const RegistrosSoap& r) {
    const auto& servico = descritores::InvoiceCareServices1_InvoiceCareServicesSoap;
    const QString ns = r.namespaces.servico();
    r.interfaces.RegisterInterface(servico, ns, QStringLiteral("utf-8"));
    // No separator is added between the two parts, so the action is exactly the namespace text
    // followed by the operation name.
    r.interfaces.RegisterDefaultSOAPAction(servico, ns + QStringLiteral("%operationName%"));
    r.interfaces.RegisterInvokeOptions(servico, platform::soap::ioDocument);
    RegistraTiposCatalogo(gruposInvoiceCareServices1(), 1, r.tipos, r.namespaces);
}
