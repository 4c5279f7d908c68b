/*
 * Builds the objects the library shares, connects them to the host's session and tears them down
 * again. Start-up creates the application object first and the rest around it; the session
 * hand-over then installs the failure handler, loads the parameters and picks the language, so it
 * needs start-up to have run. Shut-down goes through the same globals and leaves them null.
 */
#include "library_frame.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_RotinasBanco.h"
#include "exibe_formulario.h"
#include "inicio_biblioteca.h"
#include "libera.h"
#include "library_application.h"

#include "db/session.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TF_Erro* F_Erro = nullptr;

void InicializaBiblioteca() {
    // Application comes first because compartilhado takes the address of its exception sink for
    // each object it creates.
    Application = new TApplication;
    F_PesquisaGlobal = compartilhado<TF_PesquisaGlobal>();
    F_PesquisaGlobal2 = compartilhado<TF_PesquisaGlobal2>();
    F_PesquisaGlobal5 = compartilhado<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report = compartilhado<TF_PesquisaGlobal5Report>();
    F_Erro = compartilhado<TF_Erro>();
    DataModule_Library = new TDataModule_Library;
}

void startOnFirstCall(void (*unidades)()) { iniciaNaPrimeiraChamada(unidades, InicializaBiblioteca); }

void stopOnUnload(void (*finalizacao)()) { encerraAoDescarregar(finalizacao, LibExitBiblioteca); }

void DBSyncBiblioteca(platform::db::Session* session) {
    // F_Erro is looked up when a failure arrives, not now, so a failure after libera has cleared
    // it is dropped instead of reaching a freed object.
    Application->exceptions().install([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
    });
    platform::db::Database& db = DataModule_Library->Database1;
    db.Close();
    db.adopt(session);
    // The parameters are read while the session is adopted; the session is then released while
    // Params is replaced, and adopted again afterwards.
    const QString parametros = LeParametrosSessao();
    db.release();
    db.Params = parametros.isEmpty() ? QStringList() : parametros.split(QStringLiteral("\r\n"));
    db.adopt(session);

    bool ok = false;
    const int idioma = db.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    // A LANGUAGE that is absent or not a number selects language 1; " 2 " is trimmed and selects
    // 2.
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(ok ? idioma : 1);
}

void LibExitBiblioteca() {
    // A second call ends here, because the last libera below leaves Application null.
    if (!Application)
        return;
    // Screens go before the shared objects, and Application goes last because the exception sink
    // attached to the others lives inside it.
    Application->closeForms();
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_PesquisaGlobal5Report);
    libera(F_Erro);
    libera(DataModule_Library);
    libera(Application);
}

void ExibeFormulario(QDialog* Form, bool Modal) { exibeFormularioNoRelogio(Form, Modal, DataServidor); }
