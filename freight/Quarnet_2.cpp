// The entry points of libQuarnet_2.so, by the exact names the host binds.
#include "U_ImpressaoFreteCTRC.h"
#include "U_RMapaEntregas.h"

#include "carga_biblioteca.h"
#include "library_application.h"
#include "library_frame.h"

#include "core/error.h"
#include "quarnet_2_export.h"

#define QUARNET_EXPORT extern "C" QUARNET_2_EXPORT

class TF_Fretes_CTRC;

namespace {

// Only what cannot fail runs while the loader unmaps the library; the start-up runs at the first export.
__attribute__((destructor)) void DescarregaBiblioteca() { stopOnUnload(FinalizaUnidadesBDE); }

// The print exports reach the host's form through the host's variable that holds it.
TF_Fretes_CTRC*& formularioDoHost(TF_Fretes_CTRC** Form) {
    if (!Form)
        throw platform::Error(QStringLiteral("Formulário de fretes não informado."));
    return *Form;
}

}  // namespace

QUARNET_EXPORT void DBSync(void*, platform::db::Session* handle, void*) {
    startOnFirstCall(IniciaUnidadesBDE);
    DBSyncBiblioteca(handle);
}

QUARNET_EXPORT void Ex_F_RMapaEntregas(void*, bool Modal) {
    startOnFirstCall(IniciaUnidadesBDE);
    F_RMapaEntregas = new TF_RMapaEntregas;
    QObject::connect(F_RMapaEntregas, &QObject::destroyed, [] { F_RMapaEntregas = nullptr; });
    ExibeFormulario(F_RMapaEntregas, Modal);
}

QUARNET_EXPORT void ex_Impressao_Frete_CTRC_Lindamar(TF_Fretes_CTRC** Form) {
    startOnFirstCall(IniciaUnidadesBDE);
    ImprimeFreteCTRCLindamar(formularioDoHost(Form));
}

QUARNET_EXPORT void ex_impressao_frete_ctrc_corvessa(TF_Fretes_CTRC** Form) {
    startOnFirstCall(IniciaUnidadesBDE);
    ImprimeFreteCTRCCorvessa(formularioDoHost(Form));
}

QUARNET_EXPORT void LibExit() { LibExitBiblioteca(); }

// A seam of the stand-in host: this library's SOAP registries written to `path`; 0 when written.
QUARNET_EXPORT int SoapRegistryDump(const char* path) { return GravaRegistrosSoapBDE(path); }
