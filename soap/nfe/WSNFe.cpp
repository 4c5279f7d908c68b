/*
 * Leaves the registration to the shared data-contract routine, selecting ContratoNFe.
 */
#include "soap/nfe/WSNFe.h"

#include "soap/common/contrato_dados.h"
#include "soap/nfe/gerado/descritores.h"

void RegistraWSNFe(const RegistrosSoap& r) {
    RegistraContratoDados(descritores::WSNFe_INFe, ContratoNFe, r);
}
