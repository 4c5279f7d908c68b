#include "library_frame.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_RotinasBanco.h"
#include "libera.h"
#include "library_application.h"

#include "core/clock.h"
#include "core/error.h"
#include "db/session.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QPointer>

#include <exception>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TF_Erro* F_Erro = nullptr;

namespace {

// Three hours: the largest difference between the server and the local clock a modal screen accepts.
constexpr qint64 kToleranciaRelogioMs = 3LL * 60 * 60 * 1000;

std::exception_ptr falhaDeInicio;
bool unidadesIniciadas = false;

template <class T>
T* compartilhado() {
    auto* objeto = new T;
    platform::ui::attachExceptionSink(objeto, &Application->exceptions());
    return objeto;
}

}  // namespace

void InicializaBiblioteca() {
    Application = new TApplication;
    F_PesquisaGlobal = compartilhado<TF_PesquisaGlobal>();
    F_PesquisaGlobal2 = compartilhado<TF_PesquisaGlobal2>();
    F_PesquisaGlobal5 = compartilhado<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report = compartilhado<TF_PesquisaGlobal5Report>();
    F_Erro = compartilhado<TF_Erro>();
    DataModule_Library = new TDataModule_Library;
}

void startOnFirstCall(void (*unidades)()) {
    if (falhaDeInicio)
        std::rethrow_exception(falhaDeInicio);
    if (unidadesIniciadas && Application)
        return;
    try {
        if (!QApplication::instance())
            throw platform::Error(QStringLiteral("A biblioteca foi chamada antes de o programa criar a aplicação."));
        if (!unidadesIniciadas) {
            unidades();
            unidadesIniciadas = true;
        }
        if (!Application)
            InicializaBiblioteca();
    } catch (...) {
        falhaDeInicio = std::current_exception();
        throw;
    }
}

void stopOnUnload(void (*finalizacao)()) {
    if (QCoreApplication::instance())
        LibExitBiblioteca();
    if (unidadesIniciadas)
        finalizacao();
    unidadesIniciadas = false;
}

void DBSyncBiblioteca(platform::db::Session* session) {
    Application->exceptions().install([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
    });
    platform::db::Database& db = DataModule_Library->Database1;
    db.Close();
    db.adopt(session);
    const QString parametros = LeParametrosSessao();
    db.release();
    db.Params = parametros.isEmpty() ? QStringList() : parametros.split(QStringLiteral("\r\n"));
    db.adopt(session);

    bool ok = false;
    const int idioma = db.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(ok ? idioma : 1);
}

void LibExitBiblioteca() {
    if (!Application)
        return;
    Application->closeForms();
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_PesquisaGlobal5Report);
    libera(F_Erro);
    libera(DataModule_Library);
    libera(Application);
}

void ExibeFormulario(QDialog* Form, bool Modal) {
    QDateTime servidor;
    try {
        servidor = DataServidor();
    } catch (...) {
        delete Form;
        throw;
    }
    const QDateTime local = platform::Clock::now();
    platform::ui::attachExceptionSink(Form, &Application->exceptions());

    if (!Modal) {
        Application->adopt(Form);
        platform::ui::dialogs().showModeless(*Form);
        return;
    }
    const qint64 diferenca = local.msecsTo(servidor);
    QPointer<QDialog> form(Form);
    if (diferenca > kToleranciaRelogioMs || -diferenca > kToleranciaRelogioMs) {
        platform::ui::dialogs().message(platform::ui::MessageKind::Warning,
                                        QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                        {platform::ui::Button::Ok});
    } else {
        platform::ui::dialogs().showModal(*Form);
    }
    delete form.data();
}
