// The database's job queue as the notification and debt-accumulation packages handle it: a
// created job is a DBA_JOBS row of the caller's session and transaction (an existing number
// fails), a dropped one is deleted (a missing number fails). Nothing runs the jobs. The
// accumulation and exposure computations only record their arguments.

#include "host/routines/routine_support.h"

#include "db/db_error.h"

namespace host::routines {

namespace {

using platform::db::DatabaseError;
using platform::db::RoutineArgs;
using platform::db::Routine;
using platform::db::Session;

constexpr auto kExiste = "SELECT 1 FROM DBA_JOBS WHERE JOB = :JOB";
constexpr auto kCria = R"(INSERT INTO DBA_JOBS (JOB, NEXT_DATE, INTERVAL, WHAT)
VALUES (:JOB, :NEXT_DATE, :INTERVAL, :WHAT))";
constexpr auto kApaga = "DELETE FROM DBA_JOBS WHERE JOB = :JOB";

QVariant numeroJob(const QString& rotina, const QVariant& valor) {
    const auto job = numberArgument(valor);
    if (!job)
        throw DatabaseError(QStringLiteral("ORA-06550: %1: o número do job é nulo").arg(rotina));
    return numberValue(*job);
}

// (job, p_nextDate, p_interval, p_what)
QVariant criaJob(const QString& rotina, Session& session, const RoutineArgs& args) {
    requireArgumentCount(rotina, args, 4);
    const QVariant job = numeroJob(rotina, args.at(0));
    if (session.scalar(QString::fromLatin1(kExiste), {{QStringLiteral("JOB"), job}}).isValid())
        throw DatabaseError(QStringLiteral("ORA-00001: unique constraint (SYS.I_JOB_JOB) violated: job %1 já existe")
                                .arg(job.toString()));
    session.execute(QString::fromUtf8(kCria), {{QStringLiteral("JOB"), job},
                                               {QStringLiteral("NEXT_DATE"), args.at(1)},
                                               {QStringLiteral("INTERVAL"), args.at(2)},
                                               {QStringLiteral("WHAT"), args.at(3)}});
    return {};
}

// (job)
QVariant apagaJob(const QString& rotina, Session& session, const RoutineArgs& args) {
    requireArgumentCount(rotina, args, 1);
    const QVariant job = numeroJob(rotina, args.at(0));
    if (session.execute(QString::fromLatin1(kApaga), {{QStringLiteral("JOB"), job}}) == 0)
        throw DatabaseError(
            QStringLiteral("ORA-23421: job number %1 is not a job in the job queue").arg(job.toString()));
    return {};
}

Routine criacao(const QString& rotina) {
    return [rotina](Session& s, const RoutineArgs& a) { return criaJob(rotina, s, a); };
}
Routine remocao(const QString& rotina) {
    return [rotina](Session& s, const RoutineArgs& a) { return apagaJob(rotina, s, a); };
}

Routine comArgumentos(const QString& rotina, int quantos) {
    return [rotina, quantos](Session&, const RoutineArgs& a) {
        requireArgumentCount(rotina, a, quantos);
        return QVariant();
    };
}

}  // namespace

void registerJobRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO"), criacao(QStringLiteral("CRIAR_JOB_NOTIFICACAO")));
    registry.add(QStringLiteral("TARVO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO"), remocao(QStringLiteral("DROP_JOB_NOTIFICACAO")));
    registry.add(QStringLiteral("TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CRIAR_JOB_MAIOR_EXPOSICAO"),
                 criacao(QStringLiteral("CRIAR_JOB_MAIOR_EXPOSICAO")));
    registry.add(QStringLiteral("TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO"),
                 remocao(QStringLiteral("DROP_JOB_MAIOR_EXPOSICAO")));
    // (client, first date, last date) and (client, base date); client 0 is every client.
    registry.add(QStringLiteral("TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"),
                 comArgumentos(QStringLiteral("CALCULA_ACUMULO_CLIENTE"), 3));
    registry.add(QStringLiteral("TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO"),
                 comArgumentos(QStringLiteral("CALCULA_MAIOR_EXPOSICAO"), 2));
}

}  // namespace host::routines
