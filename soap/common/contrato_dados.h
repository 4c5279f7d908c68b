#pragma once
// Registration of a data-contract contract of the transport platform (NF-e, CT-e, MDF-e, loads).

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// Registers `interface` in the service namespace with "utf-8", the default action service namespace
// + interface name + "/%operationName%" and document style; per operation in declared order its
// method entry ([ReturnName="<operation>Result"], optional and nillable), the entries of its
// parameters as registerParams gives them and its result entry (the envelopes' namespace,
// nillable); then the types `contrato` names, the shared ones first, then those of `proprios`.
void RegistraContratoDados(const platform::soap::InterfaceInfo& interface, ContratoSoap contrato,
                           const RegistrosSoap& r, std::span<const GrupoTipos> proprios = {});
