#pragma once
// The frame of Quarnet: start-up, the library's own connection from the host's connection text,
// the session's company, the screen export and shut-down.

class TF_PesquisaGlobal7;
class TF_PesquisaGlobalXE;

// Library-wide objects, from start-up to LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;
extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;

// Creates the application object, Global_Library, F_PesquisaGlobal7 and F_PesquisaGlobalXE, in
// this order; sets the short date form "dd/mm/yyyy".
void iniciaQuarnet();
// Opens the library's connection from the host's text (see leConexao).
void DBSyncXEBiblioteca(const char* Text);
void SetEmpresaBiblioteca(double Empresa);
void Ex_F_ParametrosVendaBiblioteca(bool Modal);
// Closes any screen still open, then frees the three objects in reverse order.
void encerraQuarnet();
