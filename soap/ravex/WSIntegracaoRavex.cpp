/*
 * Registers three ports of one service in the same namespace and encoding, with an action template
 * for the SOAP port alone, and then the service's type groups.
 */
#include "soap/ravex/WSIntegracaoRavex.h"

#include "soap/common/modelo_comum.h"
#include "soap/ravex/gerado/descritores.h"

void RegistraWSIntegracaoRavex(const RegistrosSoap& r) {
    const QString ns = r.namespaces.ravex();
    const QString utf8 = QStringLiteral("utf-8");
    const auto& soap = descritores::WSIntegracaoRavex_SiviraFullWebServiceSoap;
    r.interfaces.RegisterInterface(soap, ns, utf8);
    // The slash is added here, so the action has exactly one only while the namespace itself ends
    // without it.
    r.interfaces.RegisterDefaultSOAPAction(soap, ns + QStringLiteral("/%operationName%"));
    r.interfaces.RegisterInvokeOptions(soap, platform::soap::ioDocument);
    // Declared only: nothing builds a GET or POST request from them.
    for (const auto* http : {&descritores::WSIntegracaoRavex_SiviraFullWebServiceHttpGet,
                             &descritores::WSIntegracaoRavex_SiviraFullWebServiceHttpPost}) {
        // The loop holds pointers, so the descriptors registered are the generated objects
        // themselves and not copies.
        r.interfaces.RegisterInterface(*http, ns, utf8);
        r.interfaces.RegisterDefaultSOAPAction(*http, QString());
    }
    RegistraTiposCatalogo(gruposWSIntegracaoRavex(), 1, r.tipos, r.namespaces);
}
