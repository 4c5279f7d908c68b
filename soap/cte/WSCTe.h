#pragma once
// The transport platform's CT-e service contract unit.

#include "soap/common/registro_contratos.h"

// ICTe through the data-contract registration, then the shared types it names.
void RegistraWSCTe(const RegistrosSoap& r);
