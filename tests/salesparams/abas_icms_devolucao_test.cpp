// Tabs "ICMS" and "Devolução Nota de Saída": their checks and derived values on save, and the exit
// handlers of their code edits in the editor.
#include "quarnet_fixture.h"

#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheCertificadoInspecao.h"
#include "U_ParametrosVendaDetalheFornecedorUF.h"
#include "gravacao_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/data_controls.h"

#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the global namespace,
// where QString is declared. Inside the unnamed namespace below it would not be picked up, and
// failed comparisons would not show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* out) {
    *out << '"' << s.toStdString() << '"';
}

namespace {

using Valores = QList<std::pair<QString, QVariant>>;

// Holds the list screen and the context of the latest simulated save. ctx stays a member so a test
// can read the focus, the tab and the derived columns after grava has returned. It is built over
// tela's row and, being declared later, is destroyed before it.
struct AbasIcmsDevolucao : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> tela;
    std::unique_ptr<ContextoSemEditor> ctx;

    // Connects first, then seeds the database, and builds the screen last, so the rows it loads
    // already contain the changes made here. It leaves the cursor on company 1, the row that the
    // tests edit.
    void SetUp() override {
        conectaAna();
        // Account 5 of company 1 has a cost centre and two cost objects; account 6 of company 3.
        host->execute(u"INSERT INTO TARVO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
                      "POSSUI_CENTRO_CUSTO) VALUES (5, 1, '2.1.3.09', 'ICMS ST RATEADO', 1), "
                      "(6, 3, '9.9.9.99', 'CONTA SERRA AZUL', 0), (7, 1, '2.1.3.10', 'SEM CENTRO', 0)"_s);
        // With two objects linked to account 5 there is no single one to fill in by itself. 200
        // and 300 are acceptable for it, 100 is not.
        host->execute(u"INSERT INTO TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
                      "VALUES (5, 200), (5, 300)"_s);
        // Commitment 777 points to account 7, which has no cost centre, and so covers the case
        // where a typed cost object must be emptied.
        host->execute(u"INSERT INTO TARVO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ID_CONTA_CONTABIL) "
                      "VALUES (777, 'SEM CENTRO DE CUSTO', 7)"_s);
        // The key 77 differs from the code GI, so a test can tell that the save looked up the key
        // from the typed code.
        host->execute(u"INSERT INTO TARVO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
                      "VALUES (77, 'GI', 'GUIA ICMS')"_s);
        host->execute(u"INSERT INTO TARVO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
                      "GERA_ESTORNO_COMISSAO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO) VALUES (3, 'ALTERAR VENCIMENTO', 0, 'V', 'S')"_s);
        host->execute(u"INSERT INTO TARVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
                      "VALUES (903, 3901, 'FORNECEDOR INATIVO', 'I')"_s);
        // There is no WHERE, so the cancellation columns of every company start empty. A test that
        // needs one filled sets it itself and reopens the table.
        host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET INSTRUCAO_COB_CANCELAMENTO = NULL, "
                      "OCORRENCIA_PAGAR_CANCELAMENTO = NULL, ESPECIE_COMISSAO_CANCELAMENTO = NULL"_s);
        tela = std::make_unique<TF_ParametrosVenda>();
        tela->show();
        tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1);
    }

    Query& linha() { return tela->MainTable; }

    // The message of a refused save, "" when the save passes.
    QString grava(const Valores& valores, int plano = 0) {
        // Nothing is posted by these simulated saves, so the row is still in edit mode from the
        // previous call. Cancelling returns it to the stored values and keeps one case from
        // leaking into the next.
        linha().Cancel();
        linha().Edit();
        // The demo row's freight commitment is the one these cases make inactive.
        linha().FieldByName(u"EMPENHO_FRETE"_s).Clear();
        // Columns are assigned in list order, after the freight commitment was cleared. A {} in a
        // case is an invalid QVariant, used to stand for an empty column.
        for (const auto& [coluna, valor] : valores)
            linha().FieldByName(coluna).setValue(valor);
        // Each call gets a new context, so focado and abaSelecionada can only come from this save.
        // Datasets added to the former context are lost with it.
        ctx = std::make_unique<ContextoSemEditor>(Global_Library->DBXConnection(), linha());
        ctx->planoContas = plano;
        dialogos.clearShown();
        try {
            // Runs the before-post step directly, without a Post. The derived values therefore
            // stay in the edited row for the caller to read, and the table is not written. Only
            // Abort counts as a refusal; another exception passes through and fails the test.
            MainTableBeforePost(*ctx);
        } catch (const platform::Abort&) {
            return dialogos.logLines().join(u'\n');
        }
        return {};
    }
};

// Runs a table of saves and compares only their messages, then repeats two cases to look at the
// columns they derive. A plano of 1 selects the unified chart of accounts, 0 the other one.
TEST_F(AbasIcmsDevolucao, SaveChecksOfBothTabs) {
    const QString incompleto = u"ERROR\t"_s + mensagens::IcmsStIncompleto;
    // An empty mensagem means the save must pass. caso is printed when the comparison fails, to
    // tell which row of the table it was.
    const struct {
        const char* caso;
        Valores valores;
        int plano;
        QString mensagem;
    } casos[] = {
        {"ST company and account without species",
         {{u"EMPRESA_LOCAL_ICMSST_ANT"_s, 1}, {u"CONTA"_s, u"2.1.3.01"_s}, {u"CODIGO_ESPECIE_ANT"_s, {}}}, 1, incompleto},
        {"ST company 0, account 0, no species", {{u"EMPRESA_LOCAL_ICMSST_ANT"_s, 0}, {u"CONTA"_s, u"0"_s}, {u"CODIGO_ESPECIE_ANT"_s, u""_s}}, 0, {}},
        {"ST complete, not unified, no cost object",
         {{u"EMPRESA_LOCAL_ICMSST_ANT"_s, 1}, {u"CONTA"_s, u"2.1.3.01"_s}, {u"CODIGO_ESPECIE_ANT"_s, u"DP"_s},
          {u"OBJETO_CUSTO_ICMSST_ANT"_s, {}}}, 0, incompleto},
        {"ST complete with cost object",
         {{u"EMPRESA_LOCAL_ICMSST_ANT"_s, 1}, {u"CONTA"_s, u"2.1.3.01"_s}, {u"CODIGO_ESPECIE_ANT"_s, u"DP"_s},
          {u"OBJETO_CUSTO_ICMSST_ANT"_s, 100}}, 0, {}},
        {"unified: the account's single cost object replaces the one typed",
         {{u"EMPENHO_ICMS"_s, 310101}, {u"OBJETO_CUSTO_ICMS"_s, 200}}, 1, {}},
        {"unified: commitment not active",
         {{u"EMPENHO_ICMS"_s, 410205}}, 1, u"ERROR\t"_s + mensagens::ContaIcmsInvalida},
        {"abatement without write-off type",
         {{u"ABATIMENTO_TITULO_DEVOLUCAO"_s, 1}, {u"CODIGO_BAIXA_DEVOLUCAO"_s, {}}}, 0, u"ERROR\t"_s + mensagens::AbatimentoSemTipoBaixa},
        {"commission species not found",
         {{u"CODIGO_ESPECIE_CREDITO"_s, u"XX"_s}}, 0, u"ERROR\t"_s + mensagens::EspecieCreditoInvalida},
        {"payable occurrence without commission species",
         {{u"OCORRENCIA_PAGAR_CANCELAMENTO"_s, 1}, {u"CODIGO_ESPECIE_CREDITO"_s, {}}}, 0,
         u"ERROR\t"_s + mensagens::OcorrenciaSemEspecieEstorno},
        {"payable occurrence with commission species",
         {{u"OCORRENCIA_PAGAR_CANCELAMENTO"_s, 1}, {u"CODIGO_ESPECIE_CREDITO"_s, u"EC"_s}}, 0, {}},
        {"guide supplier of an inactive entity",
         {{u"FORNECEDOR_ICMS"_s, 904}}, 0, u"ERROR\t"_s + mensagens::FornecedorGuiaInativo},
    };
    // Must come before the loop, where the "commitment not active" case types 410205. As company
    // 1's row also has it for freight, the other cases depend on grava clearing that column.
    host->execute(u"UPDATE TARVO_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 410205"_s);
    // Supplier 904 has no entity at all, and the case expects it to be refused just like one whose
    // entity is inactive.
    host->execute(u"INSERT INTO TARVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (904, NULL, 'SEM ENTIDADE')"_s);
    for (const auto& c : casos)
        EXPECT_EQ(grava(c.valores, c.plano), c.mensagem) << c.caso;

    // The commitment's single cost object replaces the one typed.
    EXPECT_EQ(grava({{u"EMPENHO_ICMS"_s, 310101}, {u"OBJETO_CUSTO_ICMS"_s, 200}}, 1), QString());
    // 200 was typed and 100 is what remains. The case is run again because the loop compares
    // messages only, and the later cases have since cancelled its row.
    EXPECT_EQ(linha().FieldByName(u"OBJETO_CUSTO_ICMS"_s).AsInteger(), 100);
    EXPECT_EQ(linha().FieldByName(u"DESCRICAO_OBJETO_ICMS"_s).AsString(), u"ADMINISTRAÇÃO"_s);
    // A commitment whose account has no cost centre empties it.
    EXPECT_EQ(grava({{u"EMPENHO_ICMS"_s, 777}, {u"OBJETO_CUSTO_ICMS"_s, 200}}, 1), QString());
    // Account 7 of commitment 777 has no cost centre, so the typed 200 is dropped without a
    // message instead of being refused.
    EXPECT_TRUE(linha().FieldByName(u"OBJETO_CUSTO_ICMS"_s).IsNull());
}

// The first save goes through grava, without a query, and passes although the cost object is
// empty. The test then adds the query to that same context and saves three more times, which is
// when the cost object is checked.
TEST_F(AbasIcmsDevolucao, UnifiedChartChecksTheStCostObjectAgainstTheAccountQuery) {
    // Stands in for the editor's account query with one fixed row: account 5, with a cost centre
    // and two cost objects, matching what SetUp inserted.
    Query conta(&Global_Library->DBXConnection(),
                u"SELECT 5 AS CODIGO_CONTA_CONTABIL, 1 AS POSSUI_CENTRO_CUSTO, 2 AS POSSUI_OBJETO_CUSTO"_s);
    conta.Open();
    const Valores st{{u"EMPRESA_LOCAL_ICMSST_ANT"_s, 1}, {u"CONTA"_s, u"2.1.3.09"_s}, {u"CODIGO_ESPECIE_ANT"_s, u"DP"_s}};
    const auto com = [&](const QVariant& objeto) {
        Valores v = st;
        v.append({u"OBJETO_CUSTO_ICMSST_ANT"_s, objeto});
        return v;
    };
    // Without the editor's query open the unified checks do not run.
    EXPECT_EQ(grava(com({}), 1), QString());
    // The context keeps the address of this local query, which has to stay open for the saves
    // below. The name is the key under which the save looks for it.
    ctx->datasets.insert(u"Q_ContaContabilAnt"_s, &conta);
    // Repeats the steps of grava on the existing context, because grava would build a new one
    // without the query. planoContas is still 1 from the first save. The freight commitment can
    // stay, since this test makes none inactive.
    const auto gravaComConsulta = [&](const Valores& v) {
        linha().Cancel();
        linha().Edit();
        for (const auto& [coluna, valor] : v)
            linha().FieldByName(coluna).setValue(valor);
        dialogos.clearShown();
        try {
            MainTableBeforePost(*ctx);
        } catch (const platform::Abort&) {
            return dialogos.logLines().join(u'\n');
        }
        return QString();
    };
    // Account 5 requires a cost object, so an empty one is refused. 100 is refused because it is
    // not linked to the account, and 300 passes because it is.
    EXPECT_EQ(gravaComConsulta(com({})), u"ERROR\t"_s + mensagens::IcmsStSemObjetoCusto);
    EXPECT_EQ(gravaComConsulta(com(100)), u"ERROR\t"_s + mensagens::IcmsStObjetoNaoPermitido);
    EXPECT_EQ(gravaComConsulta(com(300)), QString());
}

TEST_F(AbasIcmsDevolucao, DerivedValuesOfTheSave) {
    host->execute(u"INSERT INTO TARVO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) "
                  "VALUES (8, 3, '2.1.3.01', 'MESMO NÚMERO EM OUTRA EMPRESA')"_s);
    EXPECT_EQ(grava({{u"CODIGO_ESPECIE"_s, u"GI"_s},
                     {u"EMPRESA_LOCAL_ICMSST_ANT"_s, 1}, {u"CONTA"_s, u"2.1.3.01"_s}, {u"CODIGO_ESPECIE_ANT"_s, u"GI"_s},
                     {u"OBJETO_CUSTO_ICMSST_ANT"_s, 100},
                     {u"LIMITE_QUEBRA_PESO"_s, {}}, {u"CODIGO_ESPECIE_CREDITO"_s, u"EC"_s}}),
              QString());
    EXPECT_EQ(linha().FieldByName(u"ESPECIE_TITULO_ICMS"_s).AsInteger(), 77);
    EXPECT_EQ(linha().FieldByName(u"ESPECIE_TITULO_ICMSST_ANT"_s).AsInteger(), 77);
    // The account of the row's company, not the one of company 3 with the same number.
    EXPECT_EQ(linha().FieldByName(u"CONTA_CONTABIL_ICMSST_ANT"_s).AsInteger(), 1);
    // An empty limit becomes a stored zero. The IsNull check below is needed because a 0 read here
    // would not by itself prove that the column was filled.
    EXPECT_EQ(linha().FieldByName(u"LIMITE_QUEBRA_PESO"_s).AsFloat(), 0);
    EXPECT_FALSE(linha().FieldByName(u"LIMITE_QUEBRA_PESO"_s).IsNull());
    EXPECT_EQ(linha().FieldByName(u"ESPECIE_COMISSAO_CANCELAMENTO"_s).AsInteger(), 1);

    // Emptying the codes must empty the keys derived from them. The payable occurrence is emptied
    // too, since with 1 in it a missing commission species refuses the save.
    EXPECT_EQ(grava({{u"CODIGO_ESPECIE"_s, {}}, {u"CODIGO_ESPECIE_CREDITO"_s, {}}, {u"OCORRENCIA_PAGAR_CANCELAMENTO"_s, {}}}),
              QString());
    EXPECT_TRUE(linha().FieldByName(u"ESPECIE_TITULO_ICMS"_s).IsNull());
    EXPECT_TRUE(linha().FieldByName(u"ESPECIE_COMISSAO_CANCELAMENTO"_s).IsNull());

    // A commission code not found refuses on the tab's edit and leaves the stored key.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET ESPECIE_COMISSAO_CANCELAMENTO = 1 WHERE CODIGO_EMPRESA = 1"_s);
    // The UPDATE went straight to the database, so the table is reopened to see it, and the cursor
    // has to be placed on company 1 again.
    tela->MainTable.Close();
    tela->MainTable.Open();
    tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1);
    EXPECT_EQ(grava({{u"CODIGO_ESPECIE_CREDITO"_s, u"ZZ"_s}}), u"ERROR\t"_s + mensagens::EspecieCreditoInvalida);
    // A refusal also tells the editor where to go: the edit to focus and the tab that holds it.
    EXPECT_EQ(ctx->focado, u"DBEdit97"_s);
    EXPECT_EQ(ctx->abaSelecionada, u"TabSheet24"_s);
    // The key is still the 1 stored above. SetUp had left it empty, so without that UPDATE this
    // could not show that a refused code leaves the key alone.
    EXPECT_EQ(linha().FieldByName(u"ESPECIE_COMISSAO_CANCELAMENTO"_s).AsInteger(), 1);

    EXPECT_EQ(grava({{u"ABATIMENTO_TITULO_DEVOLUCAO"_s, 1}, {u"CODIGO_BAIXA_DEVOLUCAO"_s, {}}}),
              u"ERROR\t"_s + mensagens::AbatimentoSemTipoBaixa);
    EXPECT_EQ(ctx->focado, u"DBEdit23"_s);
}

// The exit handlers, run on the editor shown over company 1's row.
TEST_F(AbasIcmsDevolucao, ExitHandlersRefuseClearAndLock) {
    // Stored before the editor opens, because the lock checked below depends on an instruction
    // that is already saved.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET INSTRUCAO_COB_CANCELAMENTO = 1 WHERE CODIGO_EMPRESA = 1"_s);
    tela->MainTable.Close();
    tela->MainTable.Open();
    tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1);
    QStringList vistos;
    // The checks run inside this callback, while the editor is on screen. Results are gathered in
    // vistos and compared as one list after the click returns.
    dialogos.setOnShown([&](QWidget&) {
        TF_ParametrosVendaDetalhe& ed = *F_ParametrosVendaDetalhe;
        // A saved cancellation instruction shows locked; the empty ones are open.
        EXPECT_FALSE(ed.controle(u"DBEdit95"_s)->isEnabled());
        EXPECT_FALSE(ed.controle(u"SpeedButton44"_s)->isEnabled());
        EXPECT_TRUE(ed.controle(u"DBEdit96"_s)->isEnabled());

        // Types a value and leaves the edit: finds the lookup by the edit's name across all tabs,
        // writes the column and runs its exit handler. An unknown name does nothing. The log is
        // cleared after the write, so vistos receives only what the exit reports, with "abortado"
        // ahead of the message.
        const auto sai = [&](const QString& edit, const QString& coluna, const QVariant& valor) {
            for (const AbaEditor& aba : abasEditor())
                for (const DescritorLookup& d : aba.lookups)
                    if (d.edit == edit) {
                        ed.escreve(coluna, valor);
                        dialogos.clearShown();
                        try {
                            ed.saiLookup(d);
                        } catch (const platform::Abort&) {
                            vistos << u"abortado"_s;
                        }
                        vistos << dialogos.logLines();
                    }
        };
        // Instruction valid as abatement but reversing the commission.
        sai(u"DBEdit95"_s, u"INSTRUCAO_COB_CANCELAMENTO"_s, 2);
        // The refused exit clears the description along with the code, so no text of the old
        // instruction remains beside an empty edit.
        EXPECT_TRUE(ed.linha().FieldByName(u"INSTRUCAO_COB_CANCELAMENTO"_s).IsNull());
        EXPECT_TRUE(ed.linha().FieldByName(u"DESC_CANC_COBRANCA_TITULO"_s).IsNull());
        // Instruction of another kind.
        sai(u"DBEdit95"_s, u"INSTRUCAO_COB_CANCELAMENTO"_s, 3);
        // Bank account of company 3.
        sai(u"DBEDT_Conta"_s, u"CONTA_BANCARIA"_s, u"98765-4"_s);
        EXPECT_TRUE(ed.linha().FieldByName(u"CONTA_COMPENSACAO_DEV"_s).IsNull());
        // The valid account comes after the refused one, showing that the derived key is filled
        // again. It adds nothing to vistos.
        sai(u"DBEDT_Conta"_s, u"CONTA_BANCARIA"_s, u"12345-6"_s);
        EXPECT_EQ(ed.linha().FieldByName(u"CONTA_COMPENSACAO_DEV"_s).AsInteger(), 1);
        EXPECT_EQ(ed.linha().FieldByName(u"DESCRICAO_CONTA"_s).AsString(), u"CONTA MOVIMENTO"_s);
        // Guide supplier not in situation "A": cleared, the exit goes on.
        sai(u"DBEdit12"_s, u"FORNECEDOR_ICMS"_s, 903);
        EXPECT_TRUE(ed.linha().FieldByName(u"FORNECEDOR_ICMS"_s).IsNull());
        // ICMS-ST account number of no company of the row.
        sai(u"DBEdit85"_s, u"CONTA"_s, u"9.9.9.99"_s);
        vistos << u"---"_s;
        // Drops the values typed above before closing, so that none of them is left pending on the
        // row.
        ed.linha().Cancel();
        ed.close();
    });
    tela->btnAltera->click();
    EXPECT_EQ(vistos, QStringList({u"abortado"_s, u"WARNING\t"_s + mensagens::InstrucaoGeraEstorno,
                                   u"abortado"_s, u"WARNING\t"_s + mensagens::InstrucaoInvalida,
                                   u"abortado"_s, u"WARNING\t"_s + mensagens::ContaCorrenteNaoLocalizada,
                                   u"ERROR\t"_s + mensagens::FornecedorInexistente,
                                   u"abortado"_s, u"WARNING\t"_s + mensagens::ContaDesativada, u"---"_s}));
}

// The certificate observations: the grid shows the body cut at 250 characters, the sub-form the
// whole body, which a change writes back whole.
TEST_F(AbasIcmsDevolucao, CertificateObservationsShowTheBodyCutButKeepItWhole) {
    // 300 characters exceed the grid's 250, so a cut body and a whole one cannot be confused.
    const QString corpo = QString(300, u'x');
    host->execute(u"INSERT INTO TARVO_VEN.PARAMETROS_OBS_CERTIFICADO (ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA, "
                  "OBSERVACAO_GERAL, OBSERVACAO_CORPO) VALUES (1, 1, 'GERAL', '"_s + corpo + u"')"_s);
    QString vistoNaGrade, vistoNoMemo;
    // Called for both windows. Clicking b_ModificaObs in the editor opens the sub-form, so this
    // runs a second time, nested in the first, and the cast tells which window was shown.
    dialogos.setOnShown([&](QWidget& w) {
        if (auto* sub = qobject_cast<TF_ParametrosVendaDetalheCertificadoInspecao*>(&w)) {
            vistoNoMemo = sub->DBMemo2->toPlainText();
            // Only the general text is changed. Had the sub-form taken its body from the grid,
            // saving would shorten the stored one to 250 characters.
            sub->DBMemo1->setPlainText(u"GERAL ALTERADA"_s);
            sub->B_Grava->click();
            return;
        }
        TF_ParametrosVendaDetalhe& ed = *F_ParametrosVendaDetalhe;
        auto* grade = ed.controle<QTableView>(u"DBGrid3"_s);
        const auto* m = grade->model();
        // Finds the column by its title, not its position. If the title is missing, vistoNaGrade
        // stays empty and the comparison below fails.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == u"Observação Corpo"_s)
                vistoNaGrade = m->index(0, c).data().toString();
        ed.controle<QPushButton>(u"b_ModificaObs"_s)->click();
        // Cancels the edit of the parameter row only. The observation was already written by the
        // sub-form's own save, as the queries below confirm.
        ed.linha().Cancel();
        ed.close();
    });
    tela->btnAltera->click();
    EXPECT_EQ(vistoNaGrade, QString(250, u'x'));
    EXPECT_EQ(vistoNoMemo, corpo);
    EXPECT_EQ(host->scalar(u"SELECT OBSERVACAO_GERAL FROM TARVO_VEN.PARAMETROS_OBS_CERTIFICADO"_s).toString(),
              u"GERAL ALTERADA"_s);
    EXPECT_EQ(host->scalar(u"SELECT OBSERVACAO_CORPO FROM TARVO_VEN.PARAMETROS_OBS_CERTIFICADO"_s).toString(), corpo);
}

// Lists written at once follow the editor's mode: disabled when it is read-only, enabled again
// when it opens with the right to change.
TEST_F(AbasIcmsDevolucao, ReadOnlyEditorDisablesTheListsWrittenAtOnce) {
    host->execute(u"INSERT INTO TARVO_VEN.PARAMETROS_OBS_CERTIFICADO (ID_PARAMETROS_OBS_CERTIFICADO, CODIGO_EMPRESA, "
                  "OBSERVACAO_GERAL, OBSERVACAO_CORPO) VALUES (1, 1, 'GERAL', 'CORPO')"_s);
    // The order matters: read-only first, then with the right to change. The second pass thus also
    // proves that the buttons disabled in the first are enabled again.
    for (const int semAlteracao : {1, 0}) {
        SCOPED_TRACE(semAlteracao);
        host::users::defineDireitos(*host, u"ana"_s, {0, semAlteracao, 0});
        QStringList habilitados;
        // In the read-only pass the expected list is empty, which would also be true if the
        // supplier list had never opened. This flag rules that out.
        bool listaVista = false;
        // Set again in each pass because it refers to variables that live only for that pass.
        dialogos.setOnShown([&](QWidget& w) {
            if (auto* uf = qobject_cast<TF_ParametrosVendaDetalheFornecedorUF*>(&w)) {
                listaVista = true;
                for (QPushButton* b : {uf->btnAdiciona, uf->btnExcluir})
                    if (b->isEnabled())
                        habilitados << b->objectName();
                uf->close();
                return;
            }
            TF_ParametrosVendaDetalhe& ed = *F_ParametrosVendaDetalhe;
            EXPECT_EQ(ed.controle<QTableView>(u"DBGrid3"_s)->model()->rowCount(), 1) << "the row's lists are shown";
            for (const QString& b : {u"b_AdicionaObs"_s, u"b_ModificaObs"_s, u"b_ExcluiObs"_s})
                if (ed.controle(b)->isEnabled())
                    habilitados << b;
            // Opens the supplier list in both modes, as only its own buttons are locked. It is
            // clicked after the observation buttons are checked, which puts btnAdiciona and
            // btnExcluir last in the expected order.
            ed.controle<QPushButton>(u"b_configurarUF"_s)->click();
            ed.linha().Cancel();
            ed.close();
        });
        tela->btnAltera->click();
        EXPECT_TRUE(listaVista);
        EXPECT_EQ(habilitados, semAlteracao ? QStringList()
                                            : QStringList({u"b_AdicionaObs"_s, u"b_ModificaObs"_s, u"b_ExcluiObs"_s,
                                                           u"btnAdiciona"_s, u"btnExcluir"_s}));
    }
}

}  // namespace
