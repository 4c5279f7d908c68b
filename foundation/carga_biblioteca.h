#pragma once
// The units' initialisation and finalisation of a BDE plug-in, in link order: the bank-slip JSON
// maps and the SOAP contracts. Included by each plug-in's entry file only, which links the
// contracts; the exports hand them to startOnFirstCall and stopOnUnload.

#include "UDeDadosParaJSON.h"
#include "library_frame.h"

#include "soap/common/registro_contratos.h"

inline void IniciaUnidadesBDE() {
    InicializaCamposJSON();
    RegistraContratosSoap();
}

inline void FinalizaUnidadesBDE() {
    FinalizaContratosSoap();
    FinalizaCamposJSON();
}

// The body of the SoapRegistryDump export: the start-up, then the library's SOAP registries
// written to `path`; 0 when written.
inline int GravaRegistrosSoapBDE(const char* path) {
    return exportaRegistrosSoap(path, [] { startOnFirstCall(IniciaUnidadesBDE); });
}
