// The server jobs of a parameter row's save: created, shared, moved and dropped in the save's
// transaction through the list's row, with no screen.
#include "quarnet_fixture.h"
#include "platform/text/printers.h"

#include "../support/parametros.h"
#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "jobs_parametros.h"
#include "mensagens_editor.h"

#include "core/clock.h"
#include "core/error.h"
#include "db/db_error.h"
#include "db/session.h"

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

const QString kCancelamento =
    u" begin      TARVO_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES;     COMMIT;        end;             "_s;

struct JobsParametros : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> lista;

    void SetUp() override {
        host::users::defineEmpresas(*host, u"ana"_s, {1, 2, 3, 5});
        conectaAna();
        platform::Clock::fix(QDateTime(QDate(2024, 3, 10), QTime(14, 0)));
        host->execute(u"DELETE FROM DBA_JOBS"_s);
        host->execute(u"INSERT INTO DBA_JOBS (JOB, WHAT) VALUES (57, 'outro')"_s);
        for (int empresa : {1, 2, 3, 5})
            testsupport::gravaParametros(*host, empresa);
        lista = std::make_unique<TF_ParametrosVenda>();
        lista->btnLocalizaClick();
    }

    Query& linha(int empresa) {
        Query& q = lista->MainTable;
        EXPECT_TRUE(q.Locate(u"CODIGO_EMPRESA"_s, empresa));
        q.Edit();
        return q;
    }

    // The save as "Grava" makes it: one transaction; "" or the error's message (a refusal's box).
    QString grava() {
        dialogos.clearShown();
        Query& q = lista->MainTable;
        platform::db::Session& s = *q.session();
        s.begin();
        try {
            q.Post();
            q.ApplyUpdates();
            s.commit();
        } catch (const platform::Abort&) {
            s.rollback();
            q.CancelUpdates();
            return dialogos.logLines().join(u'\n');
        } catch (const std::exception& e) {
            s.rollback();
            q.CancelUpdates();
            return QString::fromUtf8(e.what());
        }
        q.CommitUpdates();
        return dialogos.logLines().join(u'\n');
    }

    QVariant coluna(int empresa, const QString& c) {
        return host->scalar(u"SELECT %1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = %2"_s.arg(c).arg(empresa));
    }
    QStringList jobs() {
        QStringList linhas;
        for (const QVariantList& r : host->run(u"SELECT JOB, TO_CHAR(NEXT_DATE, 'DD/MM/YYYY HH24:MI:SS'), INTERVAL, WHAT "
                                               "FROM DBA_JOBS ORDER BY JOB"_s)
                                         .rows)
            linhas << (r.value(0).toString() + u" | "_s + r.value(1).toString() + u" | "_s + r.value(2).toString() +
                       u" | "_s + r.value(3).toString());
        return linhas;
    }
    // Company `empresa` switches the order cancellation on (or off) at `hora`.
    void cancelamento(int empresa, bool ligado, const QString& hora = {}) {
        Query& q = linha(empresa);
        q.FieldByName(u"CANCELAR_AUT_PEDIDOS"_s).setValue(ligado ? 1 : 0);
        if (!hora.isEmpty())
            q.FieldByName(u"DESC_HR_EXECUCAO_CANCEL_PED"_s).setValue(hora);
    }
};

TEST_F(JobsParametros, IntervalAndFirstRunOfAnHour) {
    EXPECT_EQ(intervaloJob(*horaDoTexto(u"06:30"_s)), u"trunc(SYSDATE) + 1 +  0.270833333333333"_s);
    EXPECT_EQ(intervaloJob(*horaDoTexto(u"06:00"_s)), u"trunc(SYSDATE) + 1 +  0.25"_s);
    EXPECT_EQ(intervaloJob(*horaDoTexto(u"__:__"_s)), u"trunc(SYSDATE) + 1 +  0"_s);
    EXPECT_DOUBLE_EQ(*horaDoTexto(u"17:30"_s), 17 / 24.0 + 30 / 1440.0);
    EXPECT_FALSE(horaDoTexto(u"24:00"_s));
    EXPECT_FALSE(horaDoTexto(u"23:60"_s));
    EXPECT_EQ(proximaExecucaoJob(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)), *horaDoTexto(u"06:30"_s)),
              QDateTime(QDate(2024, 3, 11), QTime(6, 30)));
    for (const char* valida : {"TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA", "BLOQUEIO", "A$.B#_1", "X.Y.Z"})
        EXPECT_TRUE(rotinaValida(QString::fromLatin1(valida))) << valida;
    for (const char* invalida : {"", "X; EXECUTE IMMEDIATE 'DROP TABLE T'", "A.B.C.D", "1ROTINA", "A..B", "A.B;", "A B"})
        EXPECT_FALSE(rotinaValida(QString::fromLatin1(invalida))) << invalida;
}

TEST_F(JobsParametros, OrderCancellationIsOneJobSharedByTheCompaniesThatSwitchItOn) {
    cancelamento(1, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s,
                                   u"58 | 11/03/2024 06:30:00 | trunc(SYSDATE) + 1 +  0.270833333333333 | "_s + kCancelamento}));
    EXPECT_EQ(coluna(1, u"NUMERO_JOB_CANCEL_PEDIDO"_s).toInt(), 58);

    // Another hour asks; "No" changes nothing anywhere.
    cancelamento(2, true, u"07:00"_s);
    dialogos.enqueue(u"No"_s);
    EXPECT_EQ(grava(), u"CONFIRMATION\tAtenção! Já existe um outro JOB cadastrado no horário: 06:30  , desejá realmente "
                       "alterar o horário do JOB?"_s);
    EXPECT_EQ(jobs().size(), 2);
    EXPECT_EQ(coluna(2, u"CANCELAR_AUT_PEDIDOS"_s).toInt(), 0);
    EXPECT_EQ(coluna(1, u"NUMERO_JOB_CANCEL_PEDIDO"_s).toInt(), 58);

    // The same hour takes the job's number without a question.
    cancelamento(2, true, u"06:30"_s);
    EXPECT_EQ(grava(), QString());
    EXPECT_EQ(coluna(2, u"NUMERO_JOB_CANCEL_PEDIDO"_s).toInt(), 58);
    EXPECT_EQ(jobs().size(), 2);

    // Off in one of two: the job stays; in the last: it is gone.
    cancelamento(1, false);
    EXPECT_EQ(grava(), QString());
    EXPECT_EQ(jobs().size(), 2);
    EXPECT_TRUE(coluna(1, u"NUMERO_JOB_CANCEL_PEDIDO"_s).isNull());
    cancelamento(2, false);
    EXPECT_EQ(grava(), QString());
    EXPECT_EQ(jobs(), QStringList{u"57 |  |  | outro"_s});
    EXPECT_TRUE(coluna(2, u"NUMERO_JOB_CANCEL_PEDIDO"_s).isNull());
}

TEST_F(JobsParametros, ANewHourAnsweredYesMovesTheOneJobForEveryCompany) {
    Query& q = linha(1);
    q.FieldByName(u"NOTIFICAR_TITULO_VENCENDO"_s).setValue(1);
    q.FieldByName(u"DESC_HORA_NOTIF_LEMBRETE_TIT"_s).setValue(u"08:00"_s);
    EXPECT_EQ(grava(), u"WARNING\t"_s + mensagens::InformeAutoTexto);
    EXPECT_EQ(jobs().size(), 1);

    linha(1);
    q.FieldByName(u"NOTIFICAR_TITULO_VENCENDO"_s).setValue(1);
    q.FieldByName(u"DESC_HORA_NOTIF_LEMBRETE_TIT"_s).setValue(u"08:00"_s);
    q.FieldByName(u"ID_AUTO_TEXTO"_s).setValue(3);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(jobs().last(), u"200001 | 11/03/2024 08:00:00 | trunc(SYSDATE) + 1 +  0.333333333333333 |  begin      "
                             "TARVO.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;             "_s);

    cancelamento(1, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    cancelamento(2, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    cancelamento(1, true, u"07:00"_s);
    dialogos.enqueue(u"Yes"_s);
    EXPECT_EQ(grava(), u"CONFIRMATION\tAtenção! Já existe um outro JOB cadastrado no horário: 06:30  , desejá realmente "
                       "alterar o horário do JOB?"_s);
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s, jobs().at(1),
                                   u"200002 | 11/03/2024 07:00:00 | trunc(SYSDATE) + 1 +  0.291666666666667 | "_s + kCancelamento}));
    for (int empresa : {1, 2}) {
        EXPECT_EQ(coluna(empresa, u"NUMERO_JOB_CANCEL_PEDIDO"_s).toInt(), 200002) << empresa;
        EXPECT_DOUBLE_EQ(coluna(empresa, u"HR_EXECUCAO_JOB_CANCEL_PEDIDO"_s).toDouble(), 7 / 24.0) << empresa;
    }
}

TEST_F(JobsParametros, AFailedRowUpdateLeavesTheJobsAndTheOtherCompaniesAsTheyWere) {
    cancelamento(2, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    lista->MainTable.StatementLog = [](const QString& sql, const platform::db::Params&) {
        if (sql.startsWith(u"UPDATE"_s))
            throw platform::db::DatabaseError(u"ORA-20001: gatilho recusou a alteração"_s);
    };
    cancelamento(1, true, u"07:00"_s);
    dialogos.enqueue(u"Yes"_s);
    EXPECT_EQ(grava(), u"ORA-20001: gatilho recusou a alteração"_s);
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s,
                                   u"58 | 11/03/2024 06:30:00 | trunc(SYSDATE) + 1 +  0.270833333333333 | "_s + kCancelamento}));
    EXPECT_EQ(coluna(2, u"NUMERO_JOB_CANCEL_PEDIDO"_s).toInt(), 58);
    EXPECT_DOUBLE_EQ(coluna(2, u"HR_EXECUCAO_JOB_CANCEL_PEDIDO"_s).toDouble(), 6.5 / 24);
    EXPECT_EQ(coluna(1, u"CANCELAR_AUT_PEDIDOS"_s).toInt(), 0);
}

TEST_F(JobsParametros, GreatestExposureIsTheCompanysOwnJobMadeAgainOnEverySave) {
    Query& q = linha(5);
    q.FieldByName(u"PROCESSA_MAIOR_EXPOSICAO"_s).setValue(1);
    q.FieldByName(u"DESC_HR_EXECUCAO_MEC"_s).setValue(u"06:00"_s);
    ASSERT_EQ(grava(), QString());
    const QString exposicao = u"58 | 11/03/2024 06:00:00 | trunc(SYSDATE) + 1 +  0.25 |  begin         tarvo.set_nls_parameters;"
                              "     tarvo.pkg_tarvo.Set_Empresa(5) ;      tarvo_fin.pkg_cliente_acumulo_debito.calcula_maior_"
                              "exposicao(0, SYSDATE-1);     COMMIT;  end;      "_s;
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s, exposicao}));
    EXPECT_EQ(q.FieldByName(u"DESC_PROXIMA_EXEC_MEC"_s).AsDateTime(), QDateTime(QDate(2024, 3, 11), QTime(6, 0)));

    linha(5);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s, exposicao}));
    EXPECT_EQ(coluna(5, u"NUMERO_JOB_MAIOR_EXPOSICAO"_s).toInt(), 58);

    linha(5).FieldByName(u"PROCESSA_MAIOR_EXPOSICAO"_s).setValue(0);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_TRUE(coluna(5, u"NUMERO_JOB_MAIOR_EXPOSICAO"_s).isNull());
    EXPECT_TRUE(coluna(5, u"HR_EXECUCAO_MAIOR_EXPOSICAO"_s).isNull());
}

TEST_F(JobsParametros, DeletingARowDropsItsOwnJobAndTheSharedOnesNoOtherCompanyUses) {
    linha(5).FieldByName(u"PROCESSA_MAIOR_EXPOSICAO"_s).setValue(1);
    lista->MainTable.FieldByName(u"DESC_HR_EXECUCAO_MEC"_s).setValue(u"06:00"_s);
    ASSERT_EQ(grava(), QString());
    cancelamento(5, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    cancelamento(3, true, u"06:30"_s);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(jobs().size(), 3);

    dialogos.enqueue(u"Yes"_s);
    ASSERT_TRUE(lista->MainTable.Locate(u"CODIGO_EMPRESA"_s, 5));
    lista->btnExcluiClick();
    EXPECT_EQ(jobs(), (QStringList{u"57 |  |  | outro"_s,
                                   u"59 | 11/03/2024 06:30:00 | trunc(SYSDATE) + 1 +  0.270833333333333 | "_s + kCancelamento}));
    dialogos.enqueue(u"Yes"_s);
    ASSERT_TRUE(lista->MainTable.Locate(u"CODIGO_EMPRESA"_s, 3));
    lista->btnExcluiClick();
    EXPECT_EQ(jobs(), QStringList{u"57 |  |  | outro"_s});
}

TEST_F(JobsParametros, DefaultBlockingRunsTheNamedRoutineOnly) {
    Query& q = linha(1);
    q.FieldByName(u"PROCESSA_BLOQUEIO_AUTOMATICO"_s).setValue(1);
    q.FieldByName(u"DESC_HR_EXECUCAO_INADIMPLE"_s).setValue(u"05:00"_s);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(coluna(1, u"ROTINA_BLOQUEIO_INADIMPLENCIA"_s).toString(), u"TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"_s);
    EXPECT_TRUE(jobs().last().contains(
        u"tarvo.pkg_tarvo.Set_Empresa(1 ) ;  TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA;    COMMIT;"_s));

    const struct {
        const char* caso;
        QList<std::pair<QString, QVariant>> valores;
        QString mensagem;
    } recusas[] = {
        {"a statement as the routine",
         {{u"PROCESSA_BLOQUEIO_AUTOMATICO"_s, 1}, {u"ROTINA_BLOQUEIO_INADIMPLENCIA"_s, u"X; EXECUTE IMMEDIATE 'DROP TABLE T'"_s}},
         u"ERROR\t"_s + mensagens::RotinaInadimplenciaInvalida},
        {"punctuality at 25:00",
         {{u"ATIVA_POLITICA_PONTUALIDADE"_s, 1}, {u"DESC_HR_EXECUCAO_PONTUALIDADE"_s, u"25:00"_s}},
         u"ERROR\t"_s + mensagens::HoraInvalida},
        {"inactivity without days unblocked",
         {{u"PROCESSA_BLOQUEIO_INATIVIDADE"_s, 1}, {u"ULTIMA_COMPRA_REALIZADA"_s, 3}},
         u"ERROR\t"_s + mensagens::PreenchaDesbloqueado},
        {"inactivity without last purchase",
         {{u"PROCESSA_BLOQUEIO_INATIVIDADE"_s, 1}, {u"QUANTIDADE_DIAS_DESBLOQUEADO"_s, 3}},
         u"ERROR\t"_s + mensagens::PreenchaUltimaCompra},
        {"cancellation without hour", {{u"CANCELAR_AUT_PEDIDOS"_s, 1}, {u"DESC_HR_EXECUCAO_CANCEL_PED"_s, u""_s}},
         u"WARNING\t"_s + mensagens::InformeHorarioCancelamento},
    };
    for (const auto& r : recusas) {
        testsupport::gravaParametros(*host, 2);
        lista->btnLocalizaClick();
        Query& l = linha(2);
        for (const auto& [c, v] : r.valores)
            l.FieldByName(c).setValue(v);
        EXPECT_EQ(grava(), r.mensagem) << r.caso;
        EXPECT_EQ(jobs().size(), 2) << r.caso;
    }
}

TEST_F(JobsParametros, SituationCodesBecomeTheStoredIds) {
    Query& q = linha(1);
    q.FieldByName(u"CODIGO_SITUACAO"_s).setValue(u"B"_s);
    q.FieldByName(u"CODIGO_SITUACAO_INATIVO"_s).setValue(u"I"_s);
    q.FieldByName(u"COD_SIT_CLI_PRECAD"_s).setValue(u"NAO-EXISTE"_s);
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(coluna(1, u"SITUACAO_CLIENTE_AUTO_BLOQUEIO"_s).toInt(), 2);
    EXPECT_EQ(coluna(1, u"SITUACAO_CLIENTE_INATIVO"_s).toInt(), 3);
    EXPECT_TRUE(coluna(1, u"SITUACAO_CLIENTE_PRECADASTRADO"_s).isNull());
    EXPECT_TRUE(coluna(1, u"SITUACAO_CLIENTE_DESBLOQUEADO"_s).isNull());
}

}  // namespace
