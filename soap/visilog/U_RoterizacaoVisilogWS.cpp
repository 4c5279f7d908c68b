/*
 * Registers the route port in the shared service namespace, reusing that namespace text as the
 * start of the action, with no separator added between them.
 */
#include "soap/visilog/U_RoterizacaoVisilogWS.h"

#include "soap/visilog/gerado/descritores.h"

void RegistraU_RoterizacaoVisilogWS(const RegistrosSoap& r) {
    const auto& rotas = descritores::U_RoterizacaoVisilogWS_VisiLog_Rotas_PRO_WSSoap;
    const QString ns = r.namespaces.servico();
    r.interfaces.RegisterInterface(rotas, ns, QStringLiteral("utf-8"));
    r.interfaces.RegisterDefaultSOAPAction(rotas, ns + QStringLiteral("%operationName%"));
    r.interfaces.RegisterInvokeOptions(rotas, platform::soap::ioDocument);
}
