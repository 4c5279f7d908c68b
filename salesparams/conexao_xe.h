#pragma once
// The connection text DBSyncXE receives: lines "KEY=value", read into what the library's
// connection needs.

#include <QString>

struct DadosConexao {
    QString servidor;       // "SERVER NAME": the database
    QString usuario;        // "USER NAME"
    QString senha;          // "PASSWORD": lives only until the connection is open
    QString empresaPadrao;  // "DEFAULT COMPANY"

    // Overwrites the password's characters and empties it.
    void limpaSenha();
};

// UTF-8 text, lines ending in CR LF or LF; keys compared without regard to case, the value is
// everything after the first "=" (untrimmed); the first line of a key counts; a missing key gives
// an empty value; other lines are ignored. The intermediate copies of the text are overwritten.
DadosConexao leConexao(const char* texto);

// Overwrites a text's characters in place (when nothing else shares them) and empties it.
void apagaTexto(QString& texto);
