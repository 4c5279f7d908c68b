#pragma once
// The Roadnet return file: one order a line, ";"-separated (plate; distance; position; date;
// order; route number), a loading list for each run of one route number, all or nothing.

#include "retorno_roteirizador.h"

class ImportadorRoadnet : public ImportadorRotas {
public:
    ImportadorRoadnet();

    // The new return id, 0 when inconsistencies stopped the import, -1 after an error.
    double processaRetorno(const QString& caminho, int codigo_empresa);
};
