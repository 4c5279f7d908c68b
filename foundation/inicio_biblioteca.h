#pragma once
// The start-up and shut-down of a plug-in around its exports: the start-up runs at the first
// export, not while the loader maps the library.

// `unidades` (the units' initialisation, in link order) once per load, then `inicio` (the library's
// start-up) unless the application object exists. A failure is kept and raised again by every
// later call, until unloaded.
void iniciaNaPrimeiraChamada(void (*unidades)(), void (*inicio)());
// What the loader's unmapping runs: `encerramento` (LibExit's work) while the host's application
// object still exists, then `finalizacao` (the units' finalisation) if the units were initialised.
void encerraAoDescarregar(void (*finalizacao)(), void (*encerramento)());
