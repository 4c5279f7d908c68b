// The editor tabs "Frete", "Expedição" and "Recepção de Produtos": their save steps without a
// screen, and on the editor the lookups' exits, the enabling rules, the expedition grid's rows,
// the block observation and the exceptions and workstation lists.
#include "quarnet_fixture.h"
#include "platform/text/printers.h"

#include "C_PesquisaGlobalXE.h"

#include "U_Global_Library.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheExpedicao.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "support/parametros.h"
#include "ui/data_controls.h"
#include "ui/property_grid.h"
#include "ui/query_grid_model.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

using testsupport::Valores;

// Expense types of both kinds, a logistics text and another one, a non-carrier entity, a supplier
// and an agent of an inactive entity, a blocking reason of another kind, an inactive sector.
constexpr const char* kDados[] = {
    "INSERT INTO TARVO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, TIPO_DESPESA) VALUES (81, 'DCRE', 'DESCARGA CRÉDITO', 'C')",
    "INSERT INTO TARVO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, TIPO_DESPESA) VALUES (82, 'DDEB', 'DESCARGA DÉBITO', 'D')",
    "INSERT INTO TARVO.AUTO_TEXTO (ID_AUTO_TEXTO, NOME, ID_PROCESSO_NOTIFICACAO) VALUES (81, 'FRETE FECHADO', 5)",
    "INSERT INTO TARVO.AUTO_TEXTO (ID_AUTO_TEXTO, NOME, ID_PROCESSO_NOTIFICACAO) VALUES (82, 'COBRANÇA', 2)",
    "INSERT INTO TARVO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, ATIVA) VALUES (81, 8081, 'FORNECEDOR INATIVO', 'J', 0)",
    "INSERT INTO TARVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (881, 81, 'FORNECEDOR INATIVO')",
    "INSERT INTO TARVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (882, 31, 'RODOFRIO FORNECEDOR')",
    "UPDATE TARVO_VEN.TRANSPORTADORA SET GERAR_CONHECIMENTO_TRANSPORTE = CASE WHEN SEQUENCIAL_TRANSPORTADORA = 1 THEN 1 ELSE 0 END",
    "INSERT INTO TARVO_PCP.MOTIVO_BLOQUEIO (ID_MOTIVO_BLOQUEIO, CODIGO_MOTIVO_BLOQUEIO, DESCRICAO, TIPO, ATIVO) VALUES (81, 'DESB', 'DESBLOQUEIO', 'D', 1)",
    "INSERT INTO TARVO_PCP.MOTIVO_BLOQUEIO (ID_MOTIVO_BLOQUEIO, CODIGO_MOTIVO_BLOQUEIO, DESCRICAO, TIPO, ATIVO) VALUES (82, 'QUAL', 'QUALIDADE', 'B', 1)",
    "INSERT INTO TARVO_PCP.SETOR_INDUSTRIA (ID_SETOR_INDUSTRIA, CODIGO_SETOR, DESCRICAO, ATIVO) VALUES (81, 'ANT', 'SETOR ANTIGO', 0)",
    "INSERT INTO TARVO_PCP.SETOR_INDUSTRIA (ID_SETOR_INDUSTRIA, CODIGO_SETOR, DESCRICAO, ATIVO) VALUES (82, 'QLD', 'QUALIDADE', 1)",
    "INSERT INTO TARVO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (8, 'ETIQUETA DESATIVADA', 0)",
    "INSERT INTO TARVO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (9, 'ETIQUETA ATIVA', 1)",
    "INSERT INTO TARVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, TIPO_CLASSIFICACAO) VALUES (881, 88001, 'CARCAÇA BOVINA', 'CCO')",
};

// Adds the rows of kDados to the stored parameters of company 1. They run in the order listed,
// which matters where one refers to another: entity 81 comes before supplier 881, which points to
// it.
struct AbasLogistica : testsupport::LinhaEmEdicao {
    void SetUp() override {
        conectaAna();
        testsupport::gravaParametros(*host, 1);
        for (const char* sql : kDados)
            host->execute(QString::fromUtf8(sql));
    }
};

// A refusal is more than its message: it also names the control to focus and, in some cases, the
// tab to bring forward. Without a screen both are only recorded in the context, where they can be
// compared.
TEST_F(AbasLogistica, SaveRefusesWithTheTabsMessagesAndFocus) {
    const struct {
        const char* caso;
        Valores valores;
        QString mensagem;
        // Empty when the refusal points to no control. For a row of the expedition grid it holds
        // two names with a tab between them, the grid's and the row's.
        QString focado;
        QString aba;
    } casos[] = {
        {"delivery fee by sector without expense", {{u"TAXA_ENTREGA_SETOR"_s, 1}, {u"CODIGO_DESPESA_TAXA_ENTREGA"_s, {}}},
         u"ERROR\t"_s + mensagens::DespesaTaxaEntregaObrigatoria, u"edtDespesaTaxaEntrega"_s, {}},
        {"delivery fee of an unknown type", {{u"TAXA_ENTREGA_SETOR"_s, 1}, {u"CODIGO_DESPESA_TAXA_ENTREGA"_s, u"NADA"_s}},
         u"WARNING\t"_s + mensagens::TipoDespesaTaxaEntregaInvalido, u"edtDespesaTaxaEntrega"_s, {}},
        {"unloading of a debit type", {{u"CODIGO_DESPESA_DESCARGA"_s, u"DDEB"_s}},
         u"WARNING\t"_s + mensagens::TipoDespesaNaoCredito, u"edtDespesaDescarga"_s, {}},
        {"issuer that is not a carrier", {{u"CODIGO_EMITENTE"_s, 1011}},
         u"WARNING\t"_s + mensagens::EmitenteNaoLocalizado, u"edtEmitente"_s, {}},
        {"supplier of an inactive entity", {{u"FORNECEDOR_FRETE"_s, 881}}, u"ERROR\t"_s + mensagens::FornecedorFreteInativo, {}, {}},
        {"auto text of another process", {{u"ID_AUTO_TEXTO_LOGISTICA"_s, 82}},
         u"WARNING\t"_s + mensagens::AutoTextoNaoLogistica, u"edtAutoTextoEmail"_s, u"tabFechamentoFreteVenda"_s},
        {"auto text unknown", {{u"ID_AUTO_TEXTO_LOGISTICA"_s, 89}},
         u"WARNING\t"_s + mensagens::AutoTextoNaoCadastrado, u"edtAutoTextoEmail"_s, u"tabFechamentoFreteVenda"_s},
        {"storage remittance without movement type", {{u"UTILIZA_REMESSA_ARMAZENAGEM"_s, 1}, {u"TIPO_MOV_ARMAZENAGEM"_s, {}}},
         u"ERROR\t"_s + mensagens::TipoMovArmazenagemObrigatorio, {}, {}},
        {"inactive customer label", {{u"LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s, 8}},
         u"WARNING\t"_s + mensagens::layoutExpedicaoInativo(u"8"_s), u"cxDBVerticalGrid1\tcxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s, {}},
        {"default warehouse of another company", {{u"UTILIZA_ALMOX_PADRAO_RECEPCAO"_s, 1}, {u"ALMOXARIFADO_PADRAO_RECEPCAO"_s, 3}},
         u"WARNING\t"_s + mensagens::AlmoxarifadoRecepcaoOutraEmpresa, {}, {}},
        {"default warehouse missing", {{u"UTILIZA_ALMOX_PADRAO_RECEPCAO"_s, 1}, {u"ALMOXARIFADO_PADRAO_RECEPCAO"_s, 0}},
         u"WARNING\t"_s + mensagens::AlmoxarifadoRecepcaoObrigatorio, {}, {}},
        {"block without sector", {{u"ATIVA_BLOQUEIO_DEVOLUCAO"_s, 1}, {u"ID_SETOR_INDUSTRIA"_s, {}}, {u"ID_MOTIVO_BLOQUEIO"_s, 82}},
         u"ERROR\t"_s + mensagens::SetorBloqueioObrigatorio, u"Edit_CodigoSetor"_s, u"tabRecProdutoDevEntradaFisica"_s},
        {"block with a reason of another kind",
         {{u"ATIVA_BLOQUEIO_DEVOLUCAO"_s, 1}, {u"ID_SETOR_INDUSTRIA"_s, 82}, {u"CODIGO_SETOR"_s, u"QLD"_s},
          {u"ID_MOTIVO_BLOQUEIO"_s, 81}, {u"CODIGO_MOTIVO_BLOQUEIO"_s, u"DESB"_s}},
         u"WARNING\t"_s + mensagens::motivoNaoBloqueio(u"DESBLOQUEIO"_s), u"Edt_CodigoMotivoBloqueio"_s,
         u"tabRecProdutoDevEntradaFisica"_s},
        {"block with an inactive sector",
         {{u"ATIVA_BLOQUEIO_DEVOLUCAO"_s, 1}, {u"ID_SETOR_INDUSTRIA"_s, 81}, {u"CODIGO_SETOR"_s, u"ANT"_s},
          {u"ID_MOTIVO_BLOQUEIO"_s, 82}, {u"CODIGO_MOTIVO_BLOQUEIO"_s, u"QUAL"_s}},
         u"WARNING\t"_s + mensagens::setorInativo(u"SETOR ANTIGO"_s), u"Edit_CodigoSetor"_s, u"tabRecProdutoDevEntradaFisica"_s},
    };
    for (const auto& c : casos) {
        // The values replace those of the stored row before the save, so each case names only the
        // columns that matter to it.
        abre(1, c.valores);
        EXPECT_EQ(grava(), c.mensagem) << c.caso;
        // Cases without a control or tab expect empty names even right after a case that set them,
        // so nothing may linger from the previous refusal.
        EXPECT_EQ(ctx->focado, c.focado) << c.caso;
        EXPECT_EQ(ctx->abaSelecionada, c.aba) << c.caso;
    }
}

// Covers what the save changes by itself: keys found from typed codes, values removed because
// their option is off, and values removed because they were refused.
TEST_F(AbasLogistica, SaveDerivesTheIdsAndClearsWhatIsOffOrRefused) {
    // Three pairs of option and dependent value are mixed here: the sector fee is off with expense
    // 13 left over, the lot number is compulsory but not used, and the expiry date is both used
    // and compulsory.
    abre(1, {{u"CODIGO_EMITENTE"_s, 1031}, {u"CODIGO_DESPESA_DESCARGA"_s, u"DCRE"_s}, {u"TAXA_ENTREGA_SETOR"_s, 0},
             {u"DESPESA_TAXA_ENTREGA"_s, 13}, {u"UTILIZA_NUMERO_LOTE_RECEPCAO"_s, 0}, {u"OBRIGA_NUMERO_LOTE_RECEPCAO"_s, 1},
             {u"UTILIZA_DATA_VALIDADE_RECEPCAO"_s, 1}, {u"OBRIGA_DATA_VALIDADE_RECEPCAO"_s, 1}});
    EXPECT_EQ(grava(), QString());
    // The user types code 1031, while the row also needs the entity's key, which is 31.
    EXPECT_EQ(campo(u"EMITENTE_ID_ENTIDADE"_s).toInt(), 31);
    EXPECT_EQ(campo(u"SEQUENCIAL_TIPO_DESPESA_DESCAR"_s).toInt(), 81);
    EXPECT_TRUE(campo(u"DESPESA_TAXA_ENTREGA"_s).isNull());
    // An obligation without its use goes to 0 and not to null; the expiry date, whose use is on,
    // keeps its 1.
    EXPECT_EQ(campo(u"OBRIGA_NUMERO_LOTE_RECEPCAO"_s).toInt(), 0);
    EXPECT_EQ(campo(u"OBRIGA_DATA_VALIDADE_RECEPCAO"_s).toInt(), 1);

    // A refused unloading expense leaves neither its description nor its key.
    abre(1, {{u"CODIGO_DESPESA_DESCARGA"_s, u"DDEB"_s}, {u"DESCRICAO_DESPESA_DESCARGA"_s, u"X"_s},
             {u"SEQUENCIAL_TIPO_DESPESA_DESCAR"_s, 82}});
    // Any message will do here, since the wording is compared in the refusal cases.
    EXPECT_NE(grava(), QString());
    EXPECT_TRUE(campo(u"DESCRICAO_DESPESA_DESCARGA"_s).isNull());
    EXPECT_TRUE(campo(u"SEQUENCIAL_TIPO_DESPESA_DESCAR"_s).isNull());
}

// The issuer's and the layout's checks stay silent while their control has the focus.
TEST_F(AbasLogistica, SaveIsSilentWhileTheControlConcernedHasTheFocus) {
    // The grid appears under two names, its own and that of the layout's row, because the focus
    // may be recorded as either and both must silence the check.
    const struct {
        Valores valores;
        QString focado;
    } casos[] = {
        {{{u"CODIGO_EMITENTE"_s, 1011}}, u"edtEmitente"_s},
        {{{u"LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s, 8}}, u"cxDBVerticalGrid1"_s},
        {{{u"LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s, 8}}, u"cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s},
        {{{u"ID_LAYOUT_TESTEIRA_RECEPCAO"_s, 8}}, u"dbLayoutTesteira"_s},
    };
    for (const auto& c : casos) {
        abre(1, c.valores);
        // Set after the row is opened and before the check runs, as the check reads it to decide
        // whether to speak.
        ctx->focado = c.focado;
        dialogos.clearShown();
        // Silent does not mean accepted: the post is still aborted. The handler is called directly
        // so that the exception itself can be observed.
        EXPECT_THROW(MainTableBeforePost(*ctx), platform::Abort) << qPrintable(c.focado);
        EXPECT_EQ(dialogos.logLines(), QStringList{}) << qPrintable(c.focado);
    }
}

// ---- On the editor.

struct AbasLogisticaTela : AbasLogistica {
    // Opens the editor on company 1 with the given values in place of the stored ones. The helpers
    // below work on `ed`, so a test calls this first.
    TF_ParametrosVendaDetalhe& mostra(const Valores& valores = {}) { return mostraEditor(1, valores); }

    platform::ui::PropertyGrid* grade() { return ed->controle<platform::ui::PropertyGrid>(u"cxDBVerticalGrid1"_s); }
    // A row bound to a column is named after the grid and the column. Rows that start with VG_
    // have no column and are addressed by their full name.
    QString linhaGrade(const char* coluna) { return u"cxDBVerticalGrid1"_s + QLatin1String(coluna); }
    // What the dialog service logs of a text with a carriage return.
    static QString comoRegistrada(QString texto) { return texto.replace(u'\r', u"\\r"_s); }
    // The user clicks the grid row's item (a radio item or the toggle).
    void clica(const char* coluna, int item = 0) {
        // The row must hold either a radio group or a button, as nothing else is handled. `item`
        // matters only for the group; a toggle ignores it and changes state at each click.
        QWidget* w = grade()->editor(linhaGrade(coluna));
        if (auto* g = qobject_cast<platform::ui::DataRadioGroup*>(w))
            g->chooseItem(item);
        else
            qobject_cast<QAbstractButton*>(w)->click();
    }
};

// Both expense fields go through the same steps; only the wording for an unknown code differs
// between them.
TEST_F(AbasLogisticaTela, CreditExpensesRefuseDebitAndUnknownTypes) {
    // The sector fee is on because its expense field is read-only otherwise.
    mostra({{u"TAXA_ENTREGA_SETOR"_s, 1}});
    const struct {
        const char* edit;
        const char* descricao;
        const char* chave;
        QString naoEncontrada;
    } edits[] = {
        {"edtDespesaDescarga", "DESCRICAO_DESPESA_DESCARGA", "SEQUENCIAL_TIPO_DESPESA_DESCAR", mensagens::TipoDespesaInvalido},
        {"edtDespesaTaxaEntrega", "DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA", mensagens::TipoDespesaTaxaEntregaInvalido},
    };
    for (const auto& e : edits) {
        const QString edit = QLatin1String(e.edit), descricao = QLatin1String(e.descricao), chave = QLatin1String(e.chave);
        // A good code comes first, so that description and key are filled and the refusals below
        // have something to clear.
        EXPECT_EQ(digita(edit, u"DCRE"_s), QString()) << e.edit;
        EXPECT_EQ(campo(descricao).toString(), u"DESCARGA CRÉDITO"_s);
        EXPECT_EQ(campo(chave).toInt(), 81);
        // DDEB exists but is of the debit kind, whereas NADA does not exist at all, so the two are
        // refused with different messages.
        for (const auto& [codigo, mensagem] : {std::pair{u"DDEB"_s, mensagens::TipoDespesaNaoCredito}, std::pair{u"NADA"_s, e.naoEncontrada}}) {
            EXPECT_EQ(digita(edit, codigo), u"WARNING\t"_s + mensagem) << e.edit;
            EXPECT_TRUE(campo(descricao).isNull());
            EXPECT_TRUE(campo(chave).isNull());
            // The focus goes back to the field, so that the user can correct the code at once.
            EXPECT_EQ(ed->controleFocado(), edit);
        }
    }
    // Unticking the delivery fee by sector clears its code, description and key.
    digita(u"edtDespesaTaxaEntrega"_s, u"DCRE"_s);
    ed->controle<QAbstractButton>(u"ckbCalcularTaxaEntregaSetor"_s)->click();
    for (const char* c : {"CODIGO_DESPESA_TAXA_ENTREGA", "DESCRICAO_DESPESA_TAXA_ENTREGA", "DESPESA_TAXA_ENTREGA"})
        EXPECT_TRUE(campo(QLatin1String(c)).isNull()) << c;
    // The field is made read-only, while its search button is disabled.
    EXPECT_TRUE(ed->controle<QLineEdit>(u"edtDespesaTaxaEntrega"_s)->isReadOnly());
    EXPECT_FALSE(ed->controle(u"btnDespesaTaxaEntrega"_s)->isEnabled());
}

TEST_F(AbasLogisticaTela, IssuerSuppliersAndLocalCompany) {
    mostra();
    // Entity 1011 exists but is not a carrier, so it is reported as not found and no name is
    // shown.
    EXPECT_EQ(digita(u"edtEmitente"_s, 1011), u"WARNING\t"_s + mensagens::EmitenteNaoLocalizado);
    EXPECT_TRUE(campo(u"RAZAO_EMITENTE"_s).isNull());
    EXPECT_EQ(digita(u"edtEmitente"_s, 1031), QString());
    EXPECT_EQ(campo(u"RAZAO_EMITENTE"_s).toString(), u"TRANSPORTES RODOFRIO LTDA"_s);

    EXPECT_EQ(digita(u"DBEdit32"_s, 881), u"ERROR\t"_s + mensagens::FornecedorFreteInativo);
    // The refused supplier code stays in the row, unlike the keys of the refused expenses, which
    // are cleared.
    EXPECT_EQ(campo(u"FORNECEDOR_FRETE"_s).toInt(), 881);
    EXPECT_EQ(digita(u"DBEdit32"_s, 882), QString());
    EXPECT_EQ(campo(u"DESC_FORNECEDOR_FRETE"_s).toString(), u"RODOFRIO FORNECEDOR"_s);

    // A blank local company is a valid choice and not an error: the description then shows a fixed
    // text for it.
    for (const auto& [edit, descricao] : {std::pair{u"DBEdit35"_s, u"EMPRESA_LOCAL"_s}, std::pair{u"DBEdit71"_s, u"EMPRESA_LOCAL_RECEBER"_s}}) {
        EXPECT_EQ(digita(edit, QVariant()), QString());
        EXPECT_EQ(campo(descricao).toString(), mensagens::EmpresaLocalDoTitulo);
    }

    // The CT-e settings follow their check box.
    auto* cte = ed->controle<QAbstractButton>(u"DBCheckBox57"_s);
    // Two clicks cover both directions, whatever state the stored row starts in.
    for (int vez = 0; vez < 2; ++vez) {
        cte->click();
        EXPECT_EQ(ed->controle(u"GroupBox25"_s)->isEnabled(), cte->isChecked());
    }
}

// Follows the grid's controlling rows one after another. Each has its own effect on what depends
// on it: hiding the row, disabling it, clearing its value or setting another, and these are not
// interchangeable.
TEST_F(AbasLogisticaTela, ExpeditionRowsFollowTheirControllingRows) {
    // All the controlling options start on and their dependents filled, so each click below has
    // something to change.
    mostra({{u"TIPO_EXPEDICAO"_s, u"B"_s}, {u"UTILIZA_ETIQUETA_RAST"_s, 1}, {u"TIPO_BALANCA_EXPEDICAO"_s, u"L"_s},
            {u"UTILIZA_AREA_SEPARACAO"_s, 1}, {u"ID_CAMARA_SEPARACAO"_s, 1}, {u"UTILIZA_REMESSA_ARMAZENAGEM"_s, 1},
            {u"DIRETORIO_ARQUIVO_ARMAZENAGEM"_s, u"/troca"_s}, {u"TIPO_MOV_DEV_ARMAZEM"_s, 2}});
    EXPECT_EQ(grade()->columnWidth(0), 460);
    const QString rast = linhaGrade("UTILIZA_ETIQUETA_RAST");
    EXPECT_FALSE(grade()->item(rast)->isHidden());

    clica("TIPO_EXPEDICAO", 0);  // Leitor
    // Hiding the row also sets its value to 0, so a hidden option cannot stay on in the stored
    // row.
    EXPECT_TRUE(grade()->item(rast)->isHidden());
    EXPECT_EQ(campo(u"UTILIZA_ETIQUETA_RAST"_s).toInt(), 0);
    clica("TIPO_EXPEDICAO", 1);  // Balança
    EXPECT_FALSE(grade()->item(rast)->isHidden());

    // This scale type switches automatic label printing on by itself.
    clica("TIPO_BALANCA_EXPEDICAO", 1);  // Toledo
    EXPECT_EQ(campo(u"IMPRESSAO_ETIQUETA_AUTOMATICO"_s).toInt(), 1);
    clica("TIPO_BALANCA_EXPEDICAO", 0);  // Líder
    // Put back to 1 by hand, so that the 0 expected after the next click can only come from the
    // closing option.
    ed->escreve(u"IMPRESSAO_ETIQUETA_AUTOMATICO"_s, 1);
    clica("FECHAMENTO_EXPEDICAO", 1);
    EXPECT_EQ(campo(u"IMPRESSAO_ETIQUETA_AUTOMATICO"_s).toInt(), 0);

    // The toggle starts on, so this click turns the separation area off and the chamber with it.
    clica("UTILIZA_AREA_SEPARACAO");
    EXPECT_TRUE(campo(u"ID_CAMARA_SEPARACAO"_s).isNull());
    EXPECT_FALSE(grade()->isRowEnabled(linhaGrade("ID_CAMARA_SEPARACAO")));
    clica("UTILIZA_AREA_SEPARACAO");
    EXPECT_TRUE(grade()->isRowEnabled(linhaGrade("ID_CAMARA_SEPARACAO")));
    // Turning the area on again enables the chamber row but does not bring back chamber 1, which
    // the first click cleared.
    EXPECT_TRUE(campo(u"ID_CAMARA_SEPARACAO"_s).isNull());

    clica("UTILIZA_REMESSA_ARMAZENAGEM");
    EXPECT_TRUE(campo(u"DIRETORIO_ARQUIVO_ARMAZENAGEM"_s).isNull());
    // The exchange directory is cleared but the return movement type keeps its 2; its row is only
    // disabled.
    EXPECT_EQ(campo(u"TIPO_MOV_DEV_ARMAZEM"_s).toInt(), 2);
    EXPECT_FALSE(grade()->isRowEnabled(linhaGrade("TIPO_MOV_DEV_ARMAZEM")));
}

// Three integer rows share one pattern, from showing the stored value to editing it and being
// switched off. They part at the end, where the value is either kept or cleared.
TEST_F(AbasLogisticaTela, IntegerRowsAreSpinEditsSwitchedByTheirControllingRows) {
    // The three controlling options start on, otherwise the spin edits would be read-only from the
    // beginning.
    mostra({{u"TRAVA_DATA_VALIDADE_EXPEDICAO"_s, 1}, {u"LIMITE_DIAS_ENTREGA"_s, 5}, {u"TIPO_TAMANHO_ETIQUETA_LOTE"_s, 1},
            {u"QUANTIDADE_ITENS_ETQ_LOTE"_s, 12}, {u"TIPO_TAMANHO_CARRINHO"_s, 1}, {u"QUANTIDADE_ITENS_CARRINHO"_s, 30}});
    const struct {
        const char* coluna;
        const char* controle;
        int valor;
        bool limpa;  // switching the controlling row off clears the value
    } casos[] = {
        {"LIMITE_DIAS_ENTREGA", "TRAVA_DATA_VALIDADE_EXPEDICAO", 5, false},
        {"QUANTIDADE_ITENS_ETQ_LOTE", "TIPO_TAMANHO_ETIQUETA_LOTE", 12, true},
        {"QUANTIDADE_ITENS_CARRINHO", "TIPO_TAMANHO_CARRINHO", 30, true},
    };
    for (const auto& c : casos) {
        const QString coluna = QLatin1String(c.coluna);
        auto* spin = qobject_cast<platform::ui::DataSpinEdit*>(grade()->valueEditor(linhaGrade(c.coluna)));
        // A row with any other kind of editor would give a null pointer here, so the test stops
        // before using it.
        ASSERT_NE(spin, nullptr) << c.coluna;
        EXPECT_EQ(spin->value(), c.valor) << c.coluna;
        EXPECT_TRUE(grade()->isRowEnabled(linhaGrade(c.coluna))) << c.coluna;
        // stepBy changes only what the widget shows. The end of editing is signalled by hand, as
        // no focus moves, and it is then that the value reaches the row, for instance 5 becoming
        // 6.
        spin->stepBy(1);
        Q_EMIT spin->editingFinished();
        EXPECT_EQ(campo(coluna).toInt(), c.valor + 1) << c.coluna;

        clica(c.controle, 0);  // off: "Não" or "Único"
        EXPECT_FALSE(grade()->isRowEnabled(linhaGrade(c.coluna))) << c.coluna;
        EXPECT_TRUE(spin->isReadOnly()) << c.coluna;
        // The delivery limit stays in the row at 6, while both quantities become null.
        EXPECT_EQ(campo(coluna).isNull(), c.limpa) << c.coluna;
    }
}

// Opening a row applies the enabling rules without their clearing, which belongs to the user's
// click. Otherwise merely looking at a company would change its values.
TEST_F(AbasLogisticaTela, AStoredRowOpensWithItsDependentRowsOffAndItsValuesKept) {
    mostra({{u"UTILIZA_AREA_SEPARACAO"_s, 0}, {u"ID_CAMARA_SEPARACAO"_s, 2}, {u"CONFIRMA_PESO_EXPEDICAO_TENDAL"_s, 0},
            {u"TIPO_EXPEDICAO"_s, u"L"_s}});
    EXPECT_FALSE(grade()->isRowEnabled(linhaGrade("ID_CAMARA_SEPARACAO")));
    // Chamber 2 is still there although the separation area is off.
    EXPECT_EQ(campo(u"ID_CAMARA_SEPARACAO"_s).toInt(), 2);
    EXPECT_TRUE(grade()->item(linhaGrade("UTILIZA_ETIQUETA_RAST"))->isHidden());
    // The exceptions button is off because the weight confirmation it goes with is stored as 0.
    EXPECT_FALSE(grade()->editor(u"VG_EXCECOES"_s)->findChild<QToolButton*>()->isEnabled());
    // The workstations of the company, by alias.
    EXPECT_EQ(grade()->editor(u"VG_ESTACOES_TRABALHO_CAIXARIA"_s)->findChild<QLineEdit*>()->text(), u"BALANÇA EXPEDIÇÃO 01"_s);
    EXPECT_EQ(grade()->editor(u"VG_ESTACOES_TRABALHO_CARNE_OSSO"_s)->findChild<QLineEdit*>()->text(), u"BALANÇA EXPEDIÇÃO 02"_s);
}

// The text shown is compared, not the value, since format and decimals differ from row to row.
TEST_F(AbasLogisticaTela, NumberRowsShowTheirFormatsAndStationRowsAreReadWhenDrawn) {
    mostra({{u"PESO_MINIMO_EXPEDICAO"_s, 60}, {u"PESO_MINIMO_BALANCAO"_s, -1500}, {u"DIAS_ALERTA_PEPS"_s, 3},
            {u"PERCENTUAL_TOLERANCIA_CARGA"_s, 2.5}});
    // The rows use a comma for decimals and a point for thousands: 60 shows as 60,00, while -1500
    // in a row with three decimals shows as -1.500,000. The days have no decimals.
    const struct {
        const char* coluna;
        QString mostrado;
    } casos[] = {
        {"PESO_MINIMO_EXPEDICAO", u"60,00"_s},
        {"PESO_MINIMO_BALANCAO", u"-1.500,000"_s},
        {"DIAS_ALERTA_PEPS", u"3"_s},
        {"PERCENTUAL_TOLERANCIA_CARGA", u"2,50"_s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(qobject_cast<QLineEdit*>(grade()->valueEditor(linhaGrade(c.coluna)))->text(), c.mostrado) << c.coluna;

    // A station allowed for boxed goods elsewhere shows the next time the row is drawn.
    host->execute(u"INSERT INTO TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO (ID_PARAMETRO_ESTACAO_EXPEDICAO, ID_PARAMETRO_BALANCA, "
                  "CODIGO_EMPRESA, PERMITE_CARNE_COM_OSSO, PERMITE_CAIXARIA) VALUES (3, 2, 1, 0, 1)"_s);
    // The station rows are read while being painted, so the row has to be on the current tab and
    // scrolled into view; grab() then forces the painting.
    ed->PageControl1->setCurrentWidget(ed->controle(u"TabSheetExp"_s));
    grade()->scrollToItem(grade()->item(u"VG_ESTACOES_TRABALHO_CAIXARIA"_s));
    ed->grab();
    // Both stations are now allowed for boxed goods, and their aliases are joined by a semicolon.
    EXPECT_EQ(qobject_cast<QLineEdit*>(grade()->valueEditor(u"VG_ESTACOES_TRABALHO_CAIXARIA"_s))->text(),
              u"BALANÇA EXPEDIÇÃO 01;BALANÇA EXPEDIÇÃO 02"_s);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(grade()->valueEditor(u"VG_ESTACOES_TRABALHO_CARNE_OSSO"_s))->isReadOnly());
}

// A missing layout blocks both ways out, saving and closing, with the same warning, until the
// option that asks for it is changed.
TEST_F(AbasLogisticaTela, CustomerLabelWithoutLayoutKeepsGravaAndClosingBack) {
    // The label is asked for and its layout is null. The exchange percentage starts at 0 and is
    // then set to 7, which makes a pending change and also shows whether anything was saved.
    mostra({{u"IMPRIME_ETQ_CLIENTE_EXPEDICAO"_s, u"P"_s}, {u"LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s, {}}, {u"PERCENTUAL_LIMITE_TROCA"_s, 0}});
    ed->escreve(u"PERCENTUAL_LIMITE_TROCA"_s, 7);
    dialogos.clearShown();
    EXPECT_THROW(ed->B_GravaClick(), platform::Abort);
    EXPECT_EQ(dialogos.logLines(), QStringList{u"WARNING\t"_s + comoRegistrada(mensagens::LayoutClienteExpedicaoObrigatorio)});
    // The log holds the carriage return in escaped form, so the raw message is checked separately
    // for a real one.
    EXPECT_TRUE(mensagens::LayoutClienteExpedicaoObrigatorio.contains(u"\rfoi marcado"_s));
    EXPECT_EQ(ed->PageControl1->currentWidget()->objectName(), u"TabSheetExp"_s);
    EXPECT_EQ(ed->controleFocado(), u"cxDBVerticalGrid1"_s);
    // The grid has the focus as a whole, and within it the layout's row is the current one.
    EXPECT_EQ(grade()->focusedRow(), u"cxDBVerticalGrid1LAYOUT_ETQ_CLIENTE_EXPEDICAO"_s);
    // The 7 typed above did not reach the database, so the refusal came before any writing.
    EXPECT_EQ(host->scalar(u"SELECT PERCENTUAL_LIMITE_TROCA FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s).toInt(), 0);

    dialogos.clearShown();
    ed->close();
    // The warning also stops the closing, and the editor stays on screen.
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(dialogos.logLines(), QStringList{u"WARNING\t"_s + comoRegistrada(mensagens::LayoutClienteExpedicaoObrigatorio)});

    // Takes the first obstacle away so that the next one shows: a separation area in use without
    // its chamber.
    ed->escreve(u"IMPRIME_ETQ_CLIENTE_EXPEDICAO"_s, u"N"_s);
    ed->escreve(u"UTILIZA_AREA_SEPARACAO"_s, 1);
    ed->escreve(u"ID_CAMARA_SEPARACAO"_s, QVariant());
    dialogos.clearShown();
    // Moves to the first tab, so that finding the expedition tab in front afterwards proves that
    // the refusal brought it there.
    ed->PageControl1->setCurrentIndex(0);
    EXPECT_THROW(ed->B_GravaClick(), platform::Abort);
    EXPECT_EQ(dialogos.logLines(), QStringList{u"WARNING\t"_s + mensagens::CamaraSeparacaoObrigatoria});
    EXPECT_EQ(ed->PageControl1->currentWidget()->objectName(), u"TabSheetExp"_s);
}

// Goes through the lookups run on leaving a field. They differ in what a refused code leaves
// behind: the blocking reason loses its key, while the pallet number stays.
TEST_F(AbasLogisticaTela, ReceptionLayoutsBlockingReasonAndObservation) {
    mostra();
    EXPECT_EQ(digita(u"dbLayoutTesteira"_s, 8), u"ERROR\t"_s + mensagens::layoutInativo(u"8"_s));
    EXPECT_EQ(ed->controleFocado(), u"dbLayoutTesteira"_s);
    // Layout 77 does not exist, whereas 8 exists but is inactive, and each has its own message.
    EXPECT_EQ(digita(u"dbLayoutTendal"_s, 77), u"ERROR\t"_s + mensagens::layoutInexistente(u"77"_s));
    EXPECT_EQ(digita(u"dbLayoutTendal"_s, 9), QString());
    EXPECT_EQ(campo(u"DESCRICAO_LAYOUT_TND_RECEPCAO"_s).toString(), u"ETIQUETA ATIVA"_s);

    EXPECT_EQ(digita(u"Edt_CodigoMotivoBloqueio"_s, u"DESB"_s), u"WARNING\t"_s + mensagens::motivoNaoBloqueio(u"DESBLOQUEIO"_s));
    // A reason of the unblocking kind leaves no key, so it cannot be stored by saving afterwards.
    EXPECT_TRUE(campo(u"ID_MOTIVO_BLOQUEIO"_s).isNull());
    EXPECT_EQ(digita(u"Edt_CodigoMotivoBloqueio"_s, u"QUAL"_s), QString());
    EXPECT_EQ(campo(u"ID_MOTIVO_BLOQUEIO"_s).toInt(), 82);

    EXPECT_EQ(digita(u"dbPalletRecepcaoPrd"_s, 4040),
              u"WARNING\t"_s + mensagens::palletNaoEncontrado(u"4040"_s));
    // Unlike the reason above, the unknown pallet is only warned about and its number remains in
    // the row.
    EXPECT_EQ(campo(u"ID_PALLET_RECEPCAO_PRODUTO"_s).toInt(), 4040);
}

// ---- The lists the expedition grid opens.

int linhas(testsupport::QuarnetFixture& f, const QString& sql) { return f.host->scalar(sql).toInt(); }

// Uses the list form without the editor around it, and compares the form's rows with the stored
// ones after each step.
TEST_F(AbasLogistica, WeighingExceptionsWriteAtOnceAndACancelledSearchLeavesNoRow) {
    TF_ParametrosVendaDetalheExcecoes form;
    // The second argument opens the list for reading only when true, so false leaves its buttons
    // usable.
    form.abre(1, false);
    const QString contagem = u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETRO_EXPEDICAO_TENDAL"_s;
    // The hook presses Cancel as soon as the search is shown, since the call that adds a product
    // goes on only after the search is over.
    dialogos.setOnShown([&](QWidget&) { F_PesquisaGlobalXE->B_Cancela->click(); });
    form.btnAdicionarProdutoClick();
    EXPECT_EQ(linhas(*this, contagem), 0);
    // The list is back in browse, so no half-made row waits to be posted by a later action.
    EXPECT_EQ(form.Lista.State(), platform::db::DataSetState::Browse);
    EXPECT_EQ(form.Lista.RecordCount(), 0);

    // Carcass products only, those already excepted left out.
    const auto oferecidos = [&] {
        // Each call does two things: it collects the codes on offer and then accepts the search,
        // so it also adds a product. The rows are read before OK is pressed, while the search
        // still shows them.
        QStringList codigos;
        dialogos.setOnShown([&](QWidget&) {
            auto* m = F_PesquisaGlobalXE->DataSource1;
            for (int r = 0; r < m->rowCount(); ++r)
                codigos << m->data(m->index(r, 0)).toString();
            F_PesquisaGlobalXE->B_OK->click();
        });
        form.btnAdicionarProdutoClick();
        return codigos;
    };
    const QStringList primeiros = oferecidos();
    ASSERT_TRUE(primeiros.contains(u"88001"_s));
    // As no product is excepted yet, the offer must match all the carcass products stored.
    EXPECT_EQ(linhas(*this, u"SELECT COUNT(*) FROM TARVO_VEN.PRODUTO WHERE TIPO_CLASSIFICACAO = 'CCO'"_s), primeiros.size());
    // OK takes the row the search stands on, which is the first one offered.
    const QString escolhido = primeiros.first();
    EXPECT_EQ(linhas(*this, contagem + u" T INNER JOIN TARVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO "
                                       "WHERE T.CODIGO_EMPRESA = 1 AND P.CODIGO_PRODUTO = "_s + escolhido), 1);
    // This call adds another product too, which is why the list has two rows below.
    EXPECT_FALSE(oferecidos().contains(escolhido));
    EXPECT_EQ(form.Lista.RecordCount(), 2);
    form.btnExcluirProdutoClick();
    // The deletion is already in the database, without a separate save.
    EXPECT_EQ(linhas(*this, contagem), 1);
}

// The same table serves both kinds of goods, and the form shows only those rows whose permission
// matches its kind.
TEST_F(AbasLogistica, WorkstationsListOnlyTheirKindAndAStationMayHaveARowForEach) {
    TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao form;
    // Chooses bone-in meat and must be set before abre(), which fills the list by it.
    form.v_caixaria = 0;
    form.abre(1, false);
    // The other station is allowed only for boxed goods, so it is not in this list.
    ASSERT_EQ(form.Lista.RecordCount(), 1);
    EXPECT_EQ(form.Lista.FieldByName(u"NOME_ALIAS"_s).AsString(), u"BALANÇA EXPEDIÇÃO 02"_s);
    // The boxed-goods station is offered for bone-in meat and gets a second row.
    dialogos.setOnShown([&](QWidget&) { F_PesquisaGlobalXE->B_OK->click(); });
    form.btnAdicionarProdutoClick();
    // Station 1 keeps its boxed-goods row and gains another for bone-in meat, instead of having
    // one row with both permissions.
    EXPECT_EQ(linhas(*this, u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO WHERE ID_PARAMETRO_BALANCA = 1"_s), 2);
    EXPECT_EQ(linhas(*this, u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO WHERE ID_PARAMETRO_BALANCA = 1 "
                             "AND PERMITE_CARNE_COM_OSSO = 1 AND PERMITE_CAIXARIA = 0"_s), 1);
    EXPECT_EQ(form.Lista.RecordCount(), 2);

    // Opened for reading only, the list disables adding and deleting.
    form.abre(1, true);
    EXPECT_FALSE(form.btnAdicionarProduto->isEnabled());
    EXPECT_FALSE(form.btnExcluirProduto->isEnabled());
}

// ---- Through the list, as the user saves.

struct AbasLogisticaLista : AbasLogistica {
    std::unique_ptr<TF_ParametrosVenda> tela;
    // Called for the editor without a check, so a test sets it before opening one. The hook does
    // not close the editor, so each body ends with a click on save or exit.
    std::function<void(TF_ParametrosVendaDetalhe&)> noEditor;
    // Called for the other windows, if set; the only user here is the stations test.
    std::function<void(QWidget&)> noOutro;

    void SetUp() override {
        AbasLogistica::SetUp();
        tela = std::make_unique<TF_ParametrosVenda>();
        tela->show();
        // The list is shown before the hook is set, so the hook does not see it and deals only
        // with windows opened later.
        dialogos.setOnShown([this](QWidget& w) {
            if (auto* editor = qobject_cast<TF_ParametrosVendaDetalhe*>(&w))
                noEditor(*editor);
            else if (noOutro)
                noOutro(w);
        });
    }
    // Reads the stored row through the test's own session, so it gives what was really written and
    // not what the editor holds.
    QVariant salvo(const char* coluna, int empresa) {
        return host->scalar(u"SELECT %1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = %2"_s.arg(QLatin1String(coluna)).arg(empresa));
    }
};

// A new row has nothing in the database until it is saved, so its observation has to be written in
// the same save as the rest.
TEST_F(AbasLogisticaLista, ANewRowStoresTheBlockAndItsObservationInOneGrava) {
    // The user gets company 4, and its parameters are deleted, so that it can be chosen for a new
    // row.
    host::users::defineEmpresas(*host, u"ana"_s, {1, 3, 4});
    host->execute(u"DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s);
    noEditor = [&](TF_ParametrosVendaDetalhe& editor) {
        auto* combo = editor.DBLookupComboBox1;
        const int item = combo->findData(4);
        // Ends the body when company 4 is not offered, before index -1 would be used.
        ASSERT_GE(item, 0);
        combo->setCurrentIndex(item);
        // Setting the index from code does not emit activated(), so the signal is sent as if the
        // user had picked the item.
        emit combo->activated(item);
        editor.controle<QAbstractButton>(u"CkB_AtivaBloqueioAutomaticoEtiquetas"_s)->click();
        EXPECT_TRUE(editor.controle(u"Edit_CodigoSetor"_s)->isEnabled());
        // Ticking the block on a row without an observation proposes the default text.
        EXPECT_EQ(editor.texto(u"Memo_ObservacaoBloqueioEtiquetas"_s), mensagens::ObservacaoBloqueioPadrao);
        // Code and key are both written directly, as no lookup runs on leaving a field here.
        editor.escreve(u"CODIGO_SETOR"_s, u"QLD"_s);
        editor.escreve(u"ID_SETOR_INDUSTRIA"_s, 82);
        editor.escreve(u"CODIGO_MOTIVO_BLOQUEIO"_s, u"QUAL"_s);
        editor.escreve(u"ID_MOTIVO_BLOQUEIO"_s, 82);
        // Fills in what else a new row needs, so that the save is not refused for another reason.
        testsupport::preencheNovaLinha(editor);
        editor.B_Grava->click();
    };
    tela->btnNovo->click();
    EXPECT_EQ(salvo("ATIVA_BLOQUEIO_DEVOLUCAO", 4).toInt(), 1);
    EXPECT_EQ(salvo("ID_SETOR_INDUSTRIA", 4).toInt(), 82);
    EXPECT_EQ(salvo("ID_MOTIVO_BLOQUEIO", 4).toInt(), 82);
    EXPECT_EQ(salvo("OBSERVACAO", 4).toString(), mensagens::ObservacaoBloqueioPadrao);
}

// The observation is edited in a dataset of its own, apart from the parameter row, and both must
// follow the same decision to save or drop.
TEST_F(AbasLogisticaLista, AStoredRowsObservationIsWrittenAndCancelledByNoOnClosing) {
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET OBSERVACAO = 'ANTES', ATIVA_BLOQUEIO_DEVOLUCAO = 0 WHERE CODIGO_EMPRESA = 1"_s);
    // Makes the list read the rows after the UPDATE above.
    tela->btnLocalizaClick();
    noEditor = [&](TF_ParametrosVendaDetalhe& editor) {
        auto* memo = editor.controle<platform::ui::DataMemo>(u"Memo_ObservacaoBloqueioEtiquetas"_s);
        // With the block off the memo is read-only, so the text is changed through its dataset.
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->toPlainText(), u"ANTES"_s);
        editor.dataset(u"Q_ObservacaoBloqueioDevolucao"_s)->Edit();
        editor.dataset(u"Q_ObservacaoBloqueioDevolucao"_s)->FieldByName(u"OBSERVACAO"_s).setValue(u"DEPOIS"_s);
        // Changes the main row as well, so that both datasets are pending when the editor is left.
        editor.escreve(u"PERCENTUAL_LIMITE_TROCA"_s, 3);
        // Queued before the exit click, which asks about the pending changes.
        dialogos.enqueue(u"No"_s);
        editor.B_Sair->click();
    };
    tela->btnAltera->click();
    EXPECT_EQ(salvo("OBSERVACAO", 1).toString(), u"ANTES"_s);

    // Here only the observation changes and the parameter row does not, and saving must still
    // write it.
    noEditor = [&](TF_ParametrosVendaDetalhe& editor) {
        editor.dataset(u"Q_ObservacaoBloqueioDevolucao"_s)->Edit();
        editor.dataset(u"Q_ObservacaoBloqueioDevolucao"_s)->FieldByName(u"OBSERVACAO"_s).setValue(u"DEPOIS"_s);
        editor.B_Grava->click();
    };
    tela->btnAltera->click();
    EXPECT_EQ(salvo("OBSERVACAO", 1).toString(), u"DEPOIS"_s);
}

// The stations are stored apart from the parameter row, and their window opens only after the row
// has been saved.
TEST_F(AbasLogisticaLista, TheStationsButtonSavesTheRowFirst) {
    // The permission is on so that the stations button can be clicked, and the percentage starts
    // at 0 so that a 9 found later must come from the editor.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET PERMISSAO_ESTACAO_EXPEDICAO = 1, PERCENTUAL_LIMITE_TROCA = 0 WHERE CODIGO_EMPRESA = 1"_s);
    tela->btnLocalizaClick();
    QVariant salvoAoAbrir;
    QString titulo;
    noOutro = [&](QWidget& w) {
        if (auto* f = qobject_cast<TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao*>(&w)) {
            // Read while the stations window is open, which is the only moment that proves the row
            // was saved before and not on leaving.
            salvoAoAbrir = salvo("PERCENTUAL_LIMITE_TROCA", 1);
            titulo = f->windowTitle();
            // The window has to be closed here, as the click in the editor waits for it.
            f->B_Sair->click();
        }
    };
    noEditor = [&](TF_ParametrosVendaDetalhe& editor) {
        editor.escreve(u"PERCENTUAL_LIMITE_TROCA"_s, 9);
        auto* g = editor.controle<platform::ui::PropertyGrid>(u"cxDBVerticalGrid1"_s);
        g->editor(u"VG_ESTACOES_TRABALHO_CARNE_OSSO"_s)->findChild<QToolButton*>()->click();
        // After the save the row goes back into edit, so the user can carry on changing it.
        EXPECT_EQ(editor.linha().State(), platform::db::DataSetState::Edit);
        editor.B_Sair->click();
    };
    tela->btnAltera->click();
    EXPECT_EQ(salvoAoAbrir.toInt(), 9);
    // The title names the kind of goods, which shows that the button opened the bone-in list and
    // not the one for boxed goods.
    EXPECT_EQ(titulo, u"Estações de Trabalho Permitidas - Carne com Osso"_s);
}

}  // namespace
