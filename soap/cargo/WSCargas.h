#pragma once
// The transport platform's load contract unit.

#include "soap/common/modelo_tipos.h"
#include "soap/common/registro_contratos.h"

// ICargas through the data-contract registration, then the shared types it names and its own.
void RegistraWSCargas(const RegistrosSoap& r);

// The load contract's own types, as the generator writes them from soap/cargo/tipos.
std::span<const GrupoTipos> gruposCargas();
