// Tab "Pedido" of the parameter editor: its save checks and values without a screen, then the
// editor's order settings on screen (duplicate price tables, cancellation hour and agents,
// delivery-date time table and exception sets, shipping-form users).
#include "quarnet_fixture.h"
#include "platform/text/printers.h"
#include "support/parametros.h"

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheExcecoesHorario.h"
#include "aba_pedido.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/data_controls.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

// Empties the price tables and the auto texts before each test, so that a duplicate number or a
// notice text can come only from rows the test inserts. Text 71 belongs to process 7 and text 72
// to process 2; the price-release cases save with the first and are refused with the second.
struct AbaPedido : testsupport::LinhaEmEdicao {
    void SetUp() override {
        conectaAna();
        testsupport::gravaParametros(*host, 1);
        host->execute(u"DELETE FROM TARVO_VEN.TABELA_PRECO"_s);
        host->execute(u"DELETE FROM TARVO.AUTO_TEXTO"_s);
        host->execute(u"INSERT INTO TARVO.AUTO_TEXTO (ID_AUTO_TEXTO, NOME, ID_PROCESSO_NOTIFICACAO) "
                      "VALUES (71, 'PREÇO LIBERADO', 7), (72, 'COBRANÇA', 2)"_s);
    }

    // `valores` is pasted as it is after VALUES, so the caller writes the brackets and quotes, in
    // the order sequence, company, number, description. An empty string would leave an incomplete
    // INSERT, which is why the case loop tests for it first.
    void tabelas(const QString& valores) {
        host->execute(u"INSERT INTO TARVO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO) "
                      "VALUES "_s + valores);
    }
};

// Builds the line the dialog log holds for a warning: the kind, a tab and the escaped text. The
// escaping matters for the duplicate-table message, whose carriage returns are not logged raw.
QString aviso(const QString& texto) { return u"WARNING\t"_s + platform::ui::ScriptedDialogService::escaped(texto); }

// Each case sets the few columns it is about and compares the text that grava() gives back; an
// empty text means the save went through. The cases come in refused and accepted pairs where a
// switch or the company filter decides the outcome.
TEST_F(AbaPedido, SaveRefusesWithTheTabsMessages) {
    // The warning lists the tables that share a number, one to a line: 10 - A and 10 - B, but not
    // 11 - C. What follows the list depends on whether the company filter is on.
    const QString duplicadas = mensagens::TabelasIdenticas + u"\r-> 10 - A\r-> 10 - B\r\r"_s;
    const struct {
        const char* caso;
        // Columns with their values, where an empty QVariant stands for null. The hours carry
        // arbitrary dates on purpose: 18:00 in 2020 against 08:00 in 2024 is still reversed, since
        // only the time of day may count.
        QList<std::pair<QString, QVariant>> valores;
        QString tabelas;
        QString mensagem;
    } casos[] = {
        {"two tables of the company share a number", {{u"TABELA_PRECO_DESCENTRALIZADA"_s, 1}},
         u"(1, 1, 10, 'A'), (2, 1, 10, 'B'), (3, 1, 11, 'C')"_s, aviso(duplicadas + mensagens::TabelasMesmaEmpresa)},
        {"the same number in two companies, filtered by company", {{u"TABELA_PRECO_DESCENTRALIZADA"_s, 1}},
         u"(1, 1, 10, 'A'), (2, 3, 10, 'B')"_s, {}},
        {"the same number in two companies, not filtered", {{u"TABELA_PRECO_DESCENTRALIZADA"_s, 0}},
         u"(1, 1, 10, 'A'), (2, 3, 10, 'B')"_s, aviso(duplicadas + mensagens::TabelasTodasEmpresas)},
        {"charge species asked for and missing",
         {{u"BUSCA_ESPECIE_COBRANCA_VENDA"_s, 1}, {u"ID_ESPECIE_COBRANCA_PADRAO"_s, {}}}, {},
         aviso(mensagens::EspecieCobrancaObrigatoria)},
        {"order hours without the initial one",
         {{u"ATIVA_HORARIO_PEDIDOS"_s, 1}, {u"HORA_INICIAL"_s, {}}, {u"HORA_FINAL"_s, QDateTime(QDate(2024, 1, 1), QTime(18, 0))}},
         {}, u"ERROR\t"_s + mensagens::HorarioInicialNaoConfigurado},
        {"order hours without the final one",
         {{u"ATIVA_HORARIO_PEDIDOS"_s, 1}, {u"HORA_INICIAL"_s, QDateTime(QDate(2024, 1, 1), QTime(8, 0))}, {u"HORA_FINAL"_s, {}}},
         {}, u"ERROR\t"_s + mensagens::HorarioFinalNaoConfigurado},
        {"order hours equal",
         {{u"ATIVA_HORARIO_PEDIDOS"_s, 1}, {u"HORA_INICIAL"_s, QDateTime(QDate(2024, 1, 1), QTime(8, 0))},
          {u"HORA_FINAL"_s, QDateTime(QDate(2030, 5, 5), QTime(8, 0))}},
         {}, u"ERROR\t"_s + mensagens::HorariosIguais},
        {"order hours reversed, whatever the dates",
         {{u"ATIVA_HORARIO_PEDIDOS"_s, 1}, {u"HORA_INICIAL"_s, QDateTime(QDate(2020, 1, 1), QTime(18, 0))},
          {u"HORA_FINAL"_s, QDateTime(QDate(2024, 1, 1), QTime(8, 0))}},
         {}, u"ERROR\t"_s + mensagens::HoraInicialMaiorQueFinal},
        {"order hours switched off",
         {{u"ATIVA_HORARIO_PEDIDOS"_s, 0}, {u"HORA_INICIAL"_s, {}}, {u"HORA_FINAL"_s, {}}}, {}, {}},
        {"price-release notice without text",
         {{u"UTILIZA_NOTIFICACAO_LIB_PRECO"_s, 1}, {u"ID_AUTO_TEXTO_LIBERACAO_PRECO"_s, {}}}, {},
         u"ERROR\t"_s + mensagens::AutoTextoLiberacaoObrigatorio},
        {"price-release notice with a text of another process",
         {{u"UTILIZA_NOTIFICACAO_LIB_PRECO"_s, 1}, {u"ID_AUTO_TEXTO_LIBERACAO_PRECO"_s, 72}}, {},
         aviso(mensagens::AutoTextoLiberacaoNaoLocalizado)},
        {"price-release notice with its text",
         {{u"UTILIZA_NOTIFICACAO_LIB_PRECO"_s, 1}, {u"ID_AUTO_TEXTO_LIBERACAO_PRECO"_s, 71}}, {}, {}},
        {"flexible account without its date",
         {{u"CONTA_CORRENTE_FLEX_UTILIZA"_s, 1}, {u"CONTA_CORRENTE_FLEX_INICIO"_s, {}}}, {},
         aviso(mensagens::DataInicioContaFlex)},
    };
    for (const auto& c : casos) {
        // SetUp runs once for the whole test and not for each case, so tables left from one case
        // would raise the duplicate warning in the later ones.
        host->execute(u"DELETE FROM TARVO_VEN.TABELA_PRECO"_s);
        if (!c.tabelas.isEmpty())
            tabelas(c.tabelas);
        // The price tables are in place before the row is opened and saved.
        Query& q = abre(1);
        for (const auto& [coluna, valor] : c.valores)
            q.FieldByName(coluna).setValue(valor);
        EXPECT_EQ(grava(), c.mensagem) << c.caso;
    }
}

// The opposite of the refusals: with the switches off, leftover values are no error and the save
// removes them itself.
TEST_F(AbaPedido, SaveClearsWhatTheSwitchedOffOptionsHold) {
    Query& q = abre(1);
    // Every dependent value here contradicts its switch, such as text 71 with the price-release
    // notice at 0. The null in the first column is there to see it replaced.
    for (const auto& [coluna, valor] : QList<std::pair<QString, QVariant>>{
             {u"VALIDA_LINHA_PROD_PEDIDO_WEB"_s, {}},
             {u"BUSCA_ESPECIE_COBRANCA_VENDA"_s, 0},
             {u"ID_ESPECIE_COBRANCA_PADRAO"_s, 2},
             {u"UTILIZA_NOTIFICACAO_LIB_PRECO"_s, 0},
             {u"ID_AUTO_TEXTO_LIBERACAO_PRECO"_s, 71},
             {u"CONTA_CORRENTE_FLEX_UTILIZA"_s, 0},
             {u"CONTA_CORRENTE_FLEX_INICIO"_s, QDateTime(QDate(2024, 1, 1), QTime())}})
        q.FieldByName(coluna).setValue(valor);
    EXPECT_EQ(grava(), QString());
    // A null option is stored as 0, whereas the dependent values below become null.
    EXPECT_EQ(q.FieldByName(u"VALIDA_LINHA_PROD_PEDIDO_WEB"_s).Value(), QVariant(0));
    // DESC_AUTO_TEXTO_LIB_PRECO was not set above; it is checked because a description must not
    // outlive the key it describes.
    for (const QString& coluna : {u"ID_ESPECIE_COBRANCA_PADRAO"_s, u"ID_AUTO_TEXTO_LIBERACAO_PRECO"_s,
                                  u"DESC_AUTO_TEXTO_LIB_PRECO"_s, u"CONTA_CORRENTE_FLEX_INICIO"_s})
        EXPECT_TRUE(q.FieldByName(coluna).IsNull()) << coluna.toStdString();
}

// The check has three outcomes to tell apart: false without a word when the row is not being
// edited, Abort when duplicates are found during an edit, and false when the company asked about
// has none.
TEST_F(AbaPedido, DuplicateTablesMatterOnlyWhileTheRowIsEdited) {
    tabelas(u"(1, 1, 10, 'A'), (2, 1, 10, 'B')"_s);
    Query& q = abre(1);
    // Leaves edit mode with both tables numbered 10 still stored, so the silence that follows is
    // due to the row's state and not to the data.
    q.Cancel();
    EXPECT_FALSE(ExisteInconsistenciaNumeroTabela(*ctx, true, 1));
    EXPECT_TRUE(dialogos.logLines().isEmpty());
    q.Edit();
    // Duplicates are reported by an exception, not by a true result, so a caller does not get past
    // this point.
    EXPECT_THROW(ExisteInconsistenciaNumeroTabela(*ctx, true, 1), platform::Abort);
    // Both tables belong to company 1, so the check filtered on company 3 finds nothing even while
    // the row is edited.
    EXPECT_FALSE(ExisteInconsistenciaNumeroTabela(*ctx, true, 3));
}

// Needs neither database nor fixture, as both functions work on text alone.
TEST(HoraDoPedido, ValidHoursAndTheirBlanks) {
    // Covers the last valid values and the first ones past them (23:59 against 24:00 and 12:60),
    // letters in either half, and an hour left blank, with or without the colon of its mask.
    const struct {
        const char* texto;
        bool valida;
    } casos[] = {{"00:00", true}, {"23:59", true}, {"24:00", false}, {"12:60", false},
                 {"1a:00", false}, {"10:b0", false}, {"  :  ", false}, {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(horaValida(QString::fromUtf8(c.texto)), c.valida) << c.texto;
    // A blank position is filled with a zero where it stands: "07:3_" becomes 07:30, not 07:03.
    EXPECT_EQ(horaCompleta(u"07:3_"_s), u"07:30"_s);
}

// ---- On screen.

struct EditorPedido : AbaPedido {
    // The list window from which the editor is opened. As a member of the derived fixture it is
    // destroyed before the inherited ones, such as the session and the dialog log.
    std::unique_ptr<TF_ParametrosVenda> tela;
    // What the search dialog offered (first column), and the value it returns ("" cancels).
    QStringList oferecidos;
    QString escolha;
    // What the test does inside the editor. It must be set before the editor opens, since calling
    // an empty std::function throws.
    std::function<void(TF_ParametrosVendaDetalhe&)> corpo;
    // Any other window the editor opens (a sub-form).
    std::function<void(QWidget&)> outra;

    void SetUp() override {
        AbaPedido::SetUp();
        tela = std::make_unique<TF_ParametrosVenda>();
        tela->show();
        // Runs for each window shown, also while another one is open: a search started inside the
        // editor comes through here again during `corpo`. The search and the editor are told apart
        // first, and what remains goes to `outra`.
        dialogos.setOnShown([this](QWidget& janela) {
            if (qobject_cast<TF_PesquisaGlobalXE*>(&janela)) {
                pesquisa();
                return;
            }
            // The pointer is compared as well as tested for null, because the editor still exists
            // while a sub-form is shown and the sub-form must not be taken for it.
            if (F_ParametrosVendaDetalhe && &janela == F_ParametrosVendaDetalhe) {
                TF_ParametrosVendaDetalhe& editor = *F_ParametrosVendaDetalhe;
                corpo(editor);
                // Pending changes are dropped before closing, since the editor may ask about them
                // or refuse to close.
                if (editor.MainTable->State() != platform::db::DataSetState::Browse)
                    editor.MainTable->Cancel();
                editor.close();
                return;
            }
            if (outra)
                outra(janela);
        });
    }

    // The search opens during the click that asks for it, so `escolha` is set before the click and
    // `oferecidos` is read after it.
    void pesquisa() { testsupport::respondePesquisa(escolha, oferecidos); }

    // Opens the editor on company 1, runs `f` inside it, leaves without saving.
    void edita(std::function<void(TF_ParametrosVendaDetalhe&)> f) {
        // Reads the list again, so that rows changed by SQL after SetUp reach the editor.
        tela->MainTable.Close();
        tela->MainTable.Open();
        // A failed ASSERT leaves only edita(), not the test that called it; the body is then not
        // run.
        ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1));
        corpo = std::move(f);
        // The hook runs the body during this click, so a body may capture the test's locals by
        // reference, and what follows edita() sees the editor closed.
        tela->btnAltera->click();
    }

    int conta(const QString& sql) { return host->scalar(sql).toInt(); }
    // click() does nothing on a disabled button, so a wrong enabling rule shows up as a missing
    // effect in the checks that follow.
    static void clica(TF_ParametrosVendaDetalhe& ed, const QString& nome) {
        ed.controle<QAbstractButton>(nome)->click();
    }
};

// The duplicates are reported at the tick itself, without waiting for a save.
TEST_F(EditorPedido, TickingTheCompanyFilterWarnsOfDuplicateTables) {
    tabelas(u"(1, 1, 10, 'A'), (2, 1, 10, 'B')"_s);
    // The stored filter is off, so the single click below turns it on.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 0 WHERE CODIGO_EMPRESA = 1"_s);
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        // Drops whatever opening the editor logged, so the comparison sees only what the click
        // causes.
        dialogos.clearShown();
        clica(editor, u"chkTabelaPrecoDescentralizada"_s);
        EXPECT_EQ(dialogos.logLines(), QStringList{aviso(mensagens::TabelasIdenticas + u"\r-> 10 - A\r-> 10 - B\r\r"_s +
                                                         mensagens::TabelasMesmaEmpresa)});
    });
}

TEST_F(EditorPedido, CancellationHourIsCheckedAndStoredAsAFractionOfADay) {
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        auto* hora = editor.controle<platform::ui::DataEdit>(u"edtHorarioCancelamentoPedido"_s);
        // One value exceeds the hours and the other the minutes.
        for (const QString& invalida : {u"24:00"_s, u"12:75"_s}) {
            dialogos.clearShown();
            // Setting the text from code does not count as typing, so the link is told of the
            // change and then of the exit, in that order; the check takes place on leaving.
            hora->setText(invalida);
            hora->dataLink().userChanged();
            hora->dataLink().leave();
            EXPECT_EQ(dialogos.logLines(), QStringList{u"ERROR\t"_s + mensagens::HoraInvalida}) << invalida.toStdString();
        }
        dialogos.clearShown();
        // An hour typed short is completed on leaving and raises no error.
        hora->setText(u"07:3"_s);
        hora->dataLink().userChanged();
        hora->dataLink().leave();
        EXPECT_TRUE(dialogos.logLines().isEmpty());
        EXPECT_EQ(hora->text(), u"07:30"_s);
        // 07:30 is 7.5 hours, and 7.5 / 24 = 0.3125.
        EXPECT_DOUBLE_EQ(editor.linha().FieldByName(u"HR_EXECUCAO_JOB_CANCEL_PEDIDO"_s).AsFloat(), 0.3125);
    });
}

// The exceptions are counted in the database while the editor is still open and its own row
// unsaved, which shows that they do not wait for the save.
TEST_F(EditorPedido, AgentExceptionsAreWrittenAtOnceAndNotOfferedTwice) {
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        clica(editor, u"chkCancelarAutPedidos"_s);
        escolha = u"3"_s;
        clica(editor, u"btnIncluiExcecaoAgente"_s);
        EXPECT_EQ(oferecidos, (QStringList{u"1"_s, u"3"_s})) << dialogos.logLines().join(u'\n').toStdString();
        // Besides the agent, the new row has zero cancellation days and a generated key.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN WHERE CODIGO_EMPRESA = 1 "
                        "AND CODIGO_REPRESENTANTE = 3 AND DIAS_CANCELAMENTO = 0 AND ID_PARAMETROS_EXCECAO_AGT_CAN >= 101"_s),
                  1);
        // The list stands on the row just added, with the agent's name already read.
        Query& q = *editor.dataset(u"Q_ExcecaoPorAgenteVendas"_s);
        EXPECT_EQ(q.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"JOÃOZINHO"_s);
        // With no choice the search is cancelled, so this click only records what is offered:
        // agent 3 is gone and 1 remains.
        escolha.clear();
        clica(editor, u"btnIncluiExcecaoAgente"_s);
        EXPECT_EQ(oferecidos, QStringList{u"1"_s});

        // The answer is queued before the click because the confirmation is asked within it.
        dialogos.enqueue(u"Yes"_s);
        clica(editor, u"btnExcluiExcecaoAgente"_s);
        // The inclusion made two rows and the deletion leaves the one that was not added here.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN WHERE CODIGO_EMPRESA = 1"_s), 1);
    });
}

TEST_F(EditorPedido, DeliveryDatesGeneralRowsPostsAndExceptionSets) {
    // Counts general rows and exception sets together, so 7 means that only the general ones are
    // there.
    const QString linhasEmpresa = u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = 1"_s;
    // With 'L' the exception sets are kept by product line, so the set added below has a line and
    // no region.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET TIPO_VALIDACAO_DATA_ENTREGA = 'L' WHERE CODIGO_EMPRESA = 1"_s);
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        auto* ativar = editor.controle<QAbstractButton>(u"ckbValidarDataEntregaPedido"_s);
        ativar->click();
        QStringList gerais;
        // Read straight from the database, not from the editor's dataset. A text such as "1 17:00
        // 1 17:00 2" says weekday 1, until 17:00 one day, after 17:00 two days; weekday 7 has its
        // own hour and days.
        Query lidas(host.get(), u"SELECT DIA_SEMANA || ' ' || TARVO.CONVERTE_NUMERO_EM_HORAS(ATE_HORARIO) || ' ' || "
                                "ATE_NUMERO_DIAS || ' ' || TARVO.CONVERTE_NUMERO_EM_HORAS(APOS_HORARIO) || ' ' || "
                                "APOS_NUMERO_DIAS FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = 1 "
                                "AND SEQUENCIAL_REGIAO_VENDA IS NULL AND SEQUENCIAL_LINHA IS NULL ORDER BY DIA_SEMANA"_s);
        for (lidas.Open(); !lidas.Eof(); lidas.Next())
            gerais << lidas.Fields(0).AsString();
        EXPECT_EQ(gerais, (QStringList{u"1 17:00 1 17:00 2"_s, u"2 17:00 1 17:00 2"_s, u"3 17:00 1 17:00 2"_s,
                                       u"4 17:00 1 17:00 2"_s, u"5 17:00 1 17:00 2"_s, u"6 17:00 1 17:00 2"_s,
                                       u"7 11:00 2 11:00 3"_s}));
        QTabBar* faixa = editor.controle<QTabBar>(u"tabControlDataEntrega"_s);
        EXPECT_EQ(faixa->count(), 1);
        // The form of validation may be chosen only while no exception set exists.
        EXPECT_TRUE(editor.controle(u"rdgTipoValidacaoData"_s)->isEnabled());

        // Ticking with the general rows there adds none.
        editor.escreve(u"VALIDAR_DATA_ENTREGA_PEDIDO"_s, 0);
        ativar->click();
        EXPECT_EQ(conta(linhasEmpresa), 7);

        // "Após" follows "Até" whatever was typed there.
        Query& horarios = *editor.dataset(u"Q_TabelaHorariosDataEntrega"_s);
        // The first row is weekday 1, the one the query below reads.
        horarios.First();
        horarios.Edit();
        horarios.FieldByName(u"DESC_ATE_HORARIO"_s).setValue(u"16:30"_s);
        horarios.FieldByName(u"ATE_NUMERO_DIAS"_s).setValue(3);
        // 09:00 and 9 are there to be overridden: the later hour becomes 16:30 and the days 3 + 1
        // = 4.
        horarios.FieldByName(u"DESC_APOS_HORARIO"_s).setValue(u"09:00"_s);
        horarios.FieldByName(u"APOS_NUMERO_DIAS"_s).setValue(9);
        horarios.Post();
        // The database computes the expected text too, so both sides write the fraction 16.5 / 24
        // in the same format.
        EXPECT_EQ(host->scalar(u"SELECT ATE_HORARIO || ' ' || APOS_HORARIO || ' ' || APOS_NUMERO_DIAS FROM "
                               "TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = 1 AND DIA_SEMANA = 1"_s)
                      .toString(),
                  host->scalar(u"SELECT (16.5 / 24) || ' ' || (16.5 / 24) || ' 4' FROM DUAL"_s).toString());
        horarios.Edit();
        horarios.FieldByName(u"DESC_ATE_HORARIO"_s).setValue(u"24:00"_s);
        dialogos.clearShown();
        EXPECT_THROW(horarios.Post(), platform::Abort);
        EXPECT_EQ(dialogos.logLines(), QStringList{u"ERROR\t"_s + mensagens::HoraInvalida});
        // The refused post leaves the row in edit, so it is cancelled before going on.
        horarios.Cancel();

        // A product line's set copies the general rows; the form is then fixed.
        escolha = u"20"_s;
        clica(editor, u"btnAdicionarExcecaoRegiaoVenda"_s);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = 1 "
                        "AND SEQUENCIAL_LINHA = 2 AND SEQUENCIAL_REGIAO_VENDA IS NULL"_s),
                  7);
        EXPECT_EQ(faixa->count(), 2);
        EXPECT_EQ(faixa->tabText(faixa->currentIndex()), u"MIÚDOS BOVINOS"_s);
        EXPECT_FALSE(editor.controle(u"rdgTipoValidacaoData"_s)->isEnabled());
        // The grid now shows the new set. It holds the edited 16:30 and not the initial 17:00, so
        // the copy is made from the current general rows.
        EXPECT_EQ(horarios.FieldByName(u"DESC_ATE_HORARIO"_s).AsString(), u"16:30"_s);
        escolha.clear();
        clica(editor, u"btnAdicionarExcecaoRegiaoVenda"_s);
        EXPECT_FALSE(oferecidos.contains(u"20"_s));

        dialogos.clearShown();
        dialogos.enqueue(u"Yes"_s);
        clica(editor, u"btnExcluirExcecaoRegiaoVenda"_s);
        EXPECT_EQ(dialogos.logLines(),
                  QStringList{u"CONFIRMATION\tDeseja excluir a Exceção por Região Venda (MIÚDOS BOVINOS)?"_s});
        // Only the line's seven rows went; the general ones stay.
        EXPECT_EQ(conta(linhasEmpresa), 7);
        EXPECT_EQ(faixa->count(), 1);
        EXPECT_TRUE(editor.controle(u"rdgTipoValidacaoData"_s)->isEnabled());

        // Unticking asks; No keeps the table and the switch, Yes deletes every row of the company.
        dialogos.clearShown();
        dialogos.enqueue(u"No"_s);
        ativar->click();
        EXPECT_EQ(dialogos.logLines(), QStringList{aviso(mensagens::ExcluiDataEntrega)});
        EXPECT_EQ(conta(linhasEmpresa), 7);
        // After a No the switch is back at 1, in step with the table that was kept.
        EXPECT_EQ(editor.linha().FieldByName(u"VALIDAR_DATA_ENTREGA_PEDIDO"_s).AsInteger(), 1);
        dialogos.enqueue(u"Yes"_s);
        ativar->click();
        EXPECT_EQ(conta(linhasEmpresa), 0);
        EXPECT_FALSE(faixa->isEnabled());
    });
}

TEST_F(EditorPedido, OrderEntryHourExceptionsAreCheckedInTheirSubForm) {
    // The option is stored as on before the editor opens, so that its hour fields start enabled.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET ATIVA_HORARIO_PEDIDOS = 1 WHERE CODIGO_EMPRESA = 1"_s);
    // Collects the sub-form's messages in the order they appear; they are compared once the editor
    // is closed.
    QStringList vistas;
    outra = [&](QWidget& janela) {
        auto* sub = qobject_cast<TF_ParametrosVendaDetalheExcecoesHorario*>(&janela);
        // Ends only this callback when another window turns up, before the null pointer is used.
        ASSERT_NE(sub, nullptr);
        dialogos.clearShown();
        testsupport::digitaESai(sub->edtUsuario, u"NINGUEM"_s);
        vistas << dialogos.logLines();
        dialogos.clearShown();
        // The blanks around the name are dropped: the row read later has JOAO.
        testsupport::digitaESai(sub->edtUsuario, u" JOAO "_s);
        testsupport::digitaESai(sub->cxdbHoraInicial, u"10:00"_s);
        testsupport::digitaESai(sub->cxdbHoraFinal, u"09:00"_s);
        sub->B_Grava->click();
        vistas << dialogos.logLines();
        // The refused save of 10:00 to 09:00 keeps the sub-form open, so only the final hour needs
        // correcting.
        EXPECT_TRUE(sub->isVisible());
        testsupport::digitaESai(sub->cxdbHoraFinal, u"11:30"_s);
        sub->B_Grava->click();
    };
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        auto* inicial = editor.controle<platform::ui::DataEdit>(u"cxdbedtHoraInicial"_s);
        EXPECT_TRUE(inicial->isEnabled());
        testsupport::digitaESai(inicial, u"08:30"_s);
        // Only the time is compared, as the date kept with the hour has no meaning here.
        EXPECT_EQ(editor.linha().FieldByName(u"HORA_INICIAL"_s).AsDateTime().time(), QTime(8, 30));
        clica(editor, u"btnAdicionarHorarioPedido"_s);
        Query& q = *editor.dataset(u"Q_ExcecoesUsuarioPedidos"_s);
        // The fields below are those of this one row, so there is no point in reading them without
        // it.
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName(u"USUARIO"_s).AsString(), u"JOAO"_s);
        EXPECT_EQ(q.FieldByName(u"DESC_HORARIO_INICIAL"_s).AsString(), u"10:00"_s);
        EXPECT_EQ(q.FieldByName(u"DESC_HORARIO_FINAL"_s).AsString(), u"11:30"_s);
    });
    EXPECT_EQ(vistas, (QStringList{u"ERROR\t"_s + mensagens::UsuarioNaoEncontrado,
                                   u"ERROR\t"_s + mensagens::HoraInicialMaiorExcecao}));
    // The exception stays although the editor was left without saving.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.USUARIO_EXCECAO_HORARIO WHERE CODIGO_EMPRESA = 1 AND USUARIO = 'JOAO'"_s), 1);
}

TEST_F(EditorPedido, AShippingFormUserThatCannotBeWrittenLeavesNothing) {
    // The key the sequence gives next is taken: the insert fails.
    host->execute(u"INSERT INTO TARVO_VEN.USUARIO_FORMA_EXPEDICAO (ID_USUARIO_FORMA_EXPEDICAO, CODIGO_EMPRESA, USUARIO) "
                  "VALUES (101, 3, 'PEDRO')"_s);
    edita([&](TF_ParametrosVendaDetalhe& editor) {
        escolha = u"JOAO"_s;
        dialogos.clearShown();
        clica(editor, u"btn_adicionarUsuarioExpedicao"_s);
        EXPECT_EQ(dialogos.logLines().size(), 2);
        EXPECT_TRUE(dialogos.logLines().last().startsWith(u"ERROR\t"_s)) << dialogos.logLines().join(u'\n').toStdString();
        // The failed insert must not leave its transaction open, or later work on the connection
        // would join it.
        EXPECT_FALSE(Global_Library->DBXConnection().inTransaction());
        // The list shows one row as well, so no unposted line remains on screen.
        EXPECT_EQ(editor.dataset(u"Q_UsuarioFormaExpedicao"_s)->RecordCount(), 1);
    });
    // The two rows are the one inserted above for company 3 and the one the editor lists.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.USUARIO_FORMA_EXPEDICAO"_s), 2);
}

}  // namespace
