#pragma once
// The server jobs a parameter row switches on: each is a row of DBA_JOBS created, moved or dropped
// by the host's packages while the row is saved, inside the save's transaction. A shared job
// serves every company whose switch is on; the greatest-exposure job belongs to one company.

#include "contexto_editor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace platform::db {
class Query;
class Session;
}  // namespace platform::db

struct JobParametro {
    enum class Texto { Fixo, DaEmpresa, Rotina, Exposicao };
    QString chave;      // the switch (1 on)
    QString hora;       // stored hour, a fraction of a day
    QString textoHora;  // its "HH:MM" display column
    QString numero;     // job number column ("" for the title reminder, always 200001)
    QChar tipo;         // letter of Q_ValidaJob ('\0' for the company's own job)
    Texto texto = Texto::Fixo;
    QString corpo;      // the fixed text, or the middle of a company's text
    QString semHora;    // refusal when the hour is missing ("" none)
    bool zeroFalta = false;  // an hour of 0 counts as missing too
    QString fimPergunta;
};

// Title reminder, order cancellation, punctuality, inactivity, default, greatest accumulation,
// greatest exposure.
const QList<JobParametro>& jobsParametros();
const JobParametro& jobParametro(const QString& chave);

inline constexpr qint64 kJobLembreteTitulo = 200001;

// The hour of an "HH:MM" text, mask blanks as zeros: HH/24 + MM/1440, 0 when it is not a time;
// nothing when the hour is above 23 or the minutes above 59.
std::optional<double> horaDoTexto(QString texto);
// "trunc(SYSDATE) + 1 +  " and the hour with 15 significant digits, "." as decimal mark.
QString intervaloJob(double hora);
// The first run: the server's day plus one, at the hour (to the second).
QDateTime proximaExecucaoJob(const QDateTime& agoraServidor, double hora);
// The PL/SQL text of the job for the company (`rotina` for the default-blocking job).
QString textoJob(const JobParametro& job, const QString& empresa, const QString& rotina = {});
// A routine name of one to three identifiers joined by ".".
bool rotinaValida(const QString& rotina);

// The steps of a save, in the handler's order: the null hours and the default routine (steps 2
// and 3), the title reminder (30), the order cancellation (31), then the shared jobs of punctuality,
// inactivity, default and greatest accumulation and the greatest exposure (33).
void iniciaJobs(EditorContext& ctx);
void jobLembreteTitulo(EditorContext& ctx);
void jobCompartilhado(EditorContext& ctx, const JobParametro& job);
void jobMaiorExposicao(EditorContext& ctx);

// Deleting a company's row: its greatest-exposure job goes, and each shared job it uses when no
// other company's switch is on.
void excluiJobsDaEmpresa(platform::db::Session& sessao, const QVariant& empresa);
