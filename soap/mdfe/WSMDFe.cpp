/*
 * Hands the generated port descriptor and the ContratoMDFe choice to the shared data-contract
 * routine.
 */
#include "soap/mdfe/WSMDFe.h"

#include "soap/common/contrato_dados.h"
#include "soap/mdfe/gerado/descritores.h"

void RegistraWSMDFe(const RegistrosSoap& r) {
    RegistraContratoDados(descritores::WSMDFe_IMDFe, ContratoMDFe, r);
}
