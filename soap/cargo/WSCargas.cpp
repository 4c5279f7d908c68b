/*
 * Hands the ICargas descriptor, its contract value and its own type groups to the shared
 * data-contract registration.
 */
#include "soap/cargo/WSCargas.h"

#include "soap/cargo/gerado/descritores.h"
#include "soap/common/contrato_dados.h"

void RegistraWSCargas(const RegistrosSoap& r) {
    RegistraContratoDados(descritores::WSCargas_ICargas, ContratoCargas, r, gruposCargas());
}
