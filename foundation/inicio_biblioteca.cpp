/*
 * Starts the library once at its first exported call and undoes that at unload, using two static
 * variables to remember how the start-up went.
 */
#include "inicio_biblioteca.h"

#include "library_application.h"

#include "core/error.h"

#include <QApplication>

#include <exception>

namespace {

std::exception_ptr falhaDeInicio;
bool unidadesIniciadas = false;

}  // namespace

void iniciaNaPrimeiraChamada(void (*unidades)(), void (*inicio)()) {
    if (falhaDeInicio)
        std::rethrow_exception(falhaDeInicio);
    if (unidadesIniciadas && Application)
        return;
    try {
        if (!QApplication::instance())
            throw platform::Error(QStringLiteral("A biblioteca foi chamada antes de o programa criar a aplicação."));
        if (!unidadesIniciadas) {
            if (unidades)
                unidades();
            // Set before inicio runs, so a failure there still leaves the units marked for
            // finalisation.
            unidadesIniciadas = true;
        }
        if (!Application)
            inicio();
    } catch (...) {
        falhaDeInicio = std::current_exception();
        throw;
    }
}

void encerraAoDescarregar(void (*finalizacao)(), void (*encerramento)()) {
    // Without a host application object the library's shutdown is skipped; units already
    // initialised are still finalised.
    if (QCoreApplication::instance())
        encerramento();
    if (unidadesIniciadas && finalizacao)
        finalizacao();
    unidadesIniciadas = false;
}
