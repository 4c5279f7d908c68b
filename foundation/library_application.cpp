/*
 * Keeps track of modeless screens through guarded pointers, so a form that has already freed
 * itself on closing is skipped when the rest are shut down.
 */
#include "library_application.h"

TApplication* Application = nullptr;

TApplication::TApplication() = default;

TApplication::~TApplication() { closeForms(); }

void TApplication::adopt(QWidget* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    platform::ui::attachExceptionSink(form, &exceptions_);
    forms_.append(form);
}

void TApplication::closeForms() {
    // The list is emptied before the walk, so closing a form cannot change the list being read.
    const auto forms = std::exchange(forms_, {});
    for (const QPointer<QWidget>& form : forms) {
        if (!form)
            continue;
        // With delete-on-close off, the form is freed right below and not by a deferred deletion.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->close();
        delete form.data();
    }
}
