// Tab "Parâmetros Gerais": general sales defaults, the sub-tabs "Transferência", "Pré-Cadastro
// de Cliente" and "Permissões", and their checks on save.
#include "U_ParametrosVendaDetalhe.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include <QTabWidget>

using platform::ui::MessageKind;

namespace {

// Lists the carriers for both carrier lookups of this tab. The name is held in V_ENTIDADE, so the
// inner join is what supplies it, and a carrier without an entity row does not appear. There is no
// company parameter: the list is the same whichever company is being edited.
constexpr auto kTransportadoras = R"(SELECT T.SEQUENCIAL_TRANSPORTADORA AS "Código", E.RAZAO_SOCIAL AS "Descrição"
  FROM TARVO_VEN.TRANSPORTADORA T
 INNER JOIN TARVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE
 ORDER BY E.RAZAO_SOCIAL)";

// The search offers the stockrooms of one company, so :EMPRESA has to be bound before it runs.
// There is no ORDER BY, so the row order is left to the database.
constexpr auto kAlmoxarifados = R"(SELECT CODIGO_ALMOXARIFADO AS "Código", NOME AS "Descrição"
  FROM TARVO_MAT.V_ALMOXARIFADO
 WHERE CODIGO_EMPRESA = :EMPRESA)";

// Returns the number the user knows, not the SEQUENCIAL_TABELA_PRECO key. The lookup built in
// abaParametrosGerais names that key separately in `extras`.
constexpr auto kTabelasPreco = R"(SELECT NUMERO_TABELA AS "Tabela", DESCRICAO AS "Nome"
  FROM TARVO_VEN.TABELA_PRECO
 WHERE CODIGO_EMPRESA = :EMPRESA)";

// Offers active categories only. One that was switched off after being chosen stays in the
// parameter row, which is why save step 16 looks at the stored value again.
constexpr auto kCategoriasEntrada = R"(SELECT SEQUENCIAL_CATEGORIA_ENTRADA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_MAT.CATEGORIA_NOTA_ENTRADA
 WHERE ATIVA = 1
 ORDER BY DESCRICAO)";

// Both filters have a counterpart on save: the 'R' operation in kCategoriaTransferencia (step 15)
// and the active state in step 10. Change them together, or the search offers a category that the
// save then refuses.
constexpr auto kCategoriasSaida = R"(SELECT /*PRG#4512*/ SEQUENCIAL_CATEGORIA_PEDIDO AS "Código", DESCRICAO AS "Categoria"
  FROM TARVO_VEN.CATEGORIA_PEDIDO
 WHERE OPERACAO = 'R'
   AND ATIVA = 1)";

// Staff users without a row in the list's table for the company.
QString usuariosSemPermissao(const QString& tabela) {
    // The table name cannot be a bind parameter, so it is put in as text, while the company stays
    // bound as :EMPRESA. The table must have the columns USUARIO and CODIGO_EMPRESA. The inner
    // query ties both: a user with a row for company 1 is left out there but still offered for
    // company 2.
    return QStringLiteral("SELECT F.USERNAME AS \"Usuário\"\n"
                          "  FROM TARVO_RH.FUNCIONARIO F\n"
                          " WHERE F.USERNAME IS NOT NULL\n"
                          "   AND NOT EXISTS (SELECT 1 FROM %1 X\n"
                          "                    WHERE X.USUARIO = F.USERNAME\n"
                          "                      AND X.CODIGO_EMPRESA = :EMPRESA)")
        .arg(tabela);
}

// Probe for save step 15: a row comes back when the category exists with operation 'R', and no row
// means it is unfit. ATIVA is deliberately absent from the condition, because step 10 deals with
// that.
constexpr auto kCategoriaTransferencia =
    R"(SELECT 1 FROM TARVO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :VALOR AND OPERACAO = 'R')";

// Finds customers that have more than one discount condition in the company. With two rows for
// customer 10 and one for customer 11 it returns 10; with one row per customer it returns nothing.
// Save step 28 wants it empty, and only when CONDICAO_DESCONTO is 'C'.
constexpr auto kClienteRepetido = R"(SELECT CODIGO_CLIENTE
  FROM TARVO_VEN.CONDICAO_DESCONTO
 WHERE CODIGO_EMPRESA = :EMPRESA
 GROUP BY CODIGO_CLIENTE
HAVING COUNT(*) > 1)";

// The :id_parametro bind receives the company code in save step 11.3, despite its name. Only the
// presence of a row matters, so the query selects a constant.
constexpr auto kTiposAgenteDaEmpresa = R"(SELECT 1 FROM TARVO_VEN.PERMISSAO_TIPO_AGENTE WHERE ID_PARAMETRO = :id_parametro)";

// Both carrier columns share the search, table, key and name column, so the caller gives just what
// differs: the row columns, the widget names and the message.
DescritorLookup transportadora(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                               const QString& descricao, const QString& mensagem) {
    DescritorLookup l = lookup(coluna, edit, botao, rotulo, descricao, QString::fromUtf8(kTransportadoras), Simples,
                               QStringLiteral("TARVO_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("SEQUENCIAL_TRANSPORTADORA"));
    l.verificaEntidade = true;
    // The two messages passed in are also used by the checks of save step 29, so a carrier refused
    // in either place is reported with the same words.
    l.mensagem = mensagem;
    l.tipoMensagem = MessageKind::Error;
    return l;
}

// A list of the tab; `nome` names its grid and buttons ("" for a list shown on another tab).
DescritorListaUsuarios lista(const QString& dataset, const QString& tabela, const QString& chave,
                             const QString& sequencia, const QString& caption = {}, const QString& grupo = {},
                             const QString& nome = {}) {
    // With an empty `nome` the descriptor carries just the data side, and `caption` and `grupo`
    // are ignored. With a name, the widget names are derived from it: "RemocaoPedido" gives
    // gradeRemocaoPedido, incluiRemocaoPedido and excluiRemocaoPedido.
    DescritorListaUsuarios l;
    l.dataset = dataset;
    l.tabela = tabela;
    l.chave = chave;
    l.sequencia = sequencia;
    // The search is built from the same table the list writes to, so a user already listed for the
    // company is not offered a second time.
    l.pesquisa = usuariosSemPermissao(tabela);
    if (!nome.isEmpty()) {
        // Must stay equal to the page name held in `permissoes` in abaParametrosGerais, since
        // containers and their contents are tied by name.
        l.local = QStringLiteral("paginaPermissoes");
        l.caption = caption;
        l.grupo = grupo;
        l.grade = QStringLiteral("grade") + nome;
        l.botaoInclui = QStringLiteral("inclui") + nome;
        l.botaoExclui = QStringLiteral("exclui") + nome;
    }
    return l;
}

}  // namespace

// Builds the tab as plain data and returns it; no widget or query is touched here. The lambdas
// capture nothing and receive the editor or the save context when they run. Fields, lookups, rules
// and checks refer to each other by widget and column names in strings, so the compiler does not
// notice a renamed control and each mention has to be changed by hand.
AbaEditor abaParametrosGerais() {
    const QString aba = QStringLiteral("TabSheet2");
    const QString transf = QStringLiteral("paginaTransferencia");
    const QString preCadastro = QStringLiteral("paginaPreCadastroCliente");
    const QString permissoes = QStringLiteral("paginaPermissoes");  // the user lists' page

    AbaEditor a;
    a.pagina = aba;
    a.secao = 1;
    // In the option groups, labels and stored values pair up by position: "Por Cliente" is second
    // and stores 'C', the value save step 28 tests. The day limit starts disabled and is governed
    // by the LimitarDias rule below.
    a.campos = {
        campo(aba, QStringLiteral("Limite Troca"), QStringLiteral("DBEdit4"), QStringLiteral("PERCENTUAL_LIMITE_TROCA"), TipoCampo::Numero),
        campo(aba, QStringLiteral("Transportadora"), QStringLiteral("DBEdit5"), QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), TipoCampo::Numero),
        campo(aba, QStringLiteral("Almoxarifado Padrão Venda"), QStringLiteral("DBEdit9"), QStringLiteral("ALMOXARIFADO_PADRAO"), TipoCampo::Numero),
        campo(aba, QStringLiteral("Tabela de Preço do Estoque"), QStringLiteral("DBEdit46"), QStringLiteral("NUMERO_TABELA"), TipoCampo::Numero),
        marcador(aba, QStringLiteral("Disponibilizar Pedidos de Troca no Romaneio"), QStringLiteral("DBCheckBox5"), QStringLiteral("PEDIDO_TROCA_ROMANEIO")),
        marcador(aba, QStringLiteral("Verifica Peso Mínimo na Expedição"), QStringLiteral("DBCheckBox7"), QStringLiteral("UTILIZA_PESO_MINIMO")),
        marcador(aba, QStringLiteral("Utiliza Custo da Tabela de Preço"), QStringLiteral("AdrockDBCheckBox1"), QStringLiteral("UTILIZA_CUSTO_TABELA")),
        marcador(aba, QStringLiteral("Exibir Observações do Cliente na Digitação do Pedido"), QStringLiteral("AdrockDBCheckBox4"), QStringLiteral("EXIBE_OBS_DO_CLIENTE_PEDIDO")),
        marcador(aba, QStringLiteral("Imprime Desconto/Abatimento nos Boletos Bancários"), QStringLiteral("DBCheckBox33"), QStringLiteral("DESCONTO_ABATIMENTO_BOLETO")),
        marcador(aba, QStringLiteral("Atualizar Preço da Tabela"), QStringLiteral("DBCheckBox35"), QStringLiteral("ATUALIZA_PRECO_MARGEM_COMISSAO")),
        marcador(aba, QStringLiteral("Bloqueia Tabela de Preço na Alteração"), QStringLiteral("DBCheckBox39"), QStringLiteral("BLOQUEIO_TABELA_PRECO")),
        marcador(aba, QStringLiteral("Utiliza Conta Corrente de Acordo Comercial"), QStringLiteral("DBCHK_UtilizaContaCorrente"), QStringLiteral("UTILIZA_CONTA_CORRENTE_ACORDO")),
        marcador(aba, QStringLiteral("Obrigatório informar Horário Recebimento nas Preferências do Cliente"), QStringLiteral("DBCheckBox1"), QStringLiteral("OBRIGA_INF_HORARIO_RECEBIMENTO")),
        marcador(aba, QStringLiteral("Ativar Controle de Log de Leitura de Etiquetas"), QStringLiteral("chkControleLogsEtiquetas"), QStringLiteral("ATIVA_CONTROLE_LOG_ETIQUETA")),
        opcoes(aba, QStringLiteral("Alteração da comissão no item do Pedido"), QStringLiteral("AdrockDBRadioGroup2"),
               QStringLiteral("ALTERA_COMISSAO_ITEM_PEDIDO"), {QStringLiteral("Sim"), QStringLiteral("Não")}, {1, 0}, 2),
        opcoes(aba, QStringLiteral("Condição Desconto"), QStringLiteral("DBRG_CondicaoDesconto"), QStringLiteral("CONDICAO_DESCONTO"),
               {QStringLiteral("Detalhado"), QStringLiteral("Por Cliente")}, {QStringLiteral("D"), QStringLiteral("C")}, 2),
        marcador(aba, QStringLiteral("Limitar Data do Romaneio até"), QStringLiteral("DBCHK_LimitarDias"), QStringLiteral("LIMITA_DATA_ROMANEIO")),
        {.local = aba, .caption = QStringLiteral("Dias"), .nome = QStringLiteral("DBEDT_DiasLimiteRomaneio"),
         .coluna = QStringLiteral("DIAS_DATA_ROMANEIO"), .tipo = TipoCampo::Numero, .habilitado = false},
        campo(transf, QStringLiteral("Transportadora"), QStringLiteral("DBEdit16"), QStringLiteral("TRANSPORTADORA_TRANSFERENCIA"), TipoCampo::Numero),
        campo(transf, QStringLiteral("Categoria Entrada"), QStringLiteral("DBEdit10"), QStringLiteral("CATEGORIA_ENTRADA"), TipoCampo::Numero),
        campo(transf, QStringLiteral("Categoria Saída"), QStringLiteral("DBEdit57"), QStringLiteral("CATEGORIA_TRANSFERENCIA"), TipoCampo::Numero),
        marcador(preCadastro, QStringLiteral("Informações Comerciais Obrigatórias no Pré Cadastro de Cliente"), QStringLiteral("marcaInformacoesPreCadastro"), QStringLiteral("OBRIG_INF_ADIC_PRE_CADASTRO")),
        marcador(preCadastro, QStringLiteral("Cadastro do e-mail de Faturamento Obrigatório"), QStringLiteral("marcaEmailPreCadastro"), QStringLiteral("OBRIGA_EMAIL_PRECADASTRO")),
    };
    // The sub-tabs sit below the fields.
    a.containers = {
        {.nome = QStringLiteral("PGC_Bottom"), .pai = aba, .tipo = DescritorContainer::Paginas, .abaixo = true},
        {transf, QStringLiteral("Transferência"), QStringLiteral("PGC_Bottom"), DescritorContainer::Pagina, true},
        {preCadastro, QStringLiteral("Pré-Cadastro de Cliente"), QStringLiteral("PGC_Bottom"), DescritorContainer::Pagina, true},
        {permissoes, QStringLiteral("Permissões"), QStringLiteral("PGC_Bottom"), DescritorContainer::Pagina, true},
    };

    DescritorLookup almoxarifado =
        lookup(QStringLiteral("ALMOXARIFADO_PADRAO"), QStringLiteral("DBEdit9"), QStringLiteral("b_almoxarifado"),
               QStringLiteral("DBText5"), QStringLiteral("DESCRICAO_ALMOXARIFADO"), QString::fromUtf8(kAlmoxarifados), LimpaVazio | Estrita,
               QStringLiteral("TARVO_MAT.V_ALMOXARIFADO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"));
    almoxarifado.mensagem = mensagens::AlmoxarifadoNaoCadastrado;
    almoxarifado.tipoMensagem = MessageKind::Error;
    // The condition on the company is needed because a table number can occur in several
    // companies; without it the description could come from another company's table.
    DescritorLookup tabelaPreco =
        lookup(QStringLiteral("NUMERO_TABELA"), QStringLiteral("DBEdit46"), QStringLiteral("SpeedButton24"),
               QStringLiteral("DBText28"), QStringLiteral("DESC_TABELA_PRECO"), QString::fromUtf8(kTabelasPreco), IgnoraNulo,
               QStringLiteral("TARVO_VEN.TABELA_PRECO"), QStringLiteral("DESCRICAO"), QStringLiteral("NUMERO_TABELA"),
               QStringLiteral("CODIGO_EMPRESA = :EMPRESA"));
    // Pairs the key column of the price table with the row's TABELA_PRECO_ESTOQUE, because the
    // number shown to the user does not identify the table by itself.
    tabelaPreco.extras = {{QStringLiteral("SEQUENCIAL_TABELA_PRECO"), QStringLiteral("TABELA_PRECO_ESTOQUE")}};
    // The condition covers just the active state. A code that is active but has another operation
    // than 'R' is left to save step 15.
    DescritorLookup categoriaSaida =
        lookup(QStringLiteral("CATEGORIA_TRANSFERENCIA"), QStringLiteral("DBEdit57"), QStringLiteral("SpeedButton27"),
               QStringLiteral("DBText32"), QStringLiteral("DESC_CATEGORIA_TRANSF"), QString::fromUtf8(kCategoriasSaida), IgnoraNulo,
               QStringLiteral("TARVO_VEN.CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"),
               QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("ativa = 1"));
    categoriaSaida.operadorPadrao = 2;
    // The three lookups prepared above are copied into the list here, so their messages, extras
    // and other settings must be complete before this point. A later change to the local variables
    // would not reach the tab.
    a.lookups = {
        transportadora(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("DBEdit5"), QStringLiteral("SpeedButton1"),
                       QStringLiteral("DBText3"), QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), mensagens::TransportadoraInativa),
        almoxarifado,
        tabelaPreco,
        transportadora(QStringLiteral("TRANSPORTADORA_TRANSFERENCIA"), QStringLiteral("DBEdit16"), QStringLiteral("SpeedButton11"),
                       QStringLiteral("DBText1"), QStringLiteral("DESC_TRANSPORTADORA_TRANSF"),
                       mensagens::TransportadoraTransferenciaInativa),
        lookup(QStringLiteral("CATEGORIA_ENTRADA"), QStringLiteral("DBEdit10"), QStringLiteral("b_CategoriaEntrada"),
               QStringLiteral("DBText12"), QStringLiteral("DESCRICAO_CATEGORIA_ENTRADA"), QString::fromUtf8(kCategoriasEntrada), Simples,
               QStringLiteral("TARVO_MAT.CATEGORIA_NOTA_ENTRADA"), QStringLiteral("DESCRICAO"),
               QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")),
        categoriaSaida,
    };

    // Ties the day limit to its checkbox, reading the widget and not the column. Save step 1 backs
    // it up on the data side: with the limit on, a null or zero number of days is refused.
    a.regras = {
        {.nome = QStringLiteral("LimitarDias"),
         .motor = QStringLiteral("DBCHK_LimitarDias"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("DBCHK_LimitarDias")); },
         .alvos = {QStringLiteral("DBEDT_DiasLimiteRomaneio")},
         .cores = true},
    };

    // The group name is used again in form-show step 23, which sizes the box, so the two must
    // match.
    const DescritorListaUsuarios cancelamento =
        lista(QStringLiteral("Q_CancelamentoRomaneio"), QStringLiteral("TARVO_VEN.PERMISSAO_CANCELAR_ROMANEIO"),
              QStringLiteral("ID_PERMISSAO_CANCELAR_ROMANEIO"), QStringLiteral("TARVO_VEN.SQ_PERMISSAO_CANCELAR_ROMANEIO"),
              QStringLiteral("Cancelamento de Romaneio"), QStringLiteral("GBX_CancelRomaneio"),
              QStringLiteral("CancelamentoRomaneio"));
    // Key and sequence are spelled out because they do not follow from the table name: the table
    // says REMOVER where the key and sequence say REMOV.
    const DescritorListaUsuarios remocao =
        lista(QStringLiteral("Q_RemocaoPedido"), QStringLiteral("TARVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM"),
              QStringLiteral("ID_PERMISSAO_REMOV_PEDIDO_ROM"), QStringLiteral("TARVO_VEN.SQ_PERMISSAO_REMOV_PEDIDO_ROM"),
              QStringLiteral("Remoção Pedidos Romaneio"), QStringLiteral("GBX_RemocaoPedidos"),
              QStringLiteral("RemocaoPedido"));
    // Its grid and buttons are on "Recepção de Produtos".
    const DescritorListaUsuarios controleVida =
        lista(QStringLiteral("Q_PermissoesControleVida"), QStringLiteral("TARVO_VEN.PERMISSAO_CONTROLE_VIDA_RECEP"),
              QStringLiteral("ID_PERMIS_CONTROLE_VIDA_RECEP"), QStringLiteral("TARVO_VEN.SQ_PERMIS_CONTROLE_VIDA_RECEP"));
    // The third list has no widgets on this tab but is registered here with the others, and
    // form-show step 8 opens its dataset.
    a.listas = {cancelamento, remocao, controleVida};

    // Each entry pairs a step number with an action. The numbers are not unique to a tab: 8 and 21
    // also occur in the form-show list of abaPedido.
    a.formShow = {
        {8, [](TF_ParametrosVendaDetalhe& ed) { ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_PermissoesControleVida"))); }},
        {21, [](TF_ParametrosVendaDetalhe& ed) {
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_CancelamentoRomaneio")));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_RemocaoPedido")));
         }},
        {23, [](TF_ParametrosVendaDetalhe& ed) {
             auto* paginas = ed.controle<QTabWidget>(QStringLiteral("PGC_Bottom"));
             // Brings "Transferência" to the front, the first page declared under PGC_Bottom.
             paginas->setCurrentIndex(0);
             // Each of the two permission boxes gets half the height of the page control as its
             // minimum; a height of 301 gives 150.5, rounded to 151. The height is read once, when
             // this step runs, so a later resize does not change the minimum.
             const int metade = qRound(paginas->height() / 2.0);
             for (const QString& g : {QStringLiteral("GBX_CancelRomaneio"), QStringLiteral("GBX_RemocaoPedidos")})
                 ed.controle(g)->setMinimumHeight(metade);
         }},
    };

    // Checks and derived values for saving, each with its step number; fractions such as 11.3 are
    // allowed and a number may repeat, as 29 does for the two carriers. Step 1 refuses a limit
    // switched on with 0 days but lets empty days pass while the limit is off.
    a.gravacao = {
        {1, recusaQuando(e(igual(QStringLiteral("LIMITA_DATA_ROMANEIO"), 1), nuloOuZero(QStringLiteral("DIAS_DATA_ROMANEIO"))),
                         {.mensagem = mensagens::DiasLimiteRomaneio})},
        {10, categoriaPedidoAtiva(QStringLiteral("CATEGORIA_TRANSFERENCIA"), {.controle = QStringLiteral("DBEdit57")})},
        {11.3,
         [](EditorContext& ctx) {
             platform::db::Query* q = ctx.dataset(QStringLiteral("Q_Permissao_Agente"));
             // Fallback for a context that has no Q_Permissao_Agente dataset. It is declared
             // outside the `if` so that it outlives the pointer `q`, which may point to it until
             // the end of the step.
             platform::db::Query proprio(&ctx.sessao(), QString::fromUtf8(kTiposAgenteDaEmpresa));
             if (!q)
                 q = &proprio;
             // The dataset may already be open, so it is closed before the parameter changes; Open
             // then runs for the company of the row being saved and not for an earlier one. When
             // the editor's own dataset is used, it is left open on those rows.
             q->Close();
             q->setParam(QStringLiteral("id_parametro"), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
             q->Open();
             // This column is derived, not typed on the tab: no agent-type permission for the
             // company stores 0, one or more store 1.
             ctx.campo(QStringLiteral("VISUALIZAR_TIPO_AGENTE")).setValue(q->IsEmpty() ? 0 : 1);
         }},
        {15, existeEm(QString::fromUtf8(kCategoriaTransferencia), QStringLiteral("CATEGORIA_TRANSFERENCIA"),
                      {.mensagem = mensagens::CategoriaSaidaInvalida})},
        {16, comPlanoUnificado(categoriaEntradaAtiva(QStringLiteral("CATEGORIA_ENTRADA"),
                                                     {.mensagem = mensagens::CategoriaEntradaInativa}))},
        {28, quando(igualTexto(QStringLiteral("CONDICAO_DESCONTO"), QStringLiteral("C")),
                    naoExisteEm(QString::fromUtf8(kClienteRepetido), QStringLiteral("CODIGO_EMPRESA"),
                                {.mensagem = mensagens::CondicaoDescontoDuplicada}))},
        {29, entidadeAtiva(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("TARVO_VEN.TRANSPORTADORA"),
                           QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), {.mensagem = mensagens::TransportadoraInativa})},
        {29, entidadeAtiva(QStringLiteral("TRANSPORTADORA_TRANSFERENCIA"), QStringLiteral("TARVO_VEN.TRANSPORTADORA"),
                           QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                           {.mensagem = mensagens::TransportadoraTransferenciaInativa})},
    };
    return a;
}
