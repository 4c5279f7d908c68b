/*
 * Keeps the DBA_JOBS rows in step with the switches, hours and job numbers of a parameter row
 * while it is saved. A table of job descriptions drives the helpers, which read the typed hour,
 * look at the other companies' rows, build the PL/SQL text and call the server packages; each save
 * step combines them under its own rules. iniciaJobs fills defaults that the later steps read, so
 * it has to run before them. The steps write hour and number into the row being posted, but change
 * other companies' rows directly by UPDATE. Refusals leave by exception, so each step finishes its
 * checks before it creates or drops a job.
 */
#include "jobs_parametros.h"

#include "U_RotinasBancoXE.h"
#include "gravacao_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/query.h"
#include "db/session.h"
#include "ui/dialogs.h"

#include <QRegularExpression>
#include <cmath>

using platform::db::Params;
using platform::db::Session;
using platform::ui::MessageKind;

namespace {

const QString kEmpresa = QStringLiteral("CODIGO_EMPRESA");

QString corpoDaEmpresa(const char* meio) { return QString::fromLatin1(meio); }

// "Rounded": 4 places, half away from zero.
double arredonda(double v) { return std::round(v * 10000.0) / 10000.0; }

bool ligado(EditorContext& ctx, const JobParametro& j) { return ctx.campo(j.chave).AsFloat() == 1; }

// Q_ValidaJob: the other companies whose switch of the job is on, with their hour (1 for the
// title reminder) and its text, by company.
QString sqlValidaJob() {
    // One statement serves every shared job: the loop grows three CASE bodies side by side, and
    // :TIPO picks the branch. For 'P' the filter becomes P.CANCELAR_AUT_PEDIDOS = 1 and the hour
    // P.HR_EXECUCAO_JOB_CANCEL_PEDIDO.
    QString horario, texto, chave;
    for (const JobParametro& j : jobsParametros()) {
        // A job without a letter is not shared, so it gets no branch and has no other companies to
        // look for.
        if (j.tipo.isNull())
            continue;
        const QString quando = QStringLiteral(" WHEN '%1' THEN ").arg(j.tipo);
        chave += quando + QStringLiteral("P.") + j.chave;
        // The title reminder's caller only asks whether a row came back, so a constant hour and a
        // NULL text are enough.
        if (j.numero.isEmpty()) {
            horario += quando + QStringLiteral("1");
            texto += quando + QStringLiteral("NULL");
        } else {
            horario += quando + QStringLiteral("P.") + j.hora;
            texto += quando + QStringLiteral("SUBSTR(TARVO.CONVERTE_NUMERO_EM_HORAS(P.%1), 1, 10)").arg(j.hora);
        }
    }
    // Callers read the result by position, 0 the hour and 1 its text, so the second alias fits all
    // types. The order by company fixes which row comes first, and jobCompartilhado compares the
    // hour with that one.
    return QStringLiteral("SELECT CASE :TIPO%1 END HORARIO_JOB,\n"
                          "       CASE :TIPO%2 END DESC_HR_EXECUCAO_CANCEL_PED\n"
                          "  FROM TARVO_VEN.PARAMETROS P\n"
                          " WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA\n"
                          "   AND CASE :TIPO%3 END = 1\n"
                          " ORDER BY P.CODIGO_EMPRESA")
        .arg(horario, texto, chave);
}

// The statement is built once, as the job table is constant; only the company and the letter
// change from call to call.
QList<QVariantList> validaJob(EditorContext& ctx, const JobParametro& j) {
    static const QString sql = sqlValidaJob();
    return ctx.sessao()
        .run(sql, {{QStringLiteral("CODIGO_EMPRESA"), ctx.campo(kEmpresa).Value()}, {QStringLiteral("TIPO"), QString(j.tipo)}})
        .rows;
}

bool jobExiste(Session& s, const QVariant& job) {
    return s.scalar(QStringLiteral("SELECT 1 FROM DBA_JOBS WHERE JOB = :JOB"), {{QStringLiteral("JOB"), job}}).isValid();
}

// NVL makes an empty DBA_JOBS give 1. While the title reminder exists as 200001, the result is at
// least 200002.
qint64 proximoNumero(Session& s) {
    return s.scalar(QStringLiteral("SELECT NVL(MAX(JOB), 0) + 1 FROM DBA_JOBS")).toLongLong();
}

// `pacote` is spliced in because a procedure name cannot be bound; the callers pass constants.
// First run and interval come from the same hour: 0.25 saved today gives tomorrow 06:00, and then
// 06:00 of the day after each run.
void criaJob(EditorContext& ctx, const QString& pacote, qint64 job, double hora, const QString& texto) {
    ctx.sessao().execute(
        QStringLiteral("BEGIN %1(:job, :p_nextDate, :p_interval, :p_what); END;").arg(pacote),
        {{QStringLiteral("job"), job},
         {QStringLiteral("p_nextDate"), proximaExecucaoJob(DataServidor(), hora)},
         {QStringLiteral("p_interval"), intervaloJob(hora)},
         {QStringLiteral("p_what"), texto}});
}

const QString kCriaNotificacao = QStringLiteral("TARVO.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO");

// Callers make sure beforehand that the job is in DBA_JOBS.
void apagaJob(Session& s, const QVariant& job) {
    s.execute(QStringLiteral("BEGIN TARVO.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:JOB); END;"), {{QStringLiteral("JOB"), job}});
}

// The hour typed in the display column, when the row shows it; a time out of range is refused.
void leHora(EditorContext& ctx, const JobParametro& j, bool exato) {
    if (!ctx.linha().HasField(j.textoHora))
        return;
    const std::optional<double> h = horaDoTexto(ctx.campo(j.textoHora).AsString());
    if (!h)
        recusa(ctx, {.mensagem = mensagens::HoraInvalida});
    // An hour that has not really changed is left alone, so the stored value is not replaced by a
    // slightly different fraction. Without `exato` both sides are rounded to 4 places: 08:20 is
    // 0.347222..., which equals a stored 0.3472. Neighbouring minutes still differ, being about
    // 0.0007 apart.
    platform::db::Field hora = ctx.campo(j.hora);
    if (hora.IsNull() || (exato ? *h != hora.AsFloat() : arredonda(*h) != arredonda(hora.AsFloat())))
        hora.setValue(*h);
}

// The routine is passed for every job, but textoJob uses it only for Texto::Rotina.
QString textoDaLinha(EditorContext& ctx, const JobParametro& j) {
    return textoJob(j, ctx.campo(kEmpresa).AsString(), ctx.campo(QStringLiteral("ROTINA_BLOQUEIO_INADIMPLENCIA")).AsString());
}

// The other companies whose switch is on take the job's hour and number.
void atualizaOutrasEmpresas(EditorContext& ctx, const JobParametro& j) {
    // Column names come from the job table and are spliced in; the values are bound. The company
    // being saved is left out because its own values travel in the row being posted.
    QString sets = QStringLiteral("%1 = :HORA").arg(j.hora);
    Params params{{QStringLiteral("HORA"), ctx.campo(j.hora).Value()}, {QStringLiteral("CODIGO_EMPRESA"), ctx.campo(kEmpresa).Value()}};
    // The title reminder has a fixed number and no column for it, so only its hour is spread.
    if (!j.numero.isEmpty()) {
        sets += QStringLiteral(", %1 = :NUMERO").arg(j.numero);
        params.set(QStringLiteral("NUMERO"), ctx.campo(j.numero).Value());
    }
    ctx.sessao().execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET %1 WHERE CODIGO_EMPRESA <> :CODIGO_EMPRESA AND %2 = 1")
                             .arg(sets, j.chave),
                         params);
}

}  // namespace

const QList<JobParametro>& jobsParametros() {
    using T = JobParametro::Texto;
    // Entries are filled by position and must follow the field order of JobParametro. Empty values
    // steer the steps: no number column marks the title reminder, a null letter the job of a
    // single company, and an empty `semHora` a job whose hour is not demanded.
    static const QList<JobParametro> jobs{
        {QStringLiteral("NOTIFICAR_TITULO_VENCENDO"), QStringLiteral("HORA_NOTIFICACAO_LEMBRETE_TIT"),
         QStringLiteral("DESC_HORA_NOTIF_LEMBRETE_TIT"), {}, QLatin1Char('N'), T::Fixo,
         QStringLiteral(" begin      TARVO.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;             "),
         mensagens::InformeHorarioNotificacao, true, {}},
        {QStringLiteral("CANCELAR_AUT_PEDIDOS"), QStringLiteral("HR_EXECUCAO_JOB_CANCEL_PEDIDO"),
         QStringLiteral("DESC_HR_EXECUCAO_CANCEL_PED"), QStringLiteral("NUMERO_JOB_CANCEL_PEDIDO"), QLatin1Char('P'), T::Fixo,
         QStringLiteral(" begin      TARVO_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES;     COMMIT;        end;             "),
         mensagens::InformeHorarioCancelamento, true, mensagens::FimPerguntaCancelamento},
        {QStringLiteral("ATIVA_POLITICA_PONTUALIDADE"), QStringLiteral("HR_EXECUCAO_JOB_PONTUALIDADE"),
         QStringLiteral("DESC_HR_EXECUCAO_PONTUALIDADE"), QStringLiteral("NUMERO_JOB_PONTUALIDADE"), QLatin1Char('T'),
         T::DaEmpresa, corpoDaEmpresa("    tarvo_fin.pkg_historico_pontual_cliente.gerar_pontualidade_cliente; "),
         mensagens::InformeHorarioPontualidade, false, mensagens::FimPerguntaJob},
        {QStringLiteral("PROCESSA_BLOQUEIO_INATIVIDADE"), QStringLiteral("HORA_BLOQUEIO_INATIVIDADE"),
         QStringLiteral("DESC_HR_EXECUCAO_INATIVIDADE"), QStringLiteral("NUMERO_JOB_INATIVIDADE"), QLatin1Char('I'),
         T::DaEmpresa, corpoDaEmpresa("    tarvo_fin.pkg_cliente.bloqueio_inatividade; "), {}, false, mensagens::FimPerguntaJob},
        {QStringLiteral("PROCESSA_BLOQUEIO_AUTOMATICO"), QStringLiteral("HORA_BLOQUEIO_INADIMPLENCIA"),
         QStringLiteral("DESC_HR_EXECUCAO_INADIMPLE"), QStringLiteral("NUMERO_JOB_INADIMPLENCIA"), QLatin1Char('D'),
         T::Rotina, {}, mensagens::InformeHorarioInadimplencia, false, mensagens::FimPerguntaJob},
        {QStringLiteral("PROCESSA_MAIOR_ACUMULO"), QStringLiteral("HR_EXECUCAO_MAIOR_ACUMULO"),
         QStringLiteral("DESC_HR_EXECUCAO_MAC"), QStringLiteral("NUMERO_JOB_MAIOR_ACUMULO"), QLatin1Char('M'), T::DaEmpresa,
         corpoDaEmpresa("    TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(0, SYSDATE-1, SYSDATE-1); "), {},
         false, mensagens::FimPerguntaJob},
        {QStringLiteral("PROCESSA_MAIOR_EXPOSICAO"), QStringLiteral("HR_EXECUCAO_MAIOR_EXPOSICAO"),
         QStringLiteral("DESC_HR_EXECUCAO_MEC"), QStringLiteral("NUMERO_JOB_MAIOR_EXPOSICAO"), QChar(), T::Exposicao,
         corpoDaEmpresa("    tarvo_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, SYSDATE-1); "),
         mensagens::InformeHorarioMaiorExposicao, false, {}},
    };
    return jobs;
}

// The key is compared with case. The reference stays valid, since the list is static.
const JobParametro& jobParametro(const QString& chave) {
    for (const JobParametro& j : jobsParametros())
        if (j.chave == chave)
            return j;
    throw platform::Error(QStringLiteral("Job desconhecido: %1").arg(chave));
}

std::optional<double> horaDoTexto(QString texto) {
    // With mask blanks as zeros, "1_:30" reads as 10:30 and gives 10/24 + 30/1440 = 0.4375. The
    // character between hours and minutes is skipped unchecked.
    texto.replace(QLatin1Char('_'), QLatin1Char('0'));
    bool okHoras = false, okMinutos = false;
    const int horas = texto.mid(0, 2).toInt(&okHoras);
    const int minutos = texto.mid(3, 2).toInt(&okMinutos);
    // An empty text ends here as midnight, so callers that demand an hour must test for 0
    // themselves.
    if (!okHoras || !okMinutos)
        return 0.0;
    // 23:59 is the last hour accepted; 24:00 gives nothing and leHora refuses it.
    if (horas > 23 || minutos > 59)
        return std::nullopt;
    return minutos / 24.0 / 60.0 + horas / 24.0;
}

QString intervaloJob(double hora) {
    // The server evaluates this text as SQL, so the mark must not follow the user's locale;
    // QString::number uses "." regardless. 08:20 becomes 0.347222222222222. The 'g' format turns
    // to exponents only below 0.0001, and one minute is already about 0.0007.
    return QStringLiteral("trunc(SYSDATE) + 1 +  ") + QString::number(hora, 'g', 15);
}

QDateTime proximaExecucaoJob(const QDateTime& agoraServidor, double hora) {
    // Rounding to whole seconds absorbs the binary error of the fraction: 0.347222... times 86400
    // gives 30000 seconds, which is 08:20:00.
    return QDateTime(agoraServidor.date().addDays(1), QTime(0, 0)).addSecs(std::llround(hora * 86400.0));
}

QString textoJob(const JobParametro& job, const QString& empresa, const QString& rotina) {
    switch (job.texto) {
    case JobParametro::Texto::Fixo:
        return job.corpo;
    case JobParametro::Texto::DaEmpresa:
    // The company is written into the text, so a shared job runs with the code of the company
    // whose save created it. The routine column holds a bare name, hence the semicolon added here;
    // the fixed bodies bring their own.
    case JobParametro::Texto::Rotina: {
        const QString meio = job.texto == JobParametro::Texto::Rotina ? rotina + QLatin1Char(';') : job.corpo;
        return QStringLiteral(" begin      tarvo.pkg_tarvo.Set_Empresa(") + empresa + QStringLiteral(" ) ;  ") + meio +
               QStringLiteral("    COMMIT;       ") + QStringLiteral(" end;             ");
    }
    case JobParametro::Texto::Exposicao:
        return QStringLiteral(" begin         tarvo.set_nls_parameters;     tarvo.pkg_tarvo.Set_Empresa(") + empresa +
               QStringLiteral(") ;  ") + job.corpo + QStringLiteral("    COMMIT; ") + QStringLiteral(" end;      ");
    }
    return {};
}

bool rotinaValida(const QString& rotina) {
    // The name becomes part of a PL/SQL block, so its form is checked before textoJob uses it.
    // OWNER.PACKAGE.ROUTINE passes; an empty text, a fourth part or a parameter list does not.
    static const QRegularExpression nome(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*(\\.[A-Za-z][A-Za-z0-9_$#]*){0,2}$"));
    return nome.match(rotina).hasMatch();
}

void iniciaJobs(EditorContext& ctx) {
    // Neither of these two jobs refuses a missing hour, so a null one becomes 0, midnight, even
    // when the switch is off.
    for (const QString& c : {QStringLiteral("HR_EXECUCAO_MAIOR_ACUMULO"), QStringLiteral("HORA_BLOQUEIO_INATIVIDADE")})
        if (ctx.campo(c).IsNull())
            ctx.campo(c).setValue(0);
    // The default is set only while the switch is on, and a routine already entered is kept. Left
    // empty, it would be refused later by rotinaValida.
    platform::db::Field rotina = ctx.campo(QStringLiteral("ROTINA_BLOQUEIO_INADIMPLENCIA"));
    if (ctx.campo(QStringLiteral("PROCESSA_BLOQUEIO_AUTOMATICO")).AsFloat() == 1 && rotina.IsNull())
        rotina.setValue(QStringLiteral("TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"));
}

void jobLembreteTitulo(EditorContext& ctx) {
    // All companies share one job under a fixed number, so the outcome depends on three facts:
    // whether it exists, whether this row's switch is on, and whether the hour changed.
    const JobParametro& j = jobParametro(QStringLiteral("NOTIFICAR_TITULO_VENCENDO"));
    const bool on = ligado(ctx, j);
    if (on) {
        leHora(ctx, j, true);
        const platform::db::Field autoTexto = ctx.campo(QStringLiteral("ID_AUTO_TEXTO"));
        if (autoTexto.IsNull() || autoTexto.AsFloat() == 0)
            recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::InformeAutoTexto});
        // Midnight is refused as well as null, because leHora turns an empty text into 0.
        const platform::db::Field hora = ctx.campo(j.hora);
        if (hora.IsNull() || hora.AsFloat() == 0)
            recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = j.semHora});
    }
    Session& s = ctx.sessao();
    bool existe = jobExiste(s, kJobLembreteTitulo);
    const platform::db::Field hora = ctx.campo(j.hora);
    // An inserted row has no former hour, so it counts as changed and an existing job is made
    // again at its hour.
    const bool mudou = ctx.inserindo() || hora.OldValue() != hora.Value();
    if (existe && on && mudou) {
        // Every notifying company runs at the new hour.
        apagaJob(s, kJobLembreteTitulo);
        existe = false;
        atualizaOutrasEmpresas(ctx, j);
    }
    // This covers both the first creation and the remake after the drop above. With the switch
    // off, the job goes only when no other company still has it on; with the switch on and the
    // hour unchanged, it is left as it is.
    if (!existe && on)
        criaJob(ctx, kCriaNotificacao, kJobLembreteTitulo, hora.AsFloat(), textoDaLinha(ctx, j));
    else if (existe && !on && validaJob(ctx, j).isEmpty())
        apagaJob(s, kJobLembreteTitulo);
}

// Serves the jobs that have both a letter and a number column. It validates the row, asks about a
// differing hour, and only then drops, joins or creates the job and stores its number in the row.
void jobCompartilhado(EditorContext& ctx, const JobParametro& j) {
    Session& s = ctx.sessao();
    const bool on = ligado(ctx, j);
    platform::db::Field hora = ctx.campo(j.hora);
    platform::db::Field numero = ctx.campo(j.numero);
    if (on) {
        leHora(ctx, j, false);
        // An hour of 0 is refused only where `zeroFalta` is set: order cancellation rejects 00:00,
        // while punctuality accepts it as midnight.
        if (!j.semHora.isEmpty() && (hora.IsNull() || (j.zeroFalta && hora.AsFloat() == 0)))
            recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = j.semHora});
        if (j.texto == JobParametro::Texto::Rotina &&
            !rotinaValida(ctx.campo(QStringLiteral("ROTINA_BLOQUEIO_INADIMPLENCIA")).AsString()))
            recusa(ctx, {.mensagem = mensagens::RotinaInadimplenciaInvalida,
                         .aba = QStringLiteral("TabSheet9"),
                         .controle = QStringLiteral("edtRotinaInadimplencia")});
    }
    const QVariant antiga = hora.OldValue();
    // An insert and a null former hour both count as 0, so going from null to midnight is not a
    // move.
    const double horaAntiga = !ctx.inserindo() && antiga.isValid() && !antiga.isNull() ? antiga.toDouble() : 0;
    const QList<QVariantList> outras = validaJob(ctx, j);
    bool respondeuSim = false;
    // One job can have only one hour, so a difference from the other companies needs consent.
    // Answering no aborts the post before this step has touched any job; answering yes moves the
    // job for all of them.
    if (on && !outras.isEmpty() && hora.AsFloat() != outras.first().value(0).toDouble()) {
        const QString pergunta = mensagens::JobEmOutroHorario + outras.first().value(1).toString() + j.fimPergunta;
        if (!platform::ui::dialogs().confirm(pergunta))
            throw platform::Abort();
        respondeuSim = true;
    }
    if (!on) {
        // The job is dropped only when no other company uses it, but this row gives up its number
        // in either case.
        const QVariant n = numero.Value();
        if (!numero.IsNull() && numero.AsFloat() != 0 && outras.isEmpty() && jobExiste(s, n))
            apagaJob(s, n);
        numero.setValue(QVariant());
        return;
    }
    // The search has no company filter, so a company that has just switched the job on finds the
    // one made by another and joins it.
    const QVariant job = s.scalar(QStringLiteral("SELECT J.JOB FROM DBA_JOBS J, TARVO_VEN.PARAMETROS P WHERE J.JOB = P.%1 "
                                                 "ORDER BY J.JOB")
                                      .arg(j.numero));
    bool existe = job.isValid() && !job.isNull();
    // The hour moves: the one job is made again at the new hour for every company.
    const bool move = respondeuSim ||
                      (outras.isEmpty() && !ctx.inserindo() && arredonda(horaAntiga) != arredonda(hora.AsFloat()));
    // While other companies use the job, only the confirmed answer moves it. A company alone with
    // it moves it without a question once its hour differs at 4 places.
    if (existe && move) {
        apagaJob(s, job);
        existe = false;
    }
    // A job that need not move is joined: the row takes its number and nothing changes on the
    // server.
    if (existe) {
        numero.setValue(job);
        return;
    }
    // Read after the drop, so the new number may differ from the old one. That is why the other
    // companies' rows receive the number along with the hour.
    const qint64 proximo = proximoNumero(s);
    criaJob(ctx, kCriaNotificacao, proximo, hora.AsFloat(), textoDaLinha(ctx, j));
    numero.setValue(proximo);
    if (!outras.isEmpty())
        atualizaOutrasEmpresas(ctx, j);
}

void jobMaiorExposicao(EditorContext& ctx) {
    const JobParametro& j = jobParametro(QStringLiteral("PROCESSA_MAIOR_EXPOSICAO"));
    Session& s = ctx.sessao();
    platform::db::Field numero = ctx.campo(j.numero);
    platform::db::Field hora = ctx.campo(j.hora);
    if (!ligado(ctx, j)) {
        // Without a positive number there is no job to drop, and the row stays as it is.
        if (numero.IsNull() || numero.AsFloat() <= 0)
            return;
        const QVariant job = s.scalar(
            QStringLiteral("SELECT J.JOB FROM DBA_JOBS J, TARVO_VEN.PARAMETROS P "
                           "WHERE J.JOB = P.NUMERO_JOB_MAIOR_EXPOSICAO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            {{QStringLiteral("CODIGO_EMPRESA"), ctx.campo(kEmpresa).Value()}});
        // Number and hour are cleared only when the job was found through the company's stored
        // row; otherwise both keep their values.
        if (job.isValid() && !job.isNull()) {
            apagaJob(s, job);
            numero.setValue(QVariant());
            hora.setValue(QVariant());
        }
        return;
    }
    leHora(ctx, j, false);
    // Only null is refused here; an hour of 0 is taken as midnight.
    if (hora.IsNull())
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = j.semHora});
    // CriaJobMaiorExposicao: dropped and made again on every save, keeping its number.
    const bool temNumero = !numero.IsNull() && numero.AsFloat() != 0;
    if (temNumero && jobExiste(s, numero.Value()))
        s.execute(QStringLiteral("BEGIN TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.DROP_JOB_MAIOR_EXPOSICAO(:JOB); END;"),
                  {{QStringLiteral("JOB"), numero.Value()}});
    // A row that already has a number reuses it, even when that job is no longer in DBA_JOBS.
    const qint64 job = temNumero ? qint64(numero.AsFloat()) : proximoNumero(s);
    criaJob(ctx, QStringLiteral("TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CRIAR_JOB_MAIOR_EXPOSICAO"), job, hora.AsFloat(),
            textoDaLinha(ctx, j));
    numero.setValue(job);
    // The column is filled only when the row has it, by the same calculation criaJob uses for the
    // first run.
    if (ctx.linha().HasField(QStringLiteral("DESC_PROXIMA_EXEC_MEC")))
        ctx.campo(QStringLiteral("DESC_PROXIMA_EXEC_MEC"))
            .setValue(proximaExecucaoJob(DataServidor(), hora.AsFloat()));
}

void excluiJobsDaEmpresa(Session& sessao, const QVariant& empresa) {
    const Params daEmpresa{{QStringLiteral("CODIGO_EMPRESA"), empresa}};
    // The values are read from the table and not from an editor row, so this has to run while the
    // company's row still exists. Afterwards the switches would read as 0 and no job would be
    // dropped.
    const auto valor = [&](const QString& coluna) {
        return sessao.scalar(QStringLiteral("SELECT %1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA").arg(coluna),
                             daEmpresa);
    };
    const auto outraEmpresaUsa = [&](const JobParametro& j) {
        return sessao
            .scalar(QStringLiteral("SELECT 1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA <> :CODIGO_EMPRESA AND %1 = 1")
                        .arg(j.chave),
                    daEmpresa)
            .isValid();
    };
    for (const JobParametro& j : jobsParametros()) {
        if (valor(j.chave).toDouble() != 1)
            continue;
        // The title reminder has no number column to read, so its fixed number stands in.
        const QVariant job = j.numero.isEmpty() ? QVariant(kJobLembreteTitulo) : valor(j.numero);
        if (!job.isValid() || job.isNull() || !jobExiste(sessao, job))
            continue;
        // A job without a letter is the company's own and goes without asking about the others.
        if (j.tipo.isNull() || !outraEmpresaUsa(j))
            apagaJob(sessao, job);
    }
}
