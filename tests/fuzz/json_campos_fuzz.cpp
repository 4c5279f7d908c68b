// The trip-monitoring JSON readers on any answer text: the first-match field walk and the
// blanking of credentials.

#include "json_campos.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* chave : {"id", "status", "access_token", "mensagem"})
        (void)monitoring::getCamposJsonString(texto, QString::fromLatin1(chave));
    (void)monitoring::semCredenciais(texto);
    return 0;
}
