#pragma once
// The units' initialisation and finalisation of a BDE plug-in, in link order: the bank-slip JSON
// maps and the SOAP contracts. Included by each plug-in's entry file only, which links the
// contracts; the exports hand them to startOnFirstCall and stopOnUnload.

#include "UDeDadosParaJSON.h"

#include "soap/common/registro_contratos.h"

inline void IniciaUnidadesBDE() {
    InicializaCamposJSON();
    RegistraContratosSoap();
}

inline void FinalizaUnidadesBDE() {
    FinalizaContratosSoap();
    FinalizaCamposJSON();
}
