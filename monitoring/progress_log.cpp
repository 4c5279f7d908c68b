/*
 * Keeps the log lines in order and passes each to the listener, if set.
 */
#include "progress_log.h"

namespace monitoring {

void ProgressLog::exibirLog(const QString& texto, Cor cor) {
    linhas_.append({texto, cor});
    if (ouvinte_)
        ouvinte_(linhas_.constLast());
}

}  // namespace monitoring
