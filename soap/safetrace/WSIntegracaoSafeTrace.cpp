/*
 * Registers a single port with its own namespace and an explicitly empty action; no types are
 * registered, so the interface registry alone is touched.
 */
#include "soap/safetrace/WSIntegracaoSafeTrace.h"

#include "soap/safetrace/gerado/descritores.h"

void RegistraWSIntegracaoSafeTrace(const RegistrosSoap& r) {
    const auto& leitor = descritores::WSIntegracaoSafeTrace_LeitorCarnesWS;
    r.interfaces.RegisterInterface(leitor, r.namespaces.safeTrace(), QStringLiteral("UTF-8"));
    r.interfaces.RegisterDefaultSOAPAction(leitor, QString());
    r.interfaces.RegisterInvokeOptions(leitor, platform::soap::ioDocument);
}
