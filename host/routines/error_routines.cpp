// Error translation and the accounting inconsistencies of the online accounting.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// The usual LIKE is turned round: the text is matched against the pattern stored in each row.
// Several patterns may match, so ORDEM, then the id, decides which translation comes first.
constexpr auto kTraducao = R"(
    SELECT MENSAGEM
      FROM TARVO.TRADUCAO_ERRO
     WHERE :TEXTO LIKE PADRAO
     ORDER BY ORDEM, ID_TRADUCAO_ERRO)";

// Copies the company's pending inconsistencies in the order they were recorded. The pending rows
// stay where they are until kZeraInconsistencias deletes them.
constexpr auto kGravaInconsistencias = R"(
    INSERT INTO TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO
           (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
    SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
      FROM TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE
     WHERE CODIGO_EMPRESA = :EMPRESA
     ORDER BY ID_INCONSISTENCIA)";

constexpr auto kZeraInconsistencias = R"(
    DELETE FROM TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE
     WHERE CODIGO_EMPRESA = :EMPRESA)";

// The first translation whose pattern matches the text; the text itself when none does.
QVariant mensagemErro(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("MENSAGEM_ERRO"), args, 1);
    const auto texto = textArgument(args.at(0));
    // textArgument gives none for an empty text as well as for NULL, so both answer NULL without a
    // query.
    if (!texto)
        return {};
    const auto traducoes = session.run(QString::fromUtf8(kTraducao), {{QStringLiteral("TEXTO"), *texto}});
    // An error nobody has translated still reaches the user in its own words.
    if (traducoes.rows.isEmpty())
        return *texto;
    return traducoes.rows.first().value(0);
}

QVariant gravaInconsistencia(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("GRAVA_INCONSISTENCIA"), args, 0);
    // The routine takes no arguments: the company comes from the session, or is 1 when the session
    // has none set.
    session.execute(QString::fromUtf8(kGravaInconsistencias), {{QStringLiteral("EMPRESA"), currentCompany(session)}});
    return {};
}

QVariant zeraInconsistencia(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("ZERA_INCONSISTENCIA"), args, 0);
    // Uses the same company as GRAVA_INCONSISTENCIA, so both work on the same pending rows. With
    // nothing pending the DELETE simply touches no row.
    session.execute(QString::fromUtf8(kZeraInconsistencias), {{QStringLiteral("EMPRESA"), currentCompany(session)}});
    return {};
}

}  // namespace

void registerErrorRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO"), mensagemErro);
    registry.add(QStringLiteral("TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), gravaInconsistencia);
    registry.add(QStringLiteral("TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), zeraInconsistencia);
}

}  // namespace host::routines
