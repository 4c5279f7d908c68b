// Tab "Devolução Nota de Saída": how returns of sold goods settle titles, cancel granted
// abatements and compensate, the weight-loss tolerance, and their checks on save.
#include "U_ParametrosVendaDetalhe.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"

#include <QLabel>
#include <QAbstractButton>
#include <QLayout>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Builds the descriptor of the sales-return tab: controls, lookups with their exit handlers,
// enabling rules, and numbered steps for showing and saving the form. A code refused on leaving
// its edit is cleared from the row with its description, and Abort stops the exit. Two key columns
// have no control here: CONTA_COMPENSACAO_DEV is written when the bank account edit is left, and
// ESPECIE_COMISSAO_CANCELAMENTO is resolved in save step 19. Step 20 tests that second column, so
// it has to follow step 19.
constexpr auto kTiposBaixa = R"(SELECT CODIGO_TIPO_BAIXA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.TIPO_BAIXA
 WHERE TIPO = 'N'
 ORDER BY DESCRICAO)";

// The same two conditions are repeated as text in the condition of the instruction lookup, so that
// a typed code is held to the rows this list offers. Change both together, or the search would
// offer codes that the exit refuses.
constexpr auto kInstrucoes = R"(SELECT CODIGO_INSTRUCAO_COBRANCA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.INSTRUCAO_COBRANCA
 WHERE CAMPO_MODIFICACAO = 'A'
   AND TIPO_MODIFICACAO = 'S'
 ORDER BY CODIGO_INSTRUCAO_COBRANCA)";

constexpr auto kOcorrencias = R"(SELECT ID_OCORRENCIA_PAGAR AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.OCORRENCIA_PAGAR
 WHERE CAMPO_MODIFICACAO = 'A'
 ORDER BY ID_OCORRENCIA_PAGAR)";

constexpr auto kEspeciesComissao = R"(SELECT CODIGO_ESPECIE AS "Código", NOME AS "Descrição"
  FROM TARVO_FIN.ESPECIE_COMISSAO
 WHERE OPERACAO = 'C'
 ORDER BY CODIGO_ESPECIE)";

// The company is a named parameter here, so the list holds one company's active accounts. The user
// sees and picks the account number, while the row also needs the account's sequential;
// saiContaBancaria makes that translation.
constexpr auto kContas = R"(SELECT NUMERO_CONTA AS "Número Conta", NOME AS "Nome"
  FROM TARVO_FIN.CONTA_CORRENTE
 WHERE ATIVA = 'S'
   AND CODIGO_EMPRESA = :EMPRESA
 ORDER BY NUMERO_CONTA)";

// %1 is a column name, filled with QString::arg before the query is used: with RECEBER the last
// condition becomes AND RECEBER = 1, with PAGAR it becomes AND PAGAR = 1. One text thus serves
// both write-off lookups of the compensation box.
constexpr auto kTiposBaixaCompensacao = R"(SELECT CODIGO_TIPO_BAIXA AS "Código", SUBSTR(DESCRICAO, 1, 60) AS "Descrição"
  FROM TARVO_FIN.TIPO_BAIXA
 WHERE TIPO = 'CD'
   AND %1 = 1)";

// Resolves a typed number within one company, as the same number may exist in another. It does not
// filter on ATIVA, so a number left out of the search list can still be resolved when typed.
constexpr auto kContaCorrente = R"(SELECT SEQUENCIAL_CONTA_CORRENTE FROM TARVO_FIN.CONTA_CORRENTE
 WHERE NUMERO_CONTA = :NUMERO_CONTA AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";

const QString kPagina = QStringLiteral("TabSheet24");

// A code edit refused as in the handlers of the tab: warning, code and description cleared, focus kept.
DescritorLookup estrita(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                        const QString& descricao, const QString& pesquisa, int saida, const QString& tabela,
                        const QString& campo, const QString& chave, const QString& condicao, const QString& mensagem) {
    DescritorLookup l =
        lookup(coluna, edit, botao, rotulo, descricao, pesquisa, saida, tabela, campo, chave, condicao);
    // Search defaults shared by the lookups of this tab. The write-off type of the return is the
    // exception: it sets them to 2 and 1 after calling this function, so a change here does not
    // reach it.
    l.colunaPadrao = 1;
    l.operadorPadrao = 2;
    l.mensagem = mensagem;
    return l;
}

// retornaContaCorrente: the company's bank account with the number, 0 when there is none.
QVariant retornaContaCorrente(TF_ParametrosVendaDetalhe& ed, const QString& numero) {
    Query q(&ed.sessao(), QString::fromUtf8(kContaCorrente));
    q.setParam(QStringLiteral("NUMERO_CONTA"), numero);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
    q.Open();
    // 0 instead of null lets the caller go on to its description query with a plain value. If the
    // query gives several rows, the first one is taken.
    return q.IsEmpty() ? QVariant(0) : q.Fields(0).Value();
}

// Exit handler of the bank account edit. The user types the account number, but the lookup's key
// is the sequential, so the number is resolved first and the name is then read by that sequential.
// For example, a number whose account has sequential 77 puts 77 in CONTA_COMPENSACAO_DEV, and the
// name is searched with 77, not with the typed text. The three columns describe one account and
// are cleared together, so that no sequential stays behind without its number.
void saiContaBancaria(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    const QStringList colunas{QStringLiteral("CONTA_COMPENSACAO_DEV"), QStringLiteral("CONTA_BANCARIA"),
                              QStringLiteral("DESCRICAO_CONTA")};
    // Read from the edit, not from the row, and trimmed: a text of blanks counts as empty and
    // takes the clearing path below, with no warning.
    const QString numero = ed.controle<platform::ui::DataEdit>(d.edit)->text().trimmed();
    if (numero.isEmpty()) {
        for (const QString& c : colunas)
            ed.escreve(c, {});
        return;
    }
    const QVariant sequencial = retornaContaCorrente(ed, numero);
    // Written before the account is confirmed, so an unknown number leaves 0 here for a moment.
    // The clearing loop after the warning removes it; without that loop the row would keep a
    // sequential for a refused number.
    ed.escreve(QStringLiteral("CONTA_COMPENSACAO_DEV"), sequencial);
    const auto nome = primeiraLinha(ed.sessao(), consultaPorChave(d.tabela, d.campo, d.chave), sequencial, ed.empresa());
    if (nome) {
        ed.escreve(d.colunaDescricao, *nome);
        return;
    }
    dialogs().message(MessageKind::Warning, d.mensagem, {Button::Ok});
    for (const QString& c : colunas)
        ed.escreve(c, {});
    ed.controle(d.edit)->setFocus(Qt::OtherFocusReason);
    // Leaves the handler as refused once the user has been told and the focus is back on the edit.
    // Returning normally would let the exit count as accepted.
    throw platform::Abort();
}

// DBCheckBox16Click: the write-off type shows while title abatement is on.
void DBCheckBox16Click(TF_ParametrosVendaDetalhe& ed) {
    // Hides the edit's parent widget, so whatever shares that container disappears with it. Only
    // the visibility changes: a code already in CODIGO_BAIXA_DEVOLUCAO stays in the row when the
    // box is unticked, and save step 12 asks for it only while the box is on.
    ed.controle(QStringLiteral("DBEdit23"))->parentWidget()->setVisible(ed.marcado(QStringLiteral("DBCheckBox16")));
}

// HabilitaCancelamentoAbatimento: a cancellation code already shown is locked.
void HabilitaCancelamentoAbatimento(TF_ParametrosVendaDetalhe& ed) {
    // These names are the keys of the rules declared in a.regras. A renamed or added cancellation
    // rule has to be changed in both places, or it is not applied from here.
    for (const QString& regra : {QStringLiteral("CancelamentoInstrucao"), QStringLiteral("CancelamentoOcorrencia"),
                                 QStringLiteral("CancelamentoEspecie")})
        ed.aplica(regra);
}

// Builds one lock: the edit and its search button are enabled while the edit's text is empty. It
// reads what the control shows, trimmed, so blanks still count as empty. The lambda keeps its own
// copy of the edit's name, because it is called long after this function has returned.
RegraHabilitacao cancelamento(const QString& nome, const QString& edit, const QString& botao) {
    return {.nome = nome,
            .teste = [edit](TF_ParametrosVendaDetalhe& ed) { return ed.texto(edit).trimmed().isEmpty(); },
            .alvos = {edit, botao},
            .cores = true};
}

}  // namespace

AbaEditor abaDevolucaoNotaSaida() {
    const QString aba = kPagina;
    const QString receber = QStringLiteral("GroupBox45");
    const QString pagar = QStringLiteral("GroupBox46");
    const QString compensacao = QStringLiteral("GroupBox47");
    const QString quebra = QStringLiteral("GroupBox48");

    AbaEditor a;
    a.pagina = aba;
    a.secao = 9;
    a.containers = {
        {receber, QStringLiteral("Cancelamento Abatimento Concedido (Titulo Receber)"), aba, DescritorContainer::Grupo, true},
        {pagar, QStringLiteral("Cancelamento Abatimento Concedido (Titulo Pagar)"), aba, DescritorContainer::Grupo, true},
        {compensacao, QStringLiteral("Compensação de Devolução"), aba, DescritorContainer::Grupo, true},
        {quebra, QStringLiteral("Quebra Peso"), aba, DescritorContainer::Grupo, true},
    };
    // CONTA_BANCARIA is the number the user types; the sequential that goes with it has no field
    // in this list. The same holds for CODIGO_ESPECIE_CREDITO, whose sequential goes to
    // ESPECIE_COMISSAO_CANCELAMENTO.
    a.campos = {
        marcador(aba, QStringLiteral("Utiliza Abatimento de Título"), QStringLiteral("DBCheckBox16"), QStringLiteral("ABATIMENTO_TITULO_DEVOLUCAO")),
        campo(aba, QStringLiteral("Tipo Baixa"), QStringLiteral("DBEdit23"), QStringLiteral("CODIGO_BAIXA_DEVOLUCAO"), TipoCampo::Numero),
        marcador(aba, QStringLiteral("Incluir Número Nota Venda Na Observação do Registro de Entrada"),
                 QStringLiteral("chkIncluirNotaDevRegEntrada"), QStringLiteral("INCLUIR_NOTA_DEV_REG_ENTRADA")),
        marcador(aba, QStringLiteral("Incluir Fretes"), QStringLiteral("DBCheckBox18"), QStringLiteral("INCLUIR_FRETES")),
        marcador(aba, QStringLiteral("Manter a Rastreabilidade das Caixas Expedidas ao Refaturar"), QStringLiteral("DBCheckBox69"),
                 QStringLiteral("RASTREABILIDADE_REFATURAMENTO")),
        marcador(aba, QStringLiteral("Permitir NFe's não autorizadas"), QStringLiteral("DBCheckBox70"),
                 QStringLiteral("PERMITE_NFE_NAO_AUTORIZADA_DEV")),
        marcador(aba, QStringLiteral("Realizar Automaticamente a Devolução de Desconto do Acordo Comercial (Nota de Entrada)"),
                 QStringLiteral("DBCheckBox71"), QStringLiteral("GERA_DESC_TIT_ACORDO_COMERCIAL")),
        marcador(aba, QStringLiteral("Permite Expedir Etiquetas com um processo de Dovolução em Aberto"), QStringLiteral("DBCheckBox72"),
                 QStringLiteral("EXPEDIR_COM_UMA_DEV_PENDENTE")),
        marcador(aba, QStringLiteral("Incluir Número do Boletim de Ocorrência nos Dados Adicionais do DANFE"), QStringLiteral("DBCheckBox73"),
                 QStringLiteral("ADD_BO_INFORM_ADICIONAIS_NFE")),
        campo(receber, QStringLiteral("Instrução Cancelamento"), QStringLiteral("DBEdit95"), QStringLiteral("INSTRUCAO_COB_CANCELAMENTO"), TipoCampo::Numero),
        campo(pagar, QStringLiteral("Ocorrência Titulo Pagar"), QStringLiteral("DBEdit96"), QStringLiteral("OCORRENCIA_PAGAR_CANCELAMENTO"), TipoCampo::Numero),
        campo(pagar, QStringLiteral("Espécie Crédito Comissão"), QStringLiteral("DBEdit97"), QStringLiteral("CODIGO_ESPECIE_CREDITO")),
        campo(compensacao, QStringLiteral("Conta Bancária"), QStringLiteral("DBEDT_Conta"), QStringLiteral("CONTA_BANCARIA")),
        campo(compensacao, QStringLiteral("Tipo Baixa Receber"), QStringLiteral("DBEDT_BaixaReceber"), QStringLiteral("TIPO_BAIXA_COMPEN_DEV_RECEBER"), TipoCampo::Numero),
        campo(compensacao, QStringLiteral("Tipo Baixa Pagar"), QStringLiteral("DBEDT_BaixaPagar"), QStringLiteral("TIPO_BAIXA_COMPEN_DEV_PAGAR"), TipoCampo::Numero),
        campo(quebra, QStringLiteral("Peso limite para Ajuste Estoque Automático"), QStringLiteral("DBEdit99"),
              QStringLiteral("LIMITE_QUEBRA_PESO"), TipoCampo::Numero),
    };

    // Built by the shared helper, but with neither a condition nor a message of its own, and
    // without the Estrita flag that the other declared code lookups carry.
    DescritorLookup tipoBaixa = estrita(QStringLiteral("CODIGO_BAIXA_DEVOLUCAO"), QStringLiteral("DBEdit23"), QStringLiteral("b_BaixaDev"),
                                        QStringLiteral("DBText23"), QStringLiteral("DESCRICAO_BAIXA_DEVOLUCAO"),
                                        QString::fromUtf8(kTiposBaixa), Simples, QStringLiteral("TARVO_FIN.TIPO_BAIXA"),
                                        QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_TIPO_BAIXA"), {}, {});
    tipoBaixa.colunaPadrao = 2;
    tipoBaixa.operadorPadrao = 1;
    DescritorLookup instrucao = estrita(QStringLiteral("INSTRUCAO_COB_CANCELAMENTO"), QStringLiteral("DBEdit95"),
                                        QStringLiteral("SpeedButton44"), QStringLiteral("DBText95"),
                                        QStringLiteral("DESC_CANC_COBRANCA_TITULO"), QString::fromUtf8(kInstrucoes),
                                        IgnoraNulo | Estrita, QStringLiteral("TARVO_FIN.INSTRUCAO_COBRANCA"),
                                        QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"),
                                        QStringLiteral("campo_modificacao = 'A' and  tipo_modificacao  = 'S'"),
                                        mensagens::InstrucaoInvalida);
    // Adds a second check after the declared exit: the instruction must not generate a commission
    // reversal. The order matters, since the declared exit has first to settle whether the code
    // exists; if it throws, the query below is not reached.
    instrucao.tratador = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
        ed.saiComoDeclarado(d);
        const auto codigo = ed.campo(d.coluna);
        // An emptied code is accepted, as there is no instruction whose reversal flag could be
        // checked.
        if (codigo.IsNull())
            return;
        // Uses the lookup's own table, key and condition and changes only the column read, so the
        // flag comes from the same set of instructions that the declared exit accepts.
        const auto estorno = primeiraLinha(ed.sessao(), consultaPorChave(d.tabela, QStringLiteral("GERA_ESTORNO_COMISSAO"),
                                                                         d.chave, d.condicao),
                                           codigo.Value(), ed.empresa());
        // Only a row found with the flag at 0 passes. A flag of 1 fails the comparison and falls
        // through to the warning, and so does a code for which no row comes back.
        if (estorno && estorno->toDouble() == 0)
            return;
        dialogs().message(MessageKind::Warning, mensagens::InstrucaoGeraEstorno, {Button::Ok});
        ed.escreve(d.coluna, {});
        ed.escreve(d.colunaDescricao, {});
        ed.controle(d.edit)->setFocus(Qt::OtherFocusReason);
        throw platform::Abort();
    };
    DescritorLookup especie = estrita(QStringLiteral("CODIGO_ESPECIE_CREDITO"), QStringLiteral("DBEdit97"),
                                      QStringLiteral("b_EspeciedebitoComissao"), QStringLiteral("DBText97"),
                                      QStringLiteral("DESC_ESPECIE_CANCEL"), QString::fromUtf8(kEspeciesComissao),
                                      IgnoraNulo | Estrita, QStringLiteral("TARVO_FIN.ESPECIE_COMISSAO"),
                                      QStringLiteral("NOME"), QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("operacao = 'C' "),
                                      mensagens::EspecieCreditoInvalida);
    // The declared exit knows only the code and its description. When it refuses the code, the
    // sequential stored from an earlier code has to go too, or the row would hold a species that
    // is no longer shown. The exception is then passed on, so the exit stays refused. An accepted
    // code does not update the sequential here; save step 19 does.
    especie.tratador = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
        try {
            ed.saiComoDeclarado(d);
        } catch (const platform::Abort&) {
            ed.escreve(QStringLiteral("ESPECIE_COMISSAO_CANCELAMENTO"), {});
            throw;
        }
    };
    DescritorLookup conta = estrita(QStringLiteral("CONTA_BANCARIA"), QStringLiteral("DBEDT_Conta"), QStringLiteral("B_ContaBancaria"),
                                    QStringLiteral("DBText_Conta"), QStringLiteral("DESCRICAO_CONTA"), QString::fromUtf8(kContas),
                                    Simples, QStringLiteral("TARVO_FIN.CONTA_CORRENTE"), QStringLiteral("NOME"),
                                    QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), {}, mensagens::ContaCorrenteNaoLocalizada);
    // The declared exit would search by the key, which is the sequential, while the edit holds the
    // account number. That is why this lookup has a handler of its own.
    conta.tratador = saiContaBancaria;
    // For the two compensation lookups the flag column appears twice, once as the argument that
    // completes the search list and once in the condition for typed codes. Both must name the same
    // column, RECEBER or PAGAR, so that list and exit accept the same types.
    a.lookups = {
        tipoBaixa,
        instrucao,
        estrita(QStringLiteral("OCORRENCIA_PAGAR_CANCELAMENTO"), QStringLiteral("DBEdit96"), QStringLiteral("b_OcorrenciaPagar"),
                QStringLiteral("DBText96"), QStringLiteral("DESC_OCORRENCIA_CANCELAMENTO"), QString::fromUtf8(kOcorrencias),
                IgnoraNulo | Estrita, QStringLiteral("TARVO_FIN.OCORRENCIA_PAGAR"), QStringLiteral("DESCRICAO"),
                QStringLiteral("ID_OCORRENCIA_PAGAR"), QStringLiteral("campo_modificacao = 'A' "), mensagens::OcorrenciaInvalida),
        especie,
        conta,
        estrita(QStringLiteral("TIPO_BAIXA_COMPEN_DEV_RECEBER"), QStringLiteral("DBEDT_BaixaReceber"), QStringLiteral("B_BaixaReceber"),
                QStringLiteral("DBText_BaixaReceber"), QStringLiteral("DESCRICAO_RECEBER"),
                QString::fromUtf8(kTiposBaixaCompensacao).arg(QStringLiteral("RECEBER")), LimpaVazio | Estrita,
                QStringLiteral("TARVO_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_TIPO_BAIXA"),
                QStringLiteral("TIPO = 'CD' AND RECEBER = 1"), mensagens::TipoBaixaReceberInvalido),
        estrita(QStringLiteral("TIPO_BAIXA_COMPEN_DEV_PAGAR"), QStringLiteral("DBEDT_BaixaPagar"), QStringLiteral("B_BaixaPagar"),
                QStringLiteral("DBText_BaixaPagar"), QStringLiteral("DESCRICAO_PAGAR"),
                QString::fromUtf8(kTiposBaixaCompensacao).arg(QStringLiteral("PAGAR")), LimpaVazio | Estrita,
                QStringLiteral("TARVO_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_TIPO_BAIXA"),
                QStringLiteral("TIPO = 'CD' AND PAGAR = 1"), mensagens::TipoBaixaPagarInvalido),
    };

    // Each rule pairs an edit with its own search button, so a locked code cannot be replaced
    // through the search either. HabilitaCancelamentoAbatimento applies them by name.
    a.regras = {
        cancelamento(QStringLiteral("CancelamentoInstrucao"), QStringLiteral("DBEdit95"), QStringLiteral("SpeedButton44")),
        cancelamento(QStringLiteral("CancelamentoOcorrencia"), QStringLiteral("DBEdit96"), QStringLiteral("b_OcorrenciaPagar")),
        cancelamento(QStringLiteral("CancelamentoEspecie"), QStringLiteral("DBEdit97"), QStringLiteral("b_EspeciedebitoComissao")),
    };

    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // The unit label joins the layout of the row that holds the weight edit, and that row
        // widget is its parent, so Qt deletes it along with the row.
        QWidget* linhaPeso = ed.controle(QStringLiteral("DBEdit99"))->parentWidget();
        linhaPeso->layout()->addWidget(new QLabel(QStringLiteral("KG"), linhaPeso));
        // Both boxes run the same handler, which reads only DBCheckBox16, so a click on the other
        // one just sets the visibility again to what it should be. Passing the editor as context
        // ends the connections when the editor is destroyed.
        for (const QString& marcador : {QStringLiteral("DBCheckBox16"), QStringLiteral("chkIncluirNotaDevRegEntrada")})
            QObject::connect(ed.controle<QAbstractButton>(marcador), &QAbstractButton::clicked, &ed,
                             platform::ui::guarded(&ed, [&ed] { DBCheckBox16Click(ed); }));
    };
    // Opening the form causes no click, so step 10 has to set the visibility of the write-off type
    // from the loaded value. Step 17 then locks the cancellation codes that are already shown.
    a.formShow = {
        {10, DBCheckBox16Click},
        {17, HabilitaCancelamentoAbatimento},
    };
    // The locks depend on the text shown at the time they are applied, so they are worked out
    // again for a new row; otherwise those of the row shown before would stay.
    a.aposNovo = HabilitaCancelamentoAbatimento;

    // Step 12 refuses a ticked title abatement without a write-off type and names the tab and edit
    // to go to. Step 19 normalises and derives columns, and step 20 then refuses a payable
    // occurrence that has no commission species.
    a.gravacao = {
        {12, recusaQuando(e(igual(QStringLiteral("ABATIMENTO_TITULO_DEVOLUCAO"), 1), nulo(QStringLiteral("CODIGO_BAIXA_DEVOLUCAO"))),
                          {.mensagem = mensagens::AbatimentoSemTipoBaixa, .aba = kPagina, .controle = QStringLiteral("DBEdit23")})},
        {19,
         [](EditorContext& ctx) {
             auto limite = ctx.campo(QStringLiteral("LIMITE_QUEBRA_PESO"));
             // A missing limit is stored as 0, so the column does not reach the save as null or
             // empty.
             if (limite.IsNull() || limite.AsString().isEmpty())
                 limite.setValue(0);
             const auto codigo = ctx.campo(QStringLiteral("CODIGO_ESPECIE_CREDITO"));
             auto comissao = ctx.campo(QStringLiteral("ESPECIE_COMISSAO_CANCELAMENTO"));
             // The sequential is derived from the code, so without a code it is cleared. If an
             // occurrence is still filled in, step 20 then finds it without a species and refuses
             // the save.
             if (codigo.IsNull()) {
                 comissao.Clear();
                 return;
             }
             // Resolved again on every save that has a code, with the company of the row being
             // saved, whatever the column held before. This is what brings the sequential into
             // line after the code was changed on the tab.
             const auto sequencial = primeiraLinha(
                 ctx.sessao(),
                 consultaPorChave(QStringLiteral("TARVO_FIN.ESPECIE_COMISSAO"), QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                                  QStringLiteral("CODIGO_ESPECIE")),
                 codigo.Value(), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
             // recusa has to leave by throwing, because the next statement reads the result that
             // is missing in this case.
             if (!sequencial)
                 recusa(ctx, {.mensagem = mensagens::EspecieCreditoInvalida, .aba = kPagina, .controle = QStringLiteral("DBEdit97")});
             comissao.setValue(*sequencial);
         }},
        {20, recusaQuando(e(nao(nulo(QStringLiteral("OCORRENCIA_PAGAR_CANCELAMENTO"))),
                            nulo(QStringLiteral("ESPECIE_COMISSAO_CANCELAMENTO"))),
                          {.mensagem = mensagens::OcorrenciaSemEspecieEstorno})},
    };
    return a;
}
