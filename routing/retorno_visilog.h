#pragma once
// The routes of the Visilog service's answer (a JSON array of routes with their orders): one loading
// list per route with a plate, what could be linked committed, refused orders stored as
// inconsistency rows at once.

#include "retorno_roteirizador.h"

#include <nlohmann/json_fwd.hpp>

class ImportadorVisilog : public ImportadorRotas {
public:
    ImportadorVisilog();

    // The new return id, 0 when inconsistencies were counted, -1 after an error (also for a text
    // that is no JSON array of routes).
    double processaRetorno(const QString& arquivoJSon, int codigo_empresa);

private:
    // The count of refused orders of route `numero` (from 1); 1 for a route without plate.
    int importaRota(const nlohmann::ordered_json& rota, int numero, qint64 idRetorno, int empresa);
};
