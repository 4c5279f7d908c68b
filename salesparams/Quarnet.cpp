// The entry points of libQuarnet.so, by the exact names the host binds.
#include "biblioteca_xe.h"
#include "inicio_biblioteca.h"
#include "quarnet_export.h"

namespace {

// Only what cannot fail runs while the loader unmaps the library; the start-up runs at the first export.
__attribute__((destructor)) void DescarregaBiblioteca() { encerraAoDescarregar(nullptr, encerraQuarnet); }

void inicia() { iniciaNaPrimeiraChamada(nullptr, iniciaQuarnet); }

}  // namespace

// The reserved arguments are not read.
extern "C" QUARNET_EXPORT void DBSyncXE(void*, void*, const char* Text) {
    inicia();
    DBSyncXEBiblioteca(Text);
}

extern "C" QUARNET_EXPORT void SetEmpresa(double Empresa) {
    inicia();
    SetEmpresaBiblioteca(Empresa);
}

extern "C" QUARNET_EXPORT void Ex_F_ParametrosVenda(void*, bool Modal) {
    inicia();
    Ex_F_ParametrosVendaBiblioteca(Modal);
}

extern "C" QUARNET_EXPORT void LibExit() { encerraQuarnet(); }
