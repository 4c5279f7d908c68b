/*
 * Registers the CT-e contract's descriptor under the ContratoCTe bit.
 */
#include "soap/cte/WSCTe.h"

#include "soap/common/contrato_dados.h"
#include "soap/cte/gerado/descritores.h"

void RegistraWSCTe(const RegistrosSoap& r) {
    RegistraContratoDados(descritores::WSCTe_ICTe, ContratoCTe, r);
}
