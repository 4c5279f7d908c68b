// The tab "Crédito e Cobrança" on screen, its reprocess forms and the credit-companies list.
#include "quarnet_fixture.h"

#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheParticipaCreditoCobranca.h"
#include "U_ParametrosVendaDetalheReprocessar.h"
#include "mensagens_editor.h"

#include "core/clock.h"
#include "core/error.h"
#include "db/routine_registry.h"
#include "db/session.h"
#include "ui/data_controls.h"
#include "ui/date_edit.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

struct CreditoCobranca : testsupport::QuarnetFixture {
    void SetUp() override { conectaAna(); }

    QStringList mensagens() const {
        QStringList linhas = dialogos.logLines();
        linhas.removeIf([](const QString& l) { return l.startsWith(u"SHOWN"_s); });
        return linhas;
    }
    platform::db::RoutineRegistry& rotinas() { return Global_Library->DBXConnection().routines(); }
};

TEST(ReprocessarMaiorAcumulo, FirstDateByTheServersWeekday) {
    const struct {
        QDate dia;
        QDate primeira;
    } casos[] = {
        {QDate(2024, 3, 10), QDate(2024, 3, 7)},   // Sunday
        {QDate(2024, 3, 11), QDate(2024, 3, 7)},   // Monday: the Thursday before
        {QDate(2024, 3, 12), QDate(2024, 3, 8)},   // Tuesday
        {QDate(2024, 3, 13), QDate(2024, 3, 11)},  // Wednesday: that week's Monday
        {QDate(2024, 3, 16), QDate(2024, 3, 14)},  // Saturday
    };
    for (const auto& c : casos)
        EXPECT_EQ(primeiraDataMaiorAcumulo(c.dia), c.primeira) << c.dia.toString().toStdString();
}

TEST_F(CreditoCobranca, ReprocessRefusesTodayOrLaterAndCallsWithThePeriod) {
    platform::Clock::fix(QDateTime(QDate(2024, 3, 11), QTime(14, 0)));
    TF_ParametrosVendaDetalheReprocessarMaiorAcumulo f;
    f.FormShow();
    EXPECT_EQ(f.edtDataInicial->date(), QDate(2024, 3, 7));
    EXPECT_EQ(f.edtDataFinal->date(), QDate(2024, 3, 7));
    EXPECT_EQ(f.lblClienteMac->text(), u"<Todos>"_s);

    const auto reprocessa = [&] {
        dialogos.clearShown();
        try {
            f.B_OKClick();
        } catch (const platform::Abort&) {
        }
        return mensagens();
    };
    f.edtDataFinal->setDate(QDate(2024, 3, 11));
    EXPECT_EQ(reprocessa(), QStringList{u"INFORMATION\t"_s + mensagens::ReprocessarPeriodo});
    EXPECT_TRUE(rotinas().calls(u"TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"_s).isEmpty());

    f.edtDataInicial->setDate(QDate(2024, 3, 10));
    f.edtDataFinal->setDate(QDate(2024, 3, 10));
    EXPECT_EQ(reprocessa(), QStringList{u"INFORMATION\t"_s + mensagens::ReprocessamentoConcluido});
    const auto calculos = rotinas().calls(u"TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"_s);
    ASSERT_EQ(calculos.size(), 1);
    EXPECT_EQ(calculos[0].at(0).toInt(), 0);
    EXPECT_TRUE(calculos[0].at(1).toString().startsWith(u"2024-03-10"_s));
    EXPECT_TRUE(calculos[0].at(2).toString().startsWith(u"2024-03-10"_s));
    EXPECT_FALSE(f.pnlReprocesso->isVisible());

    rotinas().failWith(u"TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE"_s, u"ORA-20002: falhou"_s);
    dialogos.clearShown();
    EXPECT_THROW(f.B_OKClick(), std::exception);
    EXPECT_EQ(mensagens(), QStringList{});
    EXPECT_FALSE(f.pnlReprocesso->isVisible());
}

TEST_F(CreditoCobranca, ExposureRunsForTodayAndRefusesTomorrowAClientNamesItsLabel) {
    platform::Clock::fix(QDateTime(QDate(2024, 3, 11), QTime(14, 0)));
    TF_ParametrosVendaDetalheReprocessarMaiorExposicao f;
    f.FormShow();
    EXPECT_EQ(f.edtDataBase->date(), QDate(2024, 3, 11));
    const QVariant cliente = host->scalar(u"SELECT MIN(CODIGO_CLIENTE) FROM TARVO_FIN.CLIENTE"_s);
    f.edtClienteMac->setText(cliente.toString());
    f.edtClienteMacExit();
    EXPECT_EQ(f.lblClienteMac->text(),
              host->scalar(u"SELECT NOME_FANTAZIA FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = "_s + cliente.toString()).toString());
    f.edtClienteMac->setText(u"99999"_s);
    f.edtClienteMacExit();
    EXPECT_EQ(f.lblClienteMac->text(), QString());

    f.B_OKClick();
    const auto calculos = rotinas().calls(u"TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO"_s);
    ASSERT_EQ(calculos.size(), 1);
    EXPECT_EQ(calculos[0].at(0).toInt(), 99999);

    f.edtDataBase->setDate(QDate(2024, 3, 12));
    dialogos.clearShown();
    EXPECT_THROW(f.B_OKClick(), platform::Abort);
    EXPECT_EQ(mensagens(), QStringList{u"INFORMATION\t"_s + mensagens::ReprocessarDataMaior});
}

TEST_F(CreditoCobranca, CreditCompaniesListsNoBranchAndATickWritesWhatTheGridShows) {
    host->execute(u"UPDATE TARVO_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = NULL WHERE CODIGO_EMPRESA = 3"_s);
    TF_ParametrosVendaDetalheParticipaCreditoCobranca f;
    f.abre();
    QStringList filiais;
    for (int r = 0; r < f.gridEmpresaFilial->rowCount(); ++r)
        filiais << f.gridEmpresaFilial->item(r, 0)->text();
    const QVariant naoFiliais = host->scalar(
        u"SELECT COUNT(*) FROM TARVO_FIS.EMPRESA E WHERE NOT EXISTS "
        "(SELECT 1 FROM TARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)"_s);
    EXPECT_EQ(filiais.size(), naoFiliais.toInt());
    for (const char* filial : {"2", "4", "5"})
        EXPECT_FALSE(filiais.contains(QString::fromLatin1(filial))) << filial;
    const int linha = int(filiais.indexOf(u"3"_s));
    ASSERT_GE(linha, 0);
    const auto incluir = [&] { return f.gridEmpresaFilial->item(linha, 3); };
    EXPECT_EQ(incluir()->checkState(), Qt::Unchecked);
    incluir()->setCheckState(Qt::Checked);
    EXPECT_EQ(host->scalar(u"SELECT PARTICIPA_CREDITO_COBRANCA FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3"_s).toInt(), 1);
    incluir()->setCheckState(Qt::Unchecked);
    EXPECT_EQ(host->scalar(u"SELECT PARTICIPA_CREDITO_COBRANCA FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3"_s).toInt(), 0);
    EXPECT_EQ(incluir()->checkState(), Qt::Unchecked);
}

TEST_F(CreditoCobranca, TheTabsRulesHourEditsAutoTextAndCollectionUsers) {
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET ROTINA_BLOQUEIO_INADIMPLENCIA = NULL, PROCESSA_BLOQUEIO_AUTOMATICO = 0, "
                  "PROCESSA_BLOQUEIO_INATIVIDADE = 0 WHERE CODIGO_EMPRESA = 1"_s);
    TF_ParametrosVenda tela;
    tela.btnLocalizaClick();
    bool visto = false;
    dialogos.setOnShown([&](QWidget& w) {
        auto* ed = qobject_cast<TF_ParametrosVendaDetalhe*>(&w);
        if (!ed || visto)
            return;
        visto = true;
        EXPECT_EQ(ed->controle<QTabWidget>(u"pgCreditoCobranca"_s)->currentIndex(), 0);

        // Blocking by default: the routine filled, the situation waits for "Alterar para".
        ed->controle<QAbstractButton>(u"chkAtivarBloqueioPorInadimplencia"_s)->click();
        EXPECT_EQ(ed->linha().FieldByName(u"ROTINA_BLOQUEIO_INADIMPLENCIA"_s).AsString(),
                  u"TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA"_s);
        EXPECT_TRUE(ed->controle(u"edtRotinaInadimplencia"_s)->isEnabled());
        EXPECT_FALSE(ed->controle(u"DBEdit3"_s)->isEnabled());
        ed->controle<QAbstractButton>(u"chkAlteraSituacaoInadimplencia"_s)->click();
        EXPECT_TRUE(ed->controle(u"DBEdit3"_s)->isEnabled());
        EXPECT_TRUE(ed->controle(u"B_Situacao"_s)->isEnabled());
        ed->controle<QAbstractButton>(u"chkAtivarBloqueioInatividade"_s)->click();
        EXPECT_TRUE(ed->controle(u"chkAlterarSituacaoInatividade"_s)->isEnabled());
        EXPECT_FALSE(ed->controle(u"DBEdit56"_s)->isEnabled());
        ed->controle<QAbstractButton>(u"chkAtivarAcumulo"_s)->click();
        EXPECT_TRUE(ed->controle(u"btn_Reprocessar"_s)->isEnabled());
        ed->controle<QAbstractButton>(u"chkAtivarAcumulo"_s)->click();
        EXPECT_FALSE(ed->controle(u"edtHrExec"_s)->isEnabled());

        // The hour edit: blanks as zeros; out of range refused.
        auto* hora = ed->controle<QLineEdit>(u"edtHoraPontualidade"_s);
        hora->setText(u"173"_s);
        ed->saiHora(u"edtHoraPontualidade"_s, u"HR_EXECUCAO_JOB_PONTUALIDADE"_s);
        EXPECT_EQ(ed->linha().FieldByName(u"DESC_HR_EXECUCAO_PONTUALIDADE"_s).AsString(), u"17:30"_s);
        EXPECT_DOUBLE_EQ(ed->linha().FieldByName(u"HR_EXECUCAO_JOB_PONTUALIDADE"_s).AsFloat(), 17 / 24.0 + 30 / 1440.0);
        hora->setText(u"2500"_s);
        dialogos.clearShown();
        EXPECT_THROW(ed->saiHora(u"edtHoraPontualidade"_s, u"HR_EXECUCAO_JOB_PONTUALIDADE"_s), platform::Abort);
        EXPECT_EQ(mensagens(), QStringList{u"ERROR\t"_s + mensagens::HoraInvalida});

        // The auto-text of process 1 only.
        const auto autoTexto = [&](const QVariant& id) {
            ed->escreve(u"ID_AUTO_TEXTO"_s, id);
            dialogos.clearShown();
            try {
                ed->controle<platform::ui::DataEdit>(u"edtAutoTextoLembrete"_s)->dataLink().OnExit(nullptr);
            } catch (const platform::Abort&) {
            }
            return ed->linha().FieldByName(u"DESC_AUTO_TEXTO_TITULO"_s).AsString() + u" | "_s + mensagens().join(u'\n');
        };
        EXPECT_EQ(autoTexto(1), u"LEMBRETE DE VENCIMENTO | "_s);
        EXPECT_EQ(autoTexto(4), u"LEMBRETE DE VENCIMENTO | WARNING\t"_s + mensagens::AtencaoAutoTextoNaoLocalizado);
        EXPECT_EQ(ed->controle<QLabel>(u"txtAutoTextoLembrete"_s)->text(), QString());
        EXPECT_EQ(autoTexto(0), u" | "_s);

        // Collection users: written at once, the list read again.
        auto* usuarios = ed->controle<QTableView>(u"gridUsuariosCobranca"_s);
        EXPECT_EQ(usuarios->model()->rowCount(), 1);
        auto* excluir = ed->controle<QToolButton>(u"btn_Del_Usuario"_s);
        excluir->setEnabled(true);
        dialogos.clearShown();
        dialogos.enqueue(u"No"_s);
        excluir->click();
        EXPECT_EQ(usuarios->model()->rowCount(), 1);
        dialogos.enqueue(u"Yes"_s);
        excluir->click();
        EXPECT_EQ(mensagens(), (QStringList{u"CONFIRMATION\t"_s + mensagens::ExcluirUsuarioCobranca,
                                            u"CONFIRMATION\t"_s + mensagens::ExcluirUsuarioCobranca}));
        EXPECT_EQ(usuarios->model()->rowCount(), 0);
        EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_USUARIO_COBRANCA"_s).toInt(), 0);
        dialogos.clearShown();
        excluir->click();
        EXPECT_EQ(mensagens(), QStringList{});
        ed->linha().Cancel();
    });
    tela.btnAltera->click();
    EXPECT_TRUE(visto);
}

}  // namespace
