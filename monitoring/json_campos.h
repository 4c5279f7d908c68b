#pragma once
// JSON of the trip-monitoring calls: the first-match field read, the fold to 7-bit ASCII, the
// blanking of credentials in texts that are kept or shown, and the text forms of body values.

#include <QString>

#include <nlohmann/json.hpp>

namespace monitoring {

using Json = nlohmann::ordered_json;

// Every character outside 7-bit ASCII replaced by one ASCII character: a letter loses its accent
// ("Ç" gives "C"), anything else gives "?".
QString dobraAscii(const QString& texto);

// The text of the first member named `chave` (trimmed name, any case) of the JSON object in
// `json`, searched depth-first in member order: an object member is searched, an array member by
// its first element (an empty array or a first element that is no object ends the whole search
// with ""). A match ends its own level; an empty value lets the enclosing levels go on. Booleans
// give "true"/"false", numbers their JSON text; "" for anything that is not a JSON object.
QString getCamposJsonString(const QString& json, const QString& chave);

// `texto` with the value of every member "uuid", "password", "token", "access_token",
// "refresh_token" or "id_token" (any depth, any case) written as "", the rest of the text as it
// was. Text that is not JSON comes back unchanged.
QString semCredenciais(const QString& texto);

// A number field's text with its first "," replaced by "." (the bodies' "point" members).
QString textoPonto(const QString& texto);

// A text as a JSON string value (UTF-8).
Json jsonTexto(const QString& texto);

// The JSON text of a body, UTF-8 kept as it is.
QString textoJson(const Json& corpo);

}  // namespace monitoring
