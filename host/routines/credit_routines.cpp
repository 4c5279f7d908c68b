// The credit-approval package: copying a company's credit-analysis rules to its branches only
// records its arguments here (company, approval levels in use, approval of inactive and of
// defaulting clients' unblocking).

#include "host/routines/routine_support.h"

namespace host::routines {

void registerCreditRoutines(platform::db::RoutineRegistry& registry) {
    const QString nome = QStringLiteral("COPIAR_REGRAS_ANALISE_CREDITO");
    registry.add(QStringLiteral("TARVO_VEN.PKG_ALCADA_LIMITE_CREDITO.") + nome,
                 [nome](platform::db::Session&, const platform::db::RoutineArgs& args) {
                     requireArgumentCount(nome, args, 4);
                     return QVariant();
                 });
}

}  // namespace host::routines
