#pragma once
// JSON of the trip-monitoring calls: the first-match field read, the fold to 7-bit ASCII, the
// depth limit of answers, the blanking of credentials in texts that are kept or shown, what a log
// shows of an answer, and the text forms of body values.

#include <QByteArray>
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
// The search keeps its own stack: any depth is searched without recursion.
QString getCamposJsonString(const QString& json, const QString& chave);

// The deepest nesting of objects and arrays an answer may have: far above any answer of the
// platforms, low enough that no reading of an answer runs out of stack.
constexpr int kProfundidadeMaximaJson = 512;

// True when the JSON text (UTF-8) nests objects and arrays deeper than kProfundidadeMaximaJson
// before its first error; text that is no JSON gives false.
bool profundidadeExcedida(const QByteArray& json);
// The failure text of an answer refused for its depth, naming the limit.
QString mensagemProfundidadeExcedida();

// `texto` with the value of every member "uuid", "password", "token", "access_token",
// "refresh_token" or "id_token" (any depth, any case, the name compared as JSON reads it, escapes
// decoded) written as "", the rest of the text as it was. Text that is not JSON comes back unchanged.
QString semCredenciais(const QString& texto);

// `texto` with the user information of every address ("http://user:secret@host/" gives
// "http://host/", also with the slashes escaped as JSON writes them) taken out.
QString semUsuarioEndereco(const QString& texto);

// The most a log line shows of an answer, and the most a log row keeps of one (characters).
constexpr qsizetype kLimiteLinhaLog = 4000;
constexpr qsizetype kLimiteRegistroLog = 65536;

// What a log line shows of an answer: credentials and address user information taken out, cut
// to kLimiteLinhaLog characters with a note saying so.
QString respostaLinhaLog(const QString& resposta);
// What a log row keeps of a text: the same, cut to kLimiteRegistroLog characters.
QString respostaRegistroLog(const QString& resposta);

// A number field's text with its first "," replaced by "." (the bodies' "point" members).
QString textoPonto(const QString& texto);

// A text as a JSON string value (UTF-8).
Json jsonTexto(const QString& texto);

// The JSON text of a body, UTF-8 kept as it is.
QString textoJson(const Json& corpo);

}  // namespace monitoring
