#pragma once
// The show routine of every screen export, on the server clock the library gives it.

#include <QDateTime>
#include <QDialog>
#include <functional>

// Modeless: shown, and adopted by the library's application. Modal: refused with the clock
// warning when the server and the local clock differ by more than 0.125 day, else shown; in both
// modal cases the form is freed afterwards.
void exibeFormularioNoRelogio(QDialog* Form, bool Modal, const std::function<QDateTime()>& dataServidor);
