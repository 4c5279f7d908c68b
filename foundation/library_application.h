#pragma once
// The library's own application object: it owns the library-wide objects and the screens left
// open, and holds the library's exception handler.

#include "ui/handler_guard.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TApplication {
public:
    TApplication();
    ~TApplication();

    platform::ui::ExceptionSink& exceptions() { return exceptions_; }

    // A screen shown without waiting: the application frees it when it closes, or at shut-down.
    void adopt(QWidget* form);
    // Closes and frees every adopted screen still open.
    void closeForms();

private:
    platform::ui::ExceptionSink exceptions_;
    QList<QPointer<QWidget>> forms_;
};

// The library's instance, from start-up to shut-down.
extern TApplication* Application;

// A library-wide object: its handlers' failures go to the application's handler.
template <class T>
T* compartilhado() {
    auto* objeto = new T;
    platform::ui::attachExceptionSink(objeto, &Application->exceptions());
    return objeto;
}
