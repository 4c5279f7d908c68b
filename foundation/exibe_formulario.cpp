/*
 * Shows a form modeless or modal and settles who frees it: the library's application in the first
 * case, this routine in the others.
 */
#include "exibe_formulario.h"

#include "library_application.h"

#include "core/clock.h"
#include "ui/dialogs.h"

#include <QPointer>

namespace {

// Three hours (0.125 day): the largest difference between the server and the local clock a modal
// screen accepts.
constexpr qint64 kToleranciaRelogioMs = 3LL * 60 * 60 * 1000;

}  // namespace

void exibeFormularioNoRelogio(QDialog* Form, bool Modal, const std::function<QDateTime()>& dataServidor) {
    QDateTime servidor;
    try {
        servidor = dataServidor();
    } catch (...) {
        // This routine answers for the form on failure too, so it frees it before the exception
        // goes on.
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
    // The QPointer turns null if the form is destroyed while shown, so the delete below then does
    // nothing.
    QPointer<QDialog> form(Form);
    // The difference is signed, hence two tests; exactly three hours passes.
    if (diferenca > kToleranciaRelogioMs || -diferenca > kToleranciaRelogioMs) {
        platform::ui::dialogs().message(platform::ui::MessageKind::Warning,
                                        QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                        {platform::ui::Button::Ok});
    } else {
        platform::ui::dialogs().showModal(*Form);
    }
    delete form.data();
}
