// The entry points of libQuarnet_3.so, by the exact names the host binds.
#include "U_IntegracaoMonitoramentoViagens.h"
#include "U_IntegracaoPedidosRoteirizacao.h"

#include "carga_biblioteca.h"
#include "library_frame.h"
#include "quarnet_3_export.h"

#define QUARNET_EXPORT extern "C" QUARNET_3_EXPORT

namespace {

// Only what cannot fail runs while the loader unmaps the library; the start-up runs at the first export.
__attribute__((destructor)) void DescarregaBiblioteca() { stopOnUnload(FinalizaUnidadesBDE); }

}  // namespace

QUARNET_EXPORT void DBSync(void*, platform::db::Session* handle, void*) {
    startOnFirstCall(IniciaUnidadesBDE);
    registraIntegracaoMonitoramentoViagens();
    DBSyncBiblioteca(handle);
}

QUARNET_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void*, bool Modal) {
    startOnFirstCall(IniciaUnidadesBDE);
    F_IntegracaoPedidosRoteirizacao = new TF_IntegracaoPedidosRoteirizacao;
    ExibeFormulario(F_IntegracaoPedidosRoteirizacao, Modal);
}

// A seam of the stand-in host for the trip panel's outside caller (the host's billing screen):
// `linhas` is UTF-8 NAME=VALUE lines (EMPRESA, ROMANEIO, FORM).
QUARNET_EXPORT void HostMonitoramentoViagens(const char* linhas, bool Modal) {
    startOnFirstCall(IniciaUnidadesBDE);
    abrePainelViagem(lerChamadaPainelViagem(QByteArray(linhas ? linhas : "")), Modal);
}

QUARNET_EXPORT void LibExit() { LibExitBiblioteca(); }

// A seam of the stand-in host: this library's SOAP registries written to `path`; 0 when written.
QUARNET_EXPORT int SoapRegistryDump(const char* path) { return GravaRegistrosSoapBDE(path); }
