#include "soap/common/registro_contratos.h"

#include "soap/common/modelo_comum.h"
#include "platform/soap/unit_init.h"

namespace {

using platform::soap::UnitInitCounter;

struct Unidade {
    UnitInitCounter contador;
    void (*registra)();
};

// The transport platform's contracts: for now each registers the shared types it names.
// The interface, method and own-type registrations of each contract join here.
Unidade unidades[] = {
    {{}, [] { RegistraTiposComuns(ContratoCargas); }},  // WSCargas
    {{}, [] { RegistraTiposComuns(ContratoNFe); }},     // WSNFe
    {{}, [] { RegistraTiposComuns(ContratoCTe); }},     // WSCTe
    {{}, [] { RegistraTiposComuns(ContratoMDFe); }},    // WSMDFe
};

}  // namespace

void RegistraContratosSoap() {
    for (Unidade& u : unidades) {
        if (u.contador.enter())
            u.registra();
    }
}

void FinalizaContratosSoap() {
    for (auto it = std::rbegin(unidades); it != std::rend(unidades); ++it)
        it->contador.leave();
}
