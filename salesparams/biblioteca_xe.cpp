/*
 * Starts and ends the library and carries out the host's calls in between. iniciaQuarnet must run
 * first: the connection, company and screen calls pass through exigeInicio, which throws when the
 * application object or Global_Library is missing. DBSyncXEBiblioteca opens the connection inside
 * Global_Library, and SetEmpresaBiblioteca then works on that same connection.
 */
#include "biblioteca_xe.h"

#include "C_PesquisaGlobalXE.h"
#include "RotinasXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "U_RotinasBancoXE.h"
#include "conexao_xe.h"
#include "libera.h"
#include "library_application.h"


TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;
TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;
TF_ParametrosVenda* F_ParametrosVenda = nullptr;

namespace {

void exigeInicio() {
    if (!Application || !Global_Library)
        throw platform::Error(QStringLiteral("A biblioteca Quarnet não foi iniciada."));
}

}  // namespace

void iniciaQuarnet() {
    Application = new TApplication;
    Global_Library = compartilhado<TGlobal_Library>();
    F_PesquisaGlobal7 = compartilhado<TF_PesquisaGlobal7>();
    F_PesquisaGlobalXE = compartilhado<TF_PesquisaGlobalXE>();
    FormatoBiblioteca.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void DBSyncXEBiblioteca(const char* Text) {
    exigeInicio();
    DadosConexao dados = leConexao(Text);
    Global_Library->abreConexao(dados);
}

void SetEmpresaBiblioteca(double Empresa) {
    exigeInicio();
    defineEmpresaXE(Global_Library->DBXConnection(), Empresa);
}

void Ex_F_ParametrosVendaBiblioteca(bool Modal) {
    exigeInicio();
    F_ParametrosVenda = new TF_ParametrosVenda;
    QObject::connect(F_ParametrosVenda, &QObject::destroyed, [] { F_ParametrosVenda = nullptr; });
    ExibeFormulario(F_ParametrosVenda, Modal);
}

void encerraQuarnet() {
    // Without a start there is nothing to free, so the call returns at once.
    if (!Application)
        return;
    // Screens close first, while Global_Library still exists for them.
    Application->closeForms();
    libera(F_PesquisaGlobalXE);
    libera(F_PesquisaGlobal7);
    libera(Global_Library);
    libera(Application);
}
