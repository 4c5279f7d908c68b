#pragma once
// The transport platform's NF-e service contract unit.

#include "soap/common/registro_contratos.h"

// INFe through the data-contract registration, then the shared types it names.
void RegistraWSNFe(const RegistrosSoap& r);
