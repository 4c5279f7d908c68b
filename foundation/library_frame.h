#pragma once
// The frame every BDE plug-in shares: start-up, the hand-over of the host's session, the routine
// that shows a screen, and shut-down.

#include <QDialog>

namespace platform::db {
class Session;
}

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_Erro;

// Library-wide objects, from start-up to LibExit.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
extern TF_Erro* F_Erro;

// Creates the application object and the six shared objects in their order.
void InicializaBiblioteca();
// Adopts the host's session, reads the library's session parameters and sets the language.
void DBSyncBiblioteca(platform::db::Session* session);
// Closes any screen still open, then frees the shared objects in their order.
void LibExitBiblioteca();
// Shows a screen export's form: modeless, or modal after the server-clock check; a modal form is
// freed when it closes or is refused.
void ExibeFormulario(QDialog* Form, bool Modal);
