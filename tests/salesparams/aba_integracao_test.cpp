// The editor tab "Integração": its save steps without a screen, and on the editor the layout
// rule, the lookups' exits, the Safe Trace client list and the Multi CTe checks of "Grava".
#include "quarnet_fixture.h"
#include "platform/text/printers.h"

#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "gravacao_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "support/parametros.h"
#include "ui/data_controls.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

using testsupport::Valores;

// Expense types, an auto text, client and attendance types with their items and channels, an
// API for Multi CTe.
constexpr const char* kDados[] = {
    "INSERT INTO TARVO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, TIPO_DESPESA) VALUES (91, 'PEDC', 'PEDÁGIO CRÉDITO', 'C')",
    "INSERT INTO TARVO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, TIPO_DESPESA) VALUES (92, 'PEDD', 'PEDÁGIO DÉBITO', 'D')",
    "INSERT INTO TARVO.AUTO_TEXTO (ID_AUTO_TEXTO, NOME, ID_PROCESSO_NOTIFICACAO) VALUES (70, 'FALHA SAFE TRACE', 7)",
    "INSERT INTO TARVO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (94, 'MULTI CTE TESTE')",
    "INSERT INTO TARVO_VEN.TIPO_ATENDIMENTO (ID_TIPO_ATENDIMENTO, DESCRICAO) VALUES (91, 'BALCÃO')",
    "INSERT INTO TARVO_VEN.TIPO_ATENDIMENTO (ID_TIPO_ATENDIMENTO, DESCRICAO) VALUES (92, 'AUTOSSERVIÇO')",
    "INSERT INTO TARVO_FIN.CLIENTE_METRAGEM (ID_CLIENTE_METRAGEM, DESCRICAO) VALUES (91, 'ATÉ 100 M2')",
    "INSERT INTO TARVO_FIN.CLIENTE_FUNCIONARIOS (ID_CLIENTE_FUNCIONARIOS, DESCRICAO) VALUES (91, 'ATÉ 10')",
    "INSERT INTO TARVO_FIN.CLIENTE_NIVEIS (ID_CLIENTE_NIVEIS, DESCRICAO) VALUES (91, 'OURO')",
    "INSERT INTO TARVO_VEN.TIPO_ATENDIMENTO_ITEM (ID_TIPO_ATENDIMENTO_ITEM, ID_TIPO_ATENDIMENTO, ID_CLIENTE_METRAGEM, ID_CLIENTE_FUNCIONARIOS, ID_CLIENTE_NIVEIS, BANDEJADO) VALUES (91, 91, 91, 91, 91, 1)",
    "INSERT INTO TARVO_VEN.TIPO_ATENDIMENTO_ITEM (ID_TIPO_ATENDIMENTO_ITEM, ID_TIPO_ATENDIMENTO, ID_CLIENTE_METRAGEM, ID_CLIENTE_FUNCIONARIOS, ID_CLIENTE_NIVEIS, BANDEJADO) VALUES (92, 92, NULL, NULL, NULL, 2)",
    "INSERT INTO TARVO_VEN.CANAL_VENDAS (ID_CANAL_VENDAS, DESCRICAO) VALUES (91, 'VAREJO BALCÃO')",
    "INSERT INTO TARVO_VEN.CANAL_VENDAS (ID_CANAL_VENDAS, DESCRICAO) VALUES (92, 'VAREJO GERAL')",
    "INSERT INTO TARVO_VEN.CANAL_VENDAS (ID_CANAL_VENDAS, DESCRICAO) VALUES (93, 'FOOD SERVICE')",
    "INSERT INTO TARVO_FIN.TIPO_CLIENTE_CANAL (ID_TIPO_CLIENTE_CANAL, SEQUENCIAL_TIPO_CLIENTE, ID_TIPO_ATENDIMENTO, ID_CANAL_VENDAS) VALUES (91, 1, 91, 91)",
    "INSERT INTO TARVO_FIN.TIPO_CLIENTE_CANAL (ID_TIPO_CLIENTE_CANAL, SEQUENCIAL_TIPO_CLIENTE, ID_TIPO_ATENDIMENTO, ID_CANAL_VENDAS) VALUES (92, 1, NULL, 92)",
    "UPDATE TARVO_FIN.TIPO_CLIENTE SET ID_CANAL_VENDAS = CASE SEQUENCIAL_TIPO_CLIENTE WHEN 3 THEN 93 END",
    "UPDATE TARVO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = CASE WHEN CODIGO_CLIENTE IN (101, 102) THEN 1 ELSE 0 END",
};

// A set that passes the Safe Trace check on save. Auto text 70 is the row inserted by kDados. The
// settings alone are not enough: at least one client must also be flagged ATIVO_SAFE_TRACE, which
// kDados does for 101 and 102. Tests spoil one value at a time with mais().
const Valores kSafeTraceCompleto{{u"INTEGRA_SAFE_TRACE"_s, 1},
                                 {u"HOST_SAFE_TRACE"_s, u"safetrace.example.com"_s},
                                 {u"URL_SAFE_TRACE"_s, u"/api/envio"_s},
                                 {u"USUARIO_SAFE_TRACE"_s, u"frigorifico"_s},
                                 {u"SENHA_SAFE_TRACE"_s, u"s3gr3d0"_s},
                                 {u"DESTINATARIO_SAFE_TRACE"_s, u"ti@example.com"_s},
                                 {u"ID_AUTO_TEXTO_SAFE_TRACE"_s, 70}};

// The check on these columns applies while OBRIG_INF_ADIC_PRE_CADASTRO is 1. The ids of 91 point
// at rows from kDados, so they must change together with those inserts.
const Valores kPreCadastroCompleto{{u"OBRIG_INF_ADIC_PRE_CADASTRO"_s, 1},   {u"CODIGO_TIPO_CLIENTE"_s, 1},
                                   {u"ID_CLIENTE_TAMANHO"_s, 1},            {u"ID_CLIENTE_METRAGEM"_s, 91},
                                   {u"ID_CLIENTE_NIVEIS"_s, 91},            {u"ID_CLIENTE_FUNCIONARIOS"_s, 91},
                                   {u"ID_PUBLICO_VENDAS"_s, 1},             {u"ID_TIPO_ATENDIMENTO"_s, 91}};

// Builds a variation of a base set. The first list is taken by value, so the shared constants stay
// untouched. A column present in both lists ends up in the result twice, and the tests rely on the
// later pair winning: kSafeTraceCompleto plus an empty URL_SAFE_TRACE must behave as a set without
// URL.
Valores mais(Valores a, const Valores& b) {
    a.append(b);
    return a;
}

// Prepares the data for both the save tests, which work on the row alone, and the editor tests
// derived from it below. The ids from 91 up, 70 and 94 quoted in the expectations come from
// kDados.
struct AbaIntegracao : testsupport::LinhaEmEdicao {
    void SetUp() override {
        conectaAna();
        testsupport::gravaParametros(*host, 1);
        // The second company is there for the Safe Trace test, where clients may be taken out only
        // when no company integrates any more.
        testsupport::gravaParametros(*host, 3);
        // The statements run in array order, because later ones use ids inserted by earlier ones,
        // such as TIPO_ATENDIMENTO_ITEM naming attendance type 91. They hold accented text in
        // plain char literals, hence the UTF-8 conversion.
        for (const char* sql : kDados)
            host->execute(QString::fromUtf8(sql));
    }

    // Reads the stored flag from the database, so it shows what was really written and not what
    // the edited row or the list on screen holds.
    int ativoSafeTrace(int cliente) {
        return host->scalar(u"SELECT ATIVO_SAFE_TRACE FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = %1"_s.arg(cliente)).toInt();
    }
};

TEST_F(AbaIntegracao, SaveRefusesIncompleteSettings) {
    // An empty mensagem means the save must go through; otherwise it is the kind of message, a tab
    // and the text. sql changes the database before the row is opened. Several cases mark the
    // limits of a check: 0 counts as missing for the auto text and for the Multi CTe branch, code
    // XYZ is refused under planner layout 3 but ignored under 1, and a missing public matters only
    // while the pre-registration data are mandatory.
    const struct {
        const char* caso;
        Valores valores;
        QString sql;
        QString mensagem;
    } casos[] = {
        {"safe trace complete", kSafeTraceCompleto, {}, {}},
        {"safe trace without url", mais(kSafeTraceCompleto, {{u"URL_SAFE_TRACE"_s, u""_s}}), {},
         u"WARNING\t"_s + mensagens::SafeTraceIncompleto},
        {"safe trace with auto text 0", mais(kSafeTraceCompleto, {{u"ID_AUTO_TEXTO_SAFE_TRACE"_s, 0}}), {},
         u"WARNING\t"_s + mensagens::SafeTraceIncompleto},
        {"safe trace without clients", kSafeTraceCompleto, u"UPDATE TARVO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 0"_s,
         u"WARNING\t"_s + mensagens::SafeTraceIncompleto},
        {"toll expense of credit", {{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"PEDC"_s}}, {}, {}},
        {"toll expense of debit", {{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"PEDD"_s}}, {},
         u"WARNING\t"_s + mensagens::DespesaNaoCredito},
        {"toll expense unknown", {{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"XYZ"_s}}, {},
         u"WARNING\t"_s + mensagens::DespesaNaoCadastrada},
        {"toll expense unknown of another planner", {{u"LAYOUT_EXPORTACAO_DADOS"_s, 1}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"XYZ"_s}},
         {}, {}},
        {"pre-registration complete", kPreCadastroCompleto, {}, {}},
        {"pre-registration without public", mais(kPreCadastroCompleto, {{u"ID_PUBLICO_VENDAS"_s, {}}}), {},
         u"ERROR\t"_s + mensagens::PreCadastroIncompleto},
        {"pre-registration not mandatory",
         mais(kPreCadastroCompleto, {{u"OBRIG_INF_ADIC_PRE_CADASTRO"_s, 0}, {u"ID_PUBLICO_VENDAS"_s, {}}}), {}, {}},
        {"registration type unknown", {{u"CODIGO_TIPO_CADASTRO"_s, u"NADA"_s}}, {},
         u"INFORMATION\t"_s + mensagens::TipoCadastroNaoEncontrado},
        {"multi cte complete", {{u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 10},
                                {u"ID_INTEGRACAO_API_MULTI_CTE"_s, 94}}, {}, {}},
        {"multi cte branch 0", {{u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 0},
                                {u"ID_INTEGRACAO_API_MULTI_CTE"_s, 94}}, {},
         u"WARNING\t"_s + mensagens::FilialMultiCte},
        {"multi cte without api", {{u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 10},
                                   {u"ID_INTEGRACAO_API_MULTI_CTE"_s, {}}}, {},
         u"WARNING\t"_s + mensagens::ApiMultiCte},
        {"multi cte unknown api", {{u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 10},
                                   {u"ID_INTEGRACAO_API_MULTI_CTE"_s, 999}}, {},
         u"WARNING\t"_s + mensagens::ApiMultiCteNaoLocalizada},
    };
    for (const auto& c : casos) {
        // The cases share one database. A case's own sql, or a save with Safe Trace off, can leave
        // no client flagged, so both flags are set again before each case.
        host->execute(u"UPDATE TARVO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = CASE WHEN CODIGO_CLIENTE IN (101, 102) THEN 1 ELSE 0 END"_s);
        if (!c.sql.isEmpty())
            host->execute(c.sql);
        abre(1, c.valores);
        // The case name goes into the failure text, since every row of the table fails on this
        // same line.
        EXPECT_EQ(grava(), c.mensagem) << c.caso;
    }
}

TEST_F(AbaIntegracao, SaveDerivesTheTollExpenseAndClearsWhatIsSwitchedOff) {
    // Only the code is given. The save has to look up the id and the description itself: PEDC
    // leads to 91 and PEDÁGIO CRÉDITO.
    abre(1, {{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"PEDC"_s}});
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(campo(u"ID_TIPO_DESPESA_PEDAGIO"_s).toInt(), 91);
    EXPECT_EQ(campo(u"DESCRICAO_DESPESA_PEDAGIO"_s).toString(), u"PEDÁGIO CRÉDITO"_s);

    // A refused expense type is cleared before the refusal.
    abre(1, {{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"PEDD"_s}, {u"ID_TIPO_DESPESA_PEDAGIO"_s, 92}});
    // The message is left unchecked here because the table above covers it. The id starts at 92,
    // so finding it null shows that the refused save emptied it.
    grava();
    EXPECT_TRUE(campo(u"ID_TIPO_DESPESA_PEDAGIO"_s).isNull());

    // PEDC is a valid credit type, yet it must go because layout 1 has no toll expense. In the
    // same way branch 10 and API 94 are dropped because Multi CTe is off, although both would pass
    // the check if it were on.
    abre(1, {{u"LAYOUT_EXPORTACAO_DADOS"_s, 1}, {u"CODIGO_DESPESA_PEDAGIO"_s, u"PEDC"_s}, {u"ID_TIPO_DESPESA_PEDAGIO"_s, 91},
             {u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 0}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 10},
             {u"ID_INTEGRACAO_API_MULTI_CTE"_s, 94}});
    ASSERT_EQ(grava(), QString());
    // The descriptions are checked along with the codes and ids, so that no name is left beside an
    // emptied key.
    for (const QString& c : {u"ID_TIPO_DESPESA_PEDAGIO"_s, u"CODIGO_DESPESA_PEDAGIO"_s, u"DESCRICAO_DESPESA_PEDAGIO"_s,
                             u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, u"ID_INTEGRACAO_API_MULTI_CTE"_s,
                             u"DESC_INTEGRACAO_API_MULTI_CTE"_s})
        EXPECT_TRUE(campo(c).isNull()) << qPrintable(c);
}

TEST_F(AbaIntegracao, SafeTraceSwitchedOffTakesTheClientsOutOnlyWithTheLastIntegratingCompany) {
    // Company 3 integrates while company 1 switches off. The settings belong to the company's row
    // and are cleared at once, but the flag sits on the client and is shared, so 101 and 102 must
    // keep it.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 1 WHERE CODIGO_EMPRESA = 3"_s);
    abre(1, mais(kSafeTraceCompleto, {{u"INTEGRA_SAFE_TRACE"_s, 0}}));
    ASSERT_EQ(grava(), QString());
    // The names of the columns to check come from the same set that filled them, so a column added
    // there is covered here too. The switch itself is skipped because it holds 0, not null.
    for (const auto& [coluna, valor] : kSafeTraceCompleto)
        if (coluna != u"INTEGRA_SAFE_TRACE"_s) {
            EXPECT_TRUE(campo(coluna).isNull()) << qPrintable(coluna);
        }
    EXPECT_EQ(ativoSafeTrace(101), 1);
    EXPECT_EQ(ativoSafeTrace(102), 1);

    // Now no company integrates. Saving company 1 again, still with 0, must take the flag from the
    // whole client table.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 0 WHERE CODIGO_EMPRESA = 3"_s);
    abre(1, {{u"INTEGRA_SAFE_TRACE"_s, 0}});
    ASSERT_EQ(grava(), QString());
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_FIN.CLIENTE WHERE ATIVO_SAFE_TRACE <> 0"_s).toInt(), 0);
}

TEST_F(AbaIntegracao, ANewRegistrationTypeNeedsTheUsersRight) {
    // The stored type is 1 and the code ATACADO01 stands for type 2, so the save sees a change of
    // type. Without a right for the user it is refused and the id stays at 1.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET ID_TIPO_CADASTRO = 1 WHERE CODIGO_EMPRESA = 1"_s);
    abre(1, {{u"CODIGO_TIPO_CADASTRO"_s, u"ATACADO01"_s}});
    EXPECT_EQ(grava(), u"WARNING\t"_s + mensagens::SemPermissaoTipoCadastro);
    EXPECT_EQ(campo(u"ID_TIPO_CADASTRO"_s).toInt(), 1);

    // The right is a row joining the type to the connected database user, so the name comes from
    // UsuarioBanco() instead of being fixed in the test.
    host->execute(u"INSERT INTO TARVO_FIN.TIPO_CADASTRO_USUARIO (ID_TIPO_CADASTRO_USUARIO, ID_TIPO_CADASTRO, USUARIO) "
                  "VALUES (91, 2, '%1')"_s.arg(UsuarioBanco()));
    abre(1, {{u"CODIGO_TIPO_CADASTRO"_s, u"ATACADO01"_s}});
    EXPECT_EQ(grava(), QString());
    EXPECT_EQ(campo(u"ID_TIPO_CADASTRO"_s).toInt(), 2);

    // A code of only a space counts as no code: the save clears the id and gives neither the
    // unknown type message nor the permission one.
    abre(1, {{u"CODIGO_TIPO_CADASTRO"_s, u" "_s}});
    EXPECT_EQ(grava(), QString());
    EXPECT_TRUE(campo(u"ID_TIPO_CADASTRO"_s).isNull());
}

// ---- On the editor.

struct AbaIntegracaoTela : AbaIntegracao {
    TF_ParametrosVendaDetalhe& mostra(const Valores& valores = {}) { return mostraEditor(1, valores); }

    // isHidden() asks about the control itself. isVisible() would also be false for a panel whose
    // tab page is merely not in front.
    bool mostrado(const QString& nome) { return !ed->controle(nome)->isHidden(); }
    // Hidden tabs still count in count() and keep their index, so each one is asked. The texts
    // come back in tab order.
    QStringList subAbas() {
        auto* t = ed->controle<QTabWidget>(u"pgcMonitoramento"_s);
        QStringList visiveis;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                visiveis << t->tabText(i);
        return visiveis;
    }
};

TEST_F(AbaIntegracaoTela, LayoutRuleShowsThePlannersPanelsAndTheMonitoringSubTab) {
    // The order matters: the panels found are collected in this order and compared as a list, so
    // mostrados in each case must follow it.
    const QStringList paineis{u"pnlExportacao"_s, u"pnlWebservice"_s, u"pnlDespesaPedagio"_s, u"pnlApiRavex"_s,
                              u"pnlAtualizaCoordenadasCliente"_s, u"pnlRoteirizacaoCrossdocking"_s};
    // lr is the route planner's layout and decides the panels; lm is the monitoring layout and
    // decides the sub-tab. The two rows with 4 differ only in lm: the panel stays pnlApiRavex
    // while the sub-tab goes from Ravex 2.0 to Ravex 1.0.
    const struct {
        int lr;
        const char* lm;
        QStringList mostrados;
        QStringList subAbas;
    } casos[] = {
        {1, "R", {u"pnlExportacao"_s}, {u"Ravex 1.0"_s}},
        {2, "P", {u"pnlExportacao"_s, u"pnlWebservice"_s}, {u"PathFind"_s}},
        {3, "T", {u"pnlExportacao"_s, u"pnlDespesaPedagio"_s, u"pnlAtualizaCoordenadasCliente"_s}, {u"Trafegus"_s}},
        {4, "X", {u"pnlApiRavex"_s}, {u"Ravex 2.0"_s}},
        {4, "R", {u"pnlApiRavex"_s}, {u"Ravex 1.0"_s}},
        {5, "P", {u"pnlExportacao"_s, u"pnlRoteirizacaoCrossdocking"_s}, {u"PathFind"_s}},
    };
    mostra();
    // One editor serves all the cases, so each pass must also hide what the one before it showed.
    for (const auto& c : casos) {
        ed->escreve(u"LAYOUT_EXPORTACAO_DADOS"_s, c.lr);
        ed->escreve(u"LAYOUT_INTEGRACAO"_s, QString::fromLatin1(c.lm));
        // The rule is run by calling the combo box's handler directly, after both fields have
        // their new values.
        cbxLayoutIntegracaoCloseUp(*ed);
        QStringList vistos;
        for (const QString& p : paineis)
            if (mostrado(p))
                vistos << p;
        EXPECT_EQ(vistos, c.mostrados) << c.lr << c.lm;
        EXPECT_EQ(subAbas(), c.subAbas) << c.lr << c.lm;
        // This panel is left out of the list above because it shows under every pair of layouts.
        EXPECT_TRUE(mostrado(u"pnlCaminhoImportacao"_s));
    }
}

TEST_F(AbaIntegracaoTela, ImportPathFollowsThePlannerOnlyUnderRavexOne) {
    mostra({{u"LAYOUT_EXPORTACAO_DADOS"_s, 2}, {u"LAYOUT_INTEGRACAO"_s, u"R"_s}});
    const QStringList caminho{u"lblCaminhoArquivoImportacao"_s, u"edtCaminhoArquivoImportacao"_s,
                              u"btnCaminhoArquivoImportacao"_s};
    for (const QString& c : caminho)
        EXPECT_FALSE(mostrado(c)) << qPrintable(c);
    // From "R" to "X": only "Ravex 2.0" remains; the import path keeps what it had.
    ed->escreve(u"LAYOUT_INTEGRACAO"_s, u"X"_s);
    // Both layouts change before the rule runs once. The path controls were hidden under 2 and "R"
    // and must still be hidden under 1 and "X".
    ed->escreve(u"LAYOUT_EXPORTACAO_DADOS"_s, 1);
    cbxLayoutIntegracaoCloseUp(*ed);
    EXPECT_EQ(subAbas(), QStringList{u"Ravex 2.0"_s});
    for (const QString& c : caminho)
        EXPECT_FALSE(mostrado(c)) << qPrintable(c);
    // An unknown layout leaves the sub-tabs as they are.
    ed->escreve(u"LAYOUT_INTEGRACAO"_s, QVariant());
    cbxLayoutIntegracaoCloseUp(*ed);
    EXPECT_EQ(subAbas(), QStringList{u"Ravex 2.0"_s});
}

TEST_F(AbaIntegracaoTela, TollExpenseAcceptsOnlyACreditType) {
    mostra({{u"LAYOUT_EXPORTACAO_DADOS"_s, 3}});
    // Here the check comes from entering the code in the control, with no save involved. An empty
    // result means no message was shown.
    EXPECT_EQ(digita(u"edtDespesaPedagio"_s, u"PEDC"_s), QString());
    EXPECT_EQ(campo(u"ID_TIPO_DESPESA_PEDAGIO"_s).toInt(), 91);
    EXPECT_EQ(ed->controle<QLabel>(u"lblDespesaPedagio"_s)->text(), u"PEDÁGIO CRÉDITO"_s);
    // PEDC has just filled the id and the description, so PEDD must actively empty them. NADA then
    // finds them empty and must leave them so.
    for (const auto& [codigo, mensagem] : {std::pair{u"PEDD"_s, mensagens::DespesaNaoCredito},
                                           std::pair{u"NADA"_s, mensagens::DespesaNaoCadastrada}}) {
        EXPECT_EQ(digita(u"edtDespesaPedagio"_s, codigo), u"WARNING\t"_s + mensagem);
        EXPECT_TRUE(campo(u"ID_TIPO_DESPESA_PEDAGIO"_s).isNull());
        EXPECT_TRUE(campo(u"DESCRICAO_DESPESA_PEDAGIO"_s).isNull());
    }
}

TEST_F(AbaIntegracaoTela, PgrCodeTakesDigitsOnlyAndPasswordsShowMasked) {
    mostra({{u"WEB_SERVICE_SENHA"_s, u"s3gr3d0"_s}});
    auto* pgr = ed->controle<QLineEdit>(u"dbCodigoPGR_Padrao"_s);
    pgr->clear();
    // The letter is dropped and the digits are kept. A validator alone would turn down the whole
    // insert and leave the box empty. The next insert goes in at the cursor, so "x3" after "12"
    // gives "123".
    pgr->insert(u"12a"_s);
    EXPECT_EQ(pgr->text(), u"12"_s);
    pgr->insert(u"x3"_s);
    EXPECT_EQ(pgr->text(), u"123"_s);
    for (const QString& senha : {u"edtSenhaWebService"_s, u"edtSenhaWebServiceRavex"_s, u"edtSenhaSafeTrace"_s})
        EXPECT_EQ(ed->controle<QLineEdit>(senha)->echoMode(), QLineEdit::Password) << qPrintable(senha);
    // displayText() is what the screen shows; text() would return the password even in this echo
    // mode.
    EXPECT_NE(ed->controle<QLineEdit>(u"edtSenhaWebServiceRavex"_s)->displayText(), u"s3gr3d0"_s);
}

TEST_F(AbaIntegracaoTela, RavexApiShowsItsOwnNameAndLeavesTheTrafegusOne) {
    // A Trafegus API is set beforehand so that the test can see whether the Ravex lookup writes
    // over its name.
    mostra({{u"ID_API_CARGA_TRAFEGUS"_s, 2}});
    EXPECT_EQ(digita(u"dbIdApiRav2"_s, 1), QString());
    // The id was typed into one box, yet both labels must show the name.
    for (const QString& r : {u"lblApiRavex"_s, u"lblApiRavex2"_s})
        EXPECT_EQ(ed->controle<QLabel>(r)->text(), u"RAVEX 2.0"_s) << qPrintable(r);
    EXPECT_EQ(campo(u"DSC_API_CARGA_TRAFEGUS"_s).toString(), u"TRAFEGUS"_s);
    // An id of no API empties the name without a message.
    EXPECT_EQ(digita(u"dbApiIntegracaoRavex2"_s, 999), QString());
    EXPECT_TRUE(campo(u"DSC_API_RAVEX"_s).isNull());
}

TEST_F(AbaIntegracaoTela, AttendanceTypeFillsItsItemsAndTheChannel) {
    mostra();
    // The attendance type depends on the client type, so without one it is refused. The same entry
    // passes once client type 1 is in.
    EXPECT_EQ(digita(u"edtTipoAtendimento"_s, 91), u"WARNING\t"_s + mensagens::InformeTipoCliente);
    EXPECT_EQ(digita(u"edtTipoCliente"_s, 1), QString());
    EXPECT_EQ(campo(u"DESCRICAO_TIPO_CLIENTE"_s).toString(), u"SUPERMERCADO"_s);
    EXPECT_EQ(digita(u"edtTipoAtendimento"_s, 91), QString());
    // The values come from item row 91 of the attendance type, and the channel from the row
    // joining client type 1 and attendance type 91. Comparing as text lets ids and names share one
    // loop.
    for (const auto& [coluna, valor] : {std::pair{u"ID_CLIENTE_METRAGEM"_s, u"91"_s}, std::pair{u"ID_CLIENTE_FUNCIONARIOS"_s, u"91"_s},
                                        std::pair{u"ID_CLIENTE_NIVEIS"_s, u"91"_s}, std::pair{u"BANDEJADO"_s, u"1"_s},
                                        std::pair{u"DESCRICAO_CLIENTE_METRAGEM"_s, u"ATÉ 100 M2"_s},
                                        std::pair{u"DESCRICAO_CLIENTE_FUNCIONARIO"_s, u"ATÉ 10"_s},
                                        std::pair{u"DESCRICAO_NIVEIS"_s, u"OURO"_s},
                                        std::pair{u"DESCRICAO_CANAL_VENDAS"_s, u"VAREJO BALCÃO"_s}})
        EXPECT_EQ(campo(coluna).toString(), valor) << qPrintable(coluna);

    // The channel: of the attendance type, else of a row without one, else the client type's own.
    const struct {
        int tipoCliente, atendimento;
        QVariant canal;
    } canais[] = {{1, 92, 92}, {1, 91, 91}, {3, 91, 93}, {2, 91, {}}};
    // Client type 1 has a channel row for attendance type 91 and one without attendance type. So
    // 91 gives channel 91, while 92 falls back to the open row, channel 92. Type 3 has no row and
    // uses its own channel, 93. Type 2 has neither, so the channel must be null.
    for (const auto& c : canais) {
        // The client type goes in first, because the attendance type is looked up against it.
        digita(u"edtTipoCliente"_s, c.tipoCliente);
        digita(u"edtTipoAtendimento"_s, c.atendimento);
        EXPECT_EQ(campo(u"ID_CANAL_VENDAS"_s), c.canal) << c.tipoCliente << " " << c.atendimento;
    }

    // Floor area out of the attendance type's items.
    EXPECT_EQ(digita(u"edtMetragem"_s, 1), u"WARNING\t"_s + mensagens::MetragemNaoCadastrada);
    // The loop ended on attendance type 91, whose only item has floor area 91. Area 1 is therefore
    // refused and its description is emptied.
    EXPECT_TRUE(campo(u"DESCRICAO_CLIENTE_METRAGEM"_s).isNull());
}

TEST_F(AbaIntegracaoTela, ARemovedSafeTraceClientStaysRemovedWhenTheEditorIsCancelled) {
    mostra(kSafeTraceCompleto);
    auto* exclui = ed->controle<QToolButton>(u"btnExcluirClienteSafeTrace"_s);
    ASSERT_TRUE(exclui->isEnabled());
    Query* lista = ed->dataset(u"Q_ClientesSafeTrace"_s);
    ASSERT_EQ(lista->RecordCount(), 2);
    // Which of the two clients comes first is left open, so the code is read from the current row.
    // It has to be read before the removal, when that row is still in the list.
    const int cliente = lista->FieldByName(u"CODIGO_CLIENTE"_s).AsInteger();
    // The answer must be queued before the click, since click() runs the handler, confirmation
    // included, before it returns.
    dialogos.enqueue(u"Yes"_s);
    exclui->click();
    EXPECT_EQ(dialogos.logLines().value(0), u"CONFIRMATION\t"_s + mensagens::ExcluirClienteSafeTrace);
    EXPECT_EQ(lista->RecordCount(), 1);
    // Cancelling discards the edits of the parameter row only. The flag of the removed client was
    // already written to the database and stays 0.
    linha->Cancel();
    EXPECT_EQ(ativoSafeTrace(cliente), 0);

    // Switched off, the list closes and its buttons turn off.
    ed->aplica(u"HabilitaIntegracaoSafeTrace"_s, false);
    EXPECT_FALSE(exclui->isEnabled());
    // The text box becomes read-only, whereas the buttons are disabled.
    EXPECT_TRUE(ed->controle<platform::ui::DataEdit>(u"edtUrlSafeTrace"_s)->isDataReadOnly());
}

TEST_F(AbaIntegracaoTela, GravaWithMultiCteOnNeedsBothCategories) {
    // One category is filled and the other is empty, so the check must ask for both and not settle
    // for either.
    mostra({{u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"MULTICTE_CATEGORIA"_s, 5}, {u"MULTICTE_COMP_CATEGORIA"_s, {}}});
    ASSERT_TRUE(ed->marcado(u"ckbAtivarIntegracaoMultiCTe"_s));
    // Messages from opening the editor are discarded, because the log is compared below as a
    // complete list.
    dialogos.clearShown();
    // The refusal leaves the handler through Abort, so the steps after the check do not run. The
    // focus goes to the empty category, and the editor stays open for the user to fill it in.
    EXPECT_THROW(ed->B_GravaClick(), platform::Abort);
    EXPECT_EQ(dialogos.logLines(), QStringList{u"WARNING\t"_s + mensagens::CategoriasMultiCte});
    EXPECT_EQ(ed->controleFocado(), u"dbeCategoriaCTeComplementar"_s);
    EXPECT_TRUE(ed->isVisible());
}

}  // namespace
