/*
 * Runs the contract units' registrations from one ordered table and reports what each added. The
 * table is shared mutable state: start-up enters each unit's counter and stores its first result,
 * shut-down leaves the counters in reverse, and the summary reads both. The registry dump combines
 * that summary with the current contents of the registries, so start-up has to run before it to
 * have anything to show.
 */
#include "soap/common/registro_contratos.h"

#include "soap/cargo/WSCargas.h"
#include "soap/common/modelo_comum.h"
#include "soap/cep/WS_CEP.h"
#include "soap/cte/WSCTe.h"
#include "soap/endorsement/U_AverbacaoSeguroATM.h"
#include "soap/maker-nfe/WS_MDE.h"
#include "soap/mdfe/WSMDFe.h"
#include "soap/nfe/WSNFe.h"
#include "soap/nfe-query/InvoiceCareServices1.h"
#include "soap/pamcard/WS_PamCard.h"
#include "soap/ravex/WSIntegracaoRavex.h"
#include "soap/safetrace/WSIntegracaoSafeTrace.h"
#include "soap/visilog/U_RoterizacaoVisilogWS.h"

#include "core/error.h"
#include "platform/soap/unit_init.h"

#include <optional>

using platform::soap::UnitSummary;

namespace {

struct Unidade {
    const char* nome;
    void (*registra)(const RegistrosSoap&);
    platform::soap::UnitInitCounter contador{};
    std::optional<UnitSummary> adicionado{};  // what its first registration in this library added
};

// In load order. The transport platform's contract units register the shared types they name.
Unidade unidades[] = {
    {"WSIntegracaoRavex", RegistraWSIntegracaoRavex},
    {"WSIntegracaoSafeTrace", RegistraWSIntegracaoSafeTrace},
    {"WSCargas", RegistraWSCargas},
    {"WSNFe", RegistraWSNFe},
    {"WSCTe", RegistraWSCTe},
    {"WSMDFe", RegistraWSMDFe},
    {"InvoiceCareServices1", RegistraInvoiceCareServices1},
    {"WS_MDE", RegistraWS_MDE},
    {"WS_PamCard", RegistraWS_PamCard},
    {"U_AverbacaoSeguroATM", RegistraU_AverbacaoSeguroATM},
    {"WS_CEP", RegistraWS_CEP},
    {"U_RoterizacaoVisilogWS", RegistraU_RoterizacaoVisilogWS},
};

// These are running totals for the whole registry; only the difference between two calls says
// anything about one unit.
UnitSummary contagem(const RegistrosSoap& r) {
    return {{}, 0, r.interfaces.count(), r.tipos.count(), r.tipos.propertyNameCount()};
}

}  // namespace

void RegistraContratosSoap() {
    // Must come before the loop, because the registrations build their URIs from these settings as
    // they run.
    DefineNamespacesSoap(namespacesDasConfiguracoes());
    const RegistrosSoap registros;
    for (Unidade& u : unidades) {
        if (!u.contador.enter())
            continue;
        const UnitSummary antes = contagem(registros);
        u.registra(registros);
        // Kept from the first registration only: a later one would meet types already registered
        // and give misleadingly low numbers. With 40 types before and 52 after, the unit is
        // credited with 12.
        if (!u.adicionado) {
            const UnitSummary depois = contagem(registros);
            u.adicionado = UnitSummary{QString::fromLatin1(u.nome), 0, depois.interfaces - antes.interfaces,
                                       depois.types - antes.types, depois.itemNames - antes.itemNames};
        }
    }
}

void FinalizaContratosSoap() {
    // Leaves every counter once, so each call should pair with one completed
    // RegistraContratosSoap. The stored summaries stay.
    for (auto it = std::rbegin(unidades); it != std::rend(unidades); ++it)
        it->contador.leave();
}

QStringList unidadesSoap() {
    QStringList nomes;
    for (const Unidade& u : unidades)
        nomes << QString::fromLatin1(u.nome);
    return nomes;
}

void RegistraUnidadeSoap(const QString& unidade, const RegistrosSoap& registros) {
    // The name must match exactly, including case. Neither the counter nor the stored summary
    // changes, so this run does not show in resumoUnidadesSoap.
    for (const Unidade& u : unidades) {
        if (unidade == QLatin1String(u.nome)) {
            u.registra(registros);
            return;
        }
    }
    throw platform::Error(QStringLiteral("Unidade SOAP desconhecida: %1").arg(unidade));
}

QList<UnitSummary> resumoUnidadesSoap() {
    QList<UnitSummary> resumo;
    for (const Unidade& u : unidades) {
        UnitSummary s = u.adicionado.value_or(UnitSummary{QString::fromLatin1(u.nome)});
        // The stored summary carries a counter of 0; the current value is filled in on each call.
        s.counter = u.contador.value();
        resumo << s;
    }
    return resumo;
}

void GravaRegistrosSoap(const QString& arquivo) {
    const RegistrosSoap registros;
    platform::soap::writeRegistryDump(
        arquivo, platform::soap::registryDump(resumoUnidadesSoap(), registros.interfaces, registros.tipos));
}

int exportaRegistrosSoap(const char* arquivo, void (*inicia)()) {
    // Every exception is turned into a return code, so none crosses the library's exported
    // boundary.
    try {
        // Tested before `inicia`, so a null path fails without starting the library.
        if (!arquivo)
            return 1;
        inicia();
        GravaRegistrosSoap(QString::fromUtf8(arquivo));
        return 0;
    } catch (...) {
        return 1;
    }
}
