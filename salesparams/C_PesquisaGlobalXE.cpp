/*
 * Sets up the lookup dialog by handing its base the function that supplies the library's
 * connection; each public constructor passes its own name to the protected one.
 */
#include "C_PesquisaGlobalXE.h"

#include "U_Global_Library.h"

namespace {

// Raises when the library object is missing, since a reference cannot stand for "none".
platform::db::Session& conexaoDaBiblioteca() {
    if (!Global_Library)
        throw platform::Error(QStringLiteral("O módulo de dados da biblioteca não foi criado."));
    return Global_Library->DBXConnection();
}

}  // namespace

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget* parent)
    : TF_PesquisaGlobalXE(parent, QStringLiteral("F_PesquisaGlobalXE")) {}

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget* parent, const QString& nome)
    : TF_PesquisaGlobal5(parent, nome, conexaoDaBiblioteca) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(506, 360);
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent)
    : TF_PesquisaGlobalXE(parent, QStringLiteral("F_PesquisaGlobal7")) {}
