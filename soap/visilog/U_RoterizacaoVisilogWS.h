#pragma once
// The Visilog route service's contract unit.

#include "soap/common/registro_contratos.h"

// VisiLog_Rotas_PRO_WSSoap in the service namespace (the default of a .NET web service), "utf-8",
// the action namespace + "%operationName%", document style.
void RegistraU_RoterizacaoVisilogWS(const RegistrosSoap& r);
