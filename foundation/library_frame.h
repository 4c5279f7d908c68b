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
// The library's start-up, run by its exports rather than while the loader maps the library:
// `unidades` (the units' initialisation, in link order) once per load, then InicializaBiblioteca
// unless it already ran. A failure is kept and raised again by every later call, until unloaded.
void startOnFirstCall(void (*unidades)());
// What the loader's unmapping runs: LibExit's work while the host's application object still
// exists, then `finalizacao` (the units' finalisation) if the units were initialised. A host that
// exits without LibExit has destroyed its application already: the screens are left to the process's end.
void stopOnUnload(void (*finalizacao)());
// Adopts the host's session, reads the library's session parameters and sets the language.
void DBSyncBiblioteca(platform::db::Session* session);
// Closes any screen still open, then frees the shared objects in their order.
void LibExitBiblioteca();
// Shows a screen export's form: modeless, or modal after the server-clock check; a modal form is
// freed when it closes or is refused.
void ExibeFormulario(QDialog* Form, bool Modal);
