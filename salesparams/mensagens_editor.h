/*
 * Holds the Portuguese texts the parameter editor shows, so that the checks can refer to a name
 * instead of carrying the wording. Fixed texts are inline constants, one object shared by all the
 * sources that include the header. Texts with a value inside come in three forms: functions that
 * join the pieces, constants with %1, %2 markers to be filled through QString::arg, and fragments
 * that the caller completes. QStringLiteral lays the characters out at compile time, so the file
 * must be compiled as UTF-8 for the accents to survive. Nothing here decides when a text is shown.
 */
#pragma once
// The parameter editor's message texts, verbatim, one section per tab; a tab adds its texts in
// its own section.

#include <QString>

namespace mensagens {

// ---- The editor.
inline const QString EmpresaJaCadastrada = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! Já existem parâmetros cadastrados para esta empresa. Por favor verifique.");
inline const QString DesejaExcluir = QStringLiteral("Deseja excluir registro?");

// ---- Parâmetros Gerais.
inline const QString TransportadoraInativa = QStringLiteral(
    "Atenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ");
inline const QString TransportadoraTransferenciaInativa = QStringLiteral(
    "Atenção! Essa Transportadora (Guia Parametros Gerais / Transferencia) encontra-se inativada no Sistema. Verificar "
    "o Cadastro de Entidades! ");
// One text covers two causes, a warehouse that does not exist and one that is inactive, so the
// user cannot tell from it which of the two applies.
inline const QString AlmoxarifadoNaoCadastrado =
    QStringLiteral("Atenção! Almoxarifado não cadastrado ou inativo no sistema! ");
// The limit the text states is strict: 0 days is refused and 1 is the smallest value that
// satisfies it. Compare DiasPendentesCanhoto, whose wording accepts 0.
inline const QString DiasLimiteRomaneio =
    QStringLiteral("Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior que 0");
inline const QString CategoriaSaidaInvalida = QStringLiteral("Categoria de Saída de Transferência inválida! ");
inline const QString CategoriaEntradaInativa = QStringLiteral("Categoria de Entrada não está ativa! ");
// The cause lies in another register, not in the field being edited: the option stays unavailable
// as long as a client appears more than once in the discount by condition records.
inline const QString CondicaoDescontoDuplicada = QStringLiteral(
    "Não é possível definir a Condição de Desconto por Cliente pois no cadastro de Desconto por Condição existem "
    "clientes cadastrados mais de uma vez! Verifique!");

// ---- Estoque.

// ---- Pedido.
inline const QString TabelasIdenticas = QStringLiteral("As Tabelas à seguir estão com número idênticos:");
// Rule with the filter option marked: a table number may occur once per company. Table 10 in
// company 1 and table 10 in company 2 can coexist, but two tables 10 in company 1 cannot.
inline const QString TabelasMesmaEmpresa = QStringLiteral(
    "Você não pode ter \"Tabelas de Preço\" com mesmo número na mesma Empresa marcando a opção \"Filtrar Tabela de "
    "Preço por Empresa\".");
// Rule with the filter option unmarked: the company no longer tells tables apart, so the number
// has to be unique across companies. The tables 10 of companies 1 and 2, fine under the previous
// text, are refused under this one.
inline const QString TabelasTodasEmpresas = QStringLiteral(
    "Você não pode ter \"Tabelas de Preço\" com mesmo número desmarcando a opção \"Filtrar Tabela de Preço por "
    "Empresa\".");
inline const QString TituloAdvertencia = QStringLiteral(".:: Advertência ::.");
inline const QString HoraInvalida = QStringLiteral("Atenção! Hora Inválida. Por favor verifique.");
// A dependency between two fields: the default charge type becomes mandatory only through the
// marked option, so a blank field is acceptable while the option is off.
inline const QString EspecieCobrancaObrigatoria = QStringLiteral(
    "Atenção! O parâmetro Buscar Espécie de Cobrança da Última Venda Faturada está marcado, portando é necessário "
    "preencher o campo Espécie Cobrança Padrão. ");
// Concerns a missing value, not a wrong one: with the time rule switched on, both ends of the
// window must be filled in. The start and the end have separate texts so that the user knows which
// field to go to.
inline const QString HorarioInicialNaoConfigurado = QStringLiteral(
    "Foi ativado a regra de horário para digitação de pedidos, e o Horário Inicial não foi configurado, por favor "
    "verifique!");
inline const QString HorarioFinalNaoConfigurado = QStringLiteral(
    "Foi ativado a regra de horário para digitação de pedidos, e o Horário Final não foi configurado, por favor "
    "verifique!");
// The wording implies a window inside a single day: 22:00 to 06:00 falls under this refusal,
// because the start is compared with the end as a plain time of day.
inline const QString HoraInicialMaiorQueFinal =
    QStringLiteral("Atenção! Hora inicial não pode ser maior que a hora final, por favor verifique.");
// Completes the previous text, which is not true of equal times: 08:00 to 08:00 does not have a
// start greater than its end, so that case needs its own message.
inline const QString HorariosIguais =
    QStringLiteral("Horário Inicial e Horário Final não podem ser iguais. Por favor verifique!");
inline const QString HoraInicialMaiorExcecao =
    QStringLiteral("Hora inicial não pode ser maior que hora final. Por favor verifique!");
// Used for a blank auto text, while the text after it speaks of one that was given but not found.
// Keeping the two apart tells the user whether to fill in the field or correct it.
inline const QString AutoTextoLiberacaoObrigatorio = QStringLiteral(
    "Atenção! Não foi informado o auto texto da notificação de Agente de Vendas na Liberação de Preço Pedido, por "
    "favor verifique!");
inline const QString AutoTextoLiberacaoNaoLocalizado =
    QStringLiteral("Auto Texto Liberação Preço Pedido não localizado. Por favor verifique.");
inline const QString DataInicioContaFlex =
    QStringLiteral("Atenção! É necessário informar a Data Início da Conta Corrente Flex. Por favor verifique");
inline const QString ApiSmsNaoLocalizada = QStringLiteral("API SMS não localizada. Por favor verifique.");
inline const QString ApiLinkCurtoNaoLocalizada =
    QStringLiteral("API Encurtador de Link não localizada. Por favor verifique.");
inline const QString AutoTextoNaoLocalizado = QStringLiteral("Auto Texto não localizado. Por favor verifique.");
// The question warns that the whole delivery date setup is deleted, not a single row, so the
// answer must be obtained before anything is removed.
inline const QString ExcluiDataEntrega = QStringLiteral(
    "Atenção! Está operação irá excluir toda a parametrização de Data Entrega. Deseja continuar?");
// Only the beginning of a question: it stops after the open parenthesis. The caller appends what
// identifies the region and then closes both the parenthesis and the question, as in "(12)?".
inline const QString ExcluiExcecaoDataEntrega = QStringLiteral("Deseja excluir a Exceção por Região Venda (");
inline const QString DesejaExcluirORegistro = QStringLiteral("Deseja excluir o registro?");
inline const QString UsuarioNaoEncontrado = QStringLiteral("Usuário náo encontrado, por favor verifique");

// ---- Faturamento.
inline const QString HoraSaidaSomenteMetodoM = QStringLiteral(
    "Informar manualmente o horário de saída é permitido somente quando o método de faturamente for \"M\"");
// The limits are written into the sentence and not taken from a constant. By its wording 920 and
// 969 are accepted while 919 and 970 are refused; a change of range must be made here, in the
// outgoing text below and in the check itself.
inline const QString SerieEntradaProdutorRural = QStringLiteral(
    "Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, verifique!");
inline const QString SerieSaidaProdutorRural = QStringLiteral(
    "Série de NF-e Saída Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, verifique!");
// Quotes the field and gives the path of tab and inner tab, since the check may concern a page the
// user is not looking at. Both names have to match the labels on the form.
inline const QString TipoBaixaCancelamento = QStringLiteral(
    "É necessário informar o \"Tipo Baixa\", aba Faturamento / Cancelamento Nota. Verifique!");
inline const QString InstrucaoCancelamento = QStringLiteral(
    "É necessário informar a \"Instrução\", aba Faturamento / Cancelamento Nota. Verifique!");
// States an order, not just presence: the opening variable has to come before the closing one. The
// angle brackets are part of the variable names, so the text must be displayed as plain text;
// rendered as rich text they would be taken for tags and vanish. The \r\n starts the second
// sentence on a new line.
inline const QString TrechoConsumidorFinal = QStringLiteral(
    "Atenção: Verifique nos Dados Adicionais DANFE, o trecho de observação para consumidor final.\r\n"
    "A variável <inicio_trecho_consumidor_final> deve estar posicionada ANTES da variável <final_trecho_consumidor_final> ");
inline const QString AlmoxarifadoImportacaoNota = QStringLiteral(
    "É necessário informar o Almoxarifado corretamente na \"Aba Importação Nota Saída\" ! ");
inline const QString TipoMovimentacaoImportacaoNota = QStringLiteral(
    "É necessário informar o Tipo de Movimentação corretamente na \"Aba Importação Nota Saída\" ! ");
// Two conditions are joined here: the movement type must be an entry and must not affect the
// average cost. An entry type that does affect it is refused as well, with the same text.
inline const QString TipoMovEstornoNaoPermitido = QStringLiteral(
    "Tipo Mov. Estorno Estoque utilizado não é permitido. Informar Tipo de Movimentação de Entrada e que não incida no "
    "Custo Médio.");
// Zero is a legal value by this wording and only negative numbers are refused, unlike the quota
// days in the next text, which must be at least 1.
inline const QString DiasPendentesCanhoto = QStringLiteral(
    "ATENÇÃO! A Quantidade de dias Pendentes deverá ser maior ou igual a zero. Por favor verifique.");
inline const QString DiasCotaFaturamento = QStringLiteral(
    "ATENÇÃO! A Quantidade de Dias de Limitar Cota de Faturamento deverá ser maior que zero. Por favor verifique.");
// All the fields that generate the payable title are required together once the option is marked.
// The text does not say which one is empty.
inline const QString CamposFundeinfra = QStringLiteral(
    "Ao marcar \"Gerar Título Pagar Recolhimento Fundeinfra\", todos os campos para geração do Título a Pagar devem ser "
    "preenchidos!! ");
inline const QString DestinoRecepcaoAutomatica = QStringLiteral(
    "O parâmetro \"Realiza retorno automático do estoque\" na aba Faturamento - Cancelamento Nota, está marcado. Informe o "
    "destino recepção!");
// Asks for a date that is entered behind a button and not on the tab itself, which is why the
// button is named along with the field.
inline const QString DataControleFaturamento = QStringLiteral(
    "Precisa ser informado data \"Validar Notas A Partir de\" no botão Ativar Controle Data Faturamento, Verifique!");
// Only a date after the current one fits this text: today is not greater than today, so a control
// that starts on the current day is not covered by the refusal.
inline const QString DataControleFaturamentoFutura = QStringLiteral(
    "A Data informada para o Controle de Data de Faturamento é inválida, porque é maior que a data atual!");
inline const QString DestinoRecepcaoNaoEncontrado = QStringLiteral(
    "Destino de Recepção não encontrado. Por favor, verifique!");
// The process number and its name are both fixed in the text. It applies to an auto text that
// exists but belongs to another notification process, so it is not a "not found" message.
inline const QString AutoTextoExpedicaoFaturamento = QStringLiteral(
    "Código Auto Texto informado não pertence ao Processo de Notificação 7 - Comercial!");

// ---- Frete.
inline const QString EmpresaLocalDoTitulo = QStringLiteral("A Empresa Local será a mesma do título");
inline const QString FornecedorFreteInativo = QStringLiteral(
    "Atenção! Esse Fornecedor do Frete encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString FornecedorTituloFreteInativo = QStringLiteral(
    "Atenção! Esse Fornecedor Nota/Título encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString FornecedorImportFreteInativo = QStringLiteral(
    "Atenção! Esse Fornecedor para Importação encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString AgenteFreteInativo = QStringLiteral(
    "Atenção! Esse Agente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString EmitenteInativo = QStringLiteral(
    "Atenção! Esse Emitente (Guia Frete) encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString EmitenteNaoLocalizado = QStringLiteral("ATENÇÃO! Emitente não localizado, por favor verifique!");
inline const QString InstrucaoCobrancaInvalida = QStringLiteral("Instrução de Cobrança inválida ou não cadastrada.");
// Has the same wording as DespesaNaoCadastrada in the integration section. They are separate
// constants, so editing one leaves the other tab's message as it was.
inline const QString TipoDespesaInvalido = QStringLiteral("Tipo Despesa inválido ou não cadastrado.");
inline const QString TipoDespesaTaxaEntregaInvalido = QStringLiteral("Tipo Despesa Taxa Entrega inválido ou não cadastrado.");
// Follows a successful lookup: the expense type exists but is not a credit one. DespesaNaoCredito
// repeats the wording for the integration tab and has to be edited separately.
inline const QString TipoDespesaNaoCredito =
    QStringLiteral("Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.");
inline const QString DespesaTaxaEntregaObrigatoria =
    QStringLiteral("ATENÇÃO! É obrigatório informar a Despesa Taxa Entrega. Por favor verifique.");
// First of two checks on the same e-mail auto text. This one speaks of a code that is not
// registered, the next of a registered one whose type is not logistics; the type can be judged
// only after the text has been found.
inline const QString AutoTextoNaoCadastrado = QStringLiteral(
    "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não cadastrado.");
inline const QString AutoTextoNaoLogistica = QStringLiteral(
    "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas não é do Tipo Logística.");
inline const QString CategoriaEntradaVendaInativa = QStringLiteral("Categoria de Entrada de venda não está ativa! ");
inline const QString CategoriaEntradaTransferenciaInativa =
    QStringLiteral("Categoria de Entrada de transferência não está ativa! ");
// Gives the remedy as well as the cause, because the account may exist and merely be hidden from
// the financial module, which is corrected in the chart of accounts and not on this form.
inline const QString ContaContabilFreteInvalida = QStringLiteral(
    "Conta Contábil Frete inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano "
    "de Contas! ");
inline const QString ContaContabilReceberFreteInvalida = QStringLiteral(
    "Conta Contábil para o Titulo a Receber de Frete inválida ou não visível no Módulo Financeiro! É necessário "
    "configurá-la no cadastro de Plano de Contas! ");

// ---- Expedição.
inline const QString LayoutClienteExpedicaoObrigatorio = QStringLiteral(
    "O parâmetro \"Forma Impressão\" do Grupo \"Imprimir Etiqueta de Identificação do Cliente a cada caixa Expedida\" "
    "\rfoi marcado como Imprime Por Produto ou Por Usuário, mas não foi informado o layout da etiqueta. Por favor "
    "verifique!");
inline const QString CamaraSeparacaoObrigatoria = QStringLiteral(
    "Ao marcar o parâmetro \"Utiliza Área de Separação\" é obrigatório informar o campo \"Câmara\".");
inline const QString TipoMovArmazenagemObrigatorio = QStringLiteral(
    "A opção Utiliza Remessa Armazenagem está preenchida! Informe o campo Tipo Mov. Estoque corretamente ! ");
// "O "Layout Etiqueta" (" + the layout + ") da aba "Expedição" encontra-se inativo! ..."
inline QString layoutExpedicaoInativo(const QString& layout) {
    // Joining the pieces keeps the layout exactly as given; with QString::arg a value that
    // contained a % marker could be altered by a later substitution. An empty layout still yields
    // a sentence, with "()" in the middle.
    return QStringLiteral("O \"Layout Etiqueta\" (") + layout +
           QStringLiteral(") da aba \"Expedição\" encontra-se inativo! Por favor, verifique! ");
}

// ---- Recepção de Produtos.
inline QString layoutInexistente(const QString& layout) {
    // For a layout that was not found at all: "45" gives "Layout (45) inexistente! Por favor,
    // verifique!". A layout that exists but is switched off has its own text below.
    return QStringLiteral("Layout (") + layout + QStringLiteral(") inexistente! Por favor, verifique!");
}
inline QString layoutInativo(const QString& layout) {
    // The result is a new string that owns its characters, so it stays valid after the argument is
    // gone.
    return QStringLiteral("O Layout (") + layout + QStringLiteral(") encontra-se inativo! Por favor, verifique! ");
}
// The save check of a reception layout: `rotulo` is "Layout Testeira" or "Layout Tendal".
inline QString layoutRecepcaoInativo(const QString& rotulo, const QString& layout) {
    // The label goes between quotation marks and the layout between parentheses, so "Layout
    // Tendal" and "45" give: O "Layout Tendal" (45) da aba "Recepção de Produtos" and the rest.
    // Pass the label without quotes, or they will appear twice.
    return QStringLiteral("O \"") + rotulo + QStringLiteral("\" (") + layout +
           QStringLiteral(") da aba \"Recepção de Produtos\" encontra-se inativo! Por favor, verifique! ");
}
inline QString palletNaoEncontrado(const QString& pallet) {
    // Quotes the pallet as it was typed, which makes stray blanks visible: "A12 " appears with the
    // space before the closing quote.
    return QStringLiteral("Pallet informado \"") + pallet + QStringLiteral("\" não encontrado!");
}
// Carries no value, unlike setorInativo: when the sector is not found there is no description to
// show.
inline const QString SetorInvalido = QStringLiteral("Setor Responsável inválido ou não cadastrado.");
inline const QString MotivoInvalido = QStringLiteral("Motivo Bloqueio inválido ou não cadastrado.");
inline QString setorInativo(const QString& descricao) {
    // Expects the description and not the code, since the value stands in the sentence without
    // quotes or parentheses. An empty description leaves two spaces in a row.
    return QStringLiteral("Setor Responsável ") + descricao + QStringLiteral(" inativo no sistema.");
}
inline QString motivoInativo(const QString& descricao) {
    return QStringLiteral("Motivo Bloqueio ") + descricao + QStringLiteral(" inativo no sistema.");
}
inline QString motivoNaoBloqueio(const QString& descricao) {
    // Third outcome for a reason, after unknown (MotivoInvalido) and inactive (motivoInativo): the
    // record was found, but its type is not blocking.
    return QStringLiteral("Motivo Bloqueio ") + descricao + QStringLiteral(" não é do tipo de Bloqueio.");
}
// Reads as the content of an observation and not as a message about one. Rewording it cannot
// change a copy that has already been stored elsewhere.
inline const QString ObservacaoBloqueioPadrao =
    QStringLiteral("Bloqueado automaticamente na Devolução para análise da Qualidade");
inline const QString AlmoxarifadoRecepcaoObrigatorio = QStringLiteral(
    "É Necessário Informar o Almoxarifado Padrão para a Recepção, verifique a aba Recepção Produtos!");
// Differs from the preceding text in that a warehouse was given, but it belongs to another
// company. Ownership can only be checked once the field is filled.
inline const QString AlmoxarifadoRecepcaoOutraEmpresa =
    QStringLiteral("Almoxarifado Informado na Recepção não Pertence a esta Empresa!");
inline const QString SetorBloqueioObrigatorio = QStringLiteral(
    "Atenção! Não foi informado o Setor Responsável para a aba Recepção de Produtos- > Devolução Entrada Física.");
inline const QString MotivoBloqueioObrigatorio = QStringLiteral(
    "Atenção! Não foi informado o Motivo Bloqueio para a aba Recepção de Produtos- > Devolução Entrada Física.");
inline const QString ObservacaoBloqueioObrigatoria = QStringLiteral(
    "Atenção! Não foi informado a Observação do Bloqueio Automático de Etiquetas Recepcionadas por Devolução para a "
    "aba Recepção de Produtos- > Devolução Entrada Física.");

// ---- ICMS.
inline const QString FornecedorGuiaInativo = QStringLiteral(
    "Atenção! Esse Fornecedor (Guia ICMS) encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString FornecedorInexistente = QStringLiteral("Fornecedor inexistente ou inativo!");
inline const QString FornecedorUfInativo = QStringLiteral(
    "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
// One supplier per UF: a second supplier for a UF that already has one is refused, so replacing it
// means changing or removing the existing entry.
inline const QString UfJaTemFornecedor =
    QStringLiteral("Atenção! Já existe um fornecedor cadastrado com esta UF, por favor Verifique!");
inline const QString ExcluiFornecedorUf = QStringLiteral("Deseja Realmente excluir este fornecedor?");
// This and the next text separate two properties of an account, being active and being allowed in
// finance. An active account can still be refused by the second.
inline const QString ContaDesativada = QStringLiteral("Conta Desativada!!");
inline const QString ContaNaoFinanceiro = QStringLiteral("Conta não permitida para Financeiro!!");
// An all or nothing rule: with the whole group blank there is nothing to complain about, but a
// single filled field makes the others mandatory.
inline const QString IcmsStIncompleto = QStringLiteral(
    "Se algum campo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado estiver preenchido, os "
    "demais também deverão conter valores! ");
inline const QString IcmsStSemObjetoCusto = QStringLiteral(
    "É necessário informar o Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado! ");
// The cost object is judged against the account, not by itself: the same object may be accepted
// with another account. ObjetoNaoPermitido says the same without naming the tab.
inline const QString IcmsStObjetoNaoPermitido = QStringLiteral(
    "Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado não permitido para esta "
    "Conta Contábil! Verificar Tabela de Rateio! ");
inline const QString ObjetoNaoPermitido =
    QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
inline const QString ContaIcmsInvalida = QStringLiteral(
    "Conta Contábil ICMS inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano "
    "de Contas! ");

// ---- Crédito e Cobrança.
inline const QString InformeUmaHora = QStringLiteral("informe uma hora");
// The blanks inside the quotation marks around the field name are part of the text and show on
// screen.
inline const QString PreenchaDesbloqueado = QStringLiteral(
    "Por Favor preencha o campo \" Desbloqueado a mais de \" na aba Bloqueio / Desbloqueio Cliente");
inline const QString PreenchaUltimaCompra = QStringLiteral(
    "Por Favor preencha o campo \" Ultima Compra Realizada a mais de \" na aba Bloqueio / Desbloqueio Cliente");
// Only the bare routine name is accepted by this wording, so anything written around the name
// makes the entry invalid.
inline const QString RotinaInadimplenciaInvalida = QStringLiteral(
    "Rotina de Bloqueio por Inadimplência inválida! Informe somente o nome da rotina. Por favor verifique.");
inline const QString InformeAutoTexto =
    QStringLiteral("É Necessário Informar o Auto Texto! Verifique a Aba Lembrete Vencimento.");
inline const QString InformeHorarioNotificacao =
    QStringLiteral("É necessário informar o horário da notificação! Verifique a Aba Lembrete Vencimento.");
// The schedule messages in this group differ in the job they name and the tab they point to, so a
// check must choose the one that matches its own time field.
inline const QString InformeHorarioCancelamento =
    QStringLiteral("É necessário informar o horário para o cancelamento dos pedidos! Verifique a Aba Pedido.");
inline const QString InformeHorarioPontualidade =
    QStringLiteral("É necessário informar o horário para o JOB de Pontualidade! Verifique a Bloqueio / Desbloqueio.");
inline const QString InformeHorarioInadimplencia =
    QStringLiteral("É necessário informar o horário para o JOB de Inadimplência! Verifique a Bloqueio / Desbloqueio.");
inline const QString InformeHorarioMaiorExposicao = QStringLiteral(
    "É necessário informar o horário para o JOB de Maior Exposição Cliente! Verifique na aba \"Maior Acúmulo (CISP) / "
    "Maior Exposição Cliente\".");
// Opening of a question: it ends in a colon and a space, ready for the time of the existing job.
// One of the two endings below closes it, and as they begin with two spaces and a comma the time
// needs no blank after it.
inline const QString JobEmOutroHorario = QStringLiteral("Atenção! Já existe um outro JOB cadastrado no horário: ");
inline const QString FimPerguntaCancelamento = QStringLiteral("  , desejá realmente alterar o horário do JOB?");
inline const QString FimPerguntaJob = QStringLiteral("  , deseja realmente alterar o horário do JOB?");
inline const QString AtencaoAutoTextoNaoLocalizado = QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.");
inline const QString ExcluirUsuarioCobranca = QStringLiteral("Você tem certeza que deseja excluir o registro?");
// Excludes today as well as later dates, so yesterday is the latest day it admits.
// ReprocessarDataMaior is looser: it objects only to a date after the system date, which leaves
// today allowed.
inline const QString ReprocessarPeriodo = QStringLiteral(
    "Não é permitido reprocessar datas igual ou superior a data de hoje. Por favor, informe outro período e repita a "
    "operação!");
inline const QString ReprocessarDataMaior =
    QStringLiteral("Atenção! Não é permitido reprocessar informando uma Data maior que a data do sistema.");
inline const QString ReprocessamentoConcluido = QStringLiteral("Reprocessamento concluído com sucesso!");
// Análise Crédito.
inline const QString UsuarioJaSelecionado = QStringLiteral("Usuário Já Selecionado, Selecione Outro!");
// Start and end of the range are demanded separately, since a missing bound would leave nothing to
// compare in the check of final against initial value.
inline const QString ValorInicialObrigatorio = QStringLiteral("Atenção! É obrigatório informar o Valor Inicial da Alçada.");
inline const QString ValorFinalObrigatorio = QStringLiteral("Atenção! É obrigatório informar o Valor Final da Alçada.");
// "Atenção! O Valor Final [ " + final + " ] não pode ser Menor que Valor Inicial [ " + initial + " ]."
inline const QString ValorFinalMenor = QStringLiteral("Atenção! O Valor Final [ %1 ] não pode ser Menor que Valor Inicial [ %2 ].");
// Concerns a range already on record for the interval entered, so it depends on the stored ranges
// and not only on the two values typed.
inline const QString FaixaJaCadastrada =
    QStringLiteral("Atenção! Já existe faixa de valor cadastrada para o intervalo informado.!");
// For a blank user; UsuarioNaoCadastrado is for one that was typed but is not registered.
inline const QString UsuarioObrigatorio = QStringLiteral("Atenção! É obrigatório informar o Usuário.");
inline const QString OperacaoObrigatoria = QStringLiteral("Atenção! É obrigatório informar a Operação.");
inline const QString UsuarioNaoCadastrado = QStringLiteral("Usuário não cadastrado!");
// "Usuário " + user + " já cadastrado para a faixa " + initial + " a " + final + "!"
inline const QString UsuarioJaNaFaixa = QStringLiteral("Usuário %1 já cadastrado para a faixa %2 a %3!");
inline const QString SemFaixaAlcada = QStringLiteral("Atenção! Não existe faixa de Alçada Cadastrado.");
// Reports that authorised users are still attached to the range. Those users are entered per
// range, as the text of UsuarioJaNaFaixa shows, so they are the dependent records.
inline const QString FaixaComUsuarios = QStringLiteral("Existe Usuários Autorizados Cadastrado para essa faixa.");
// First of four texts that follow one copy from start to end: nothing to copy, the confirmation,
// success and failure.
inline const QString NadaACopiar = QStringLiteral("Não existe parametrização para ser copiada.");
// The scope is wide: the rules go to every branch related to the company, not to one chosen
// branch, so the confirmation has to come before the copy.
inline const QString CopiarRegras =
    QStringLiteral("Deseja copiar essas regras para todas as filiais relacionadas a essa empresa?");
inline const QString CopiaRealizada = QStringLiteral("Copia realizada com sucesso");
// Ends in a carriage return, so whatever detail the caller appends comes after the break and not
// on the same line as the heading.
inline const QString ErroCopia = QStringLiteral("Erro ao realizar a copia.\r");

// ---- Certificado Inspeção Sanitária.

// ---- Devolução Nota de Saída.
inline const QString InstrucaoInvalida =
    QStringLiteral("Instrução de cobrança inválida ou não cadastrada como abatimento!");
// Here the instruction is found, and the objection is to its setup: it would also reverse the
// agent's commission.
inline const QString InstrucaoGeraEstorno = QStringLiteral(
    "Essa instrução esta configurada para gerar estorno na comissão do agente. Favor Verifique!");
inline const QString OcorrenciaInvalida =
    QStringLiteral("Ocorrência titulo pagar inválida ou não cadastrada como abatimento!");
inline const QString EspecieCreditoInvalida = QStringLiteral("Espédie inválida ou não cadastrada como crédito!");
inline const QString TipoBaixaReceberInvalido =
    QStringLiteral("Tipo de Baixa Receber não localizado ou não permitido para a Operação!");
inline const QString TipoBaixaPagarInvalido =
    QStringLiteral("Tipo de Baixa Pagar não localizado ou não permitido para operação!");
inline const QString ContaCorrenteNaoLocalizada = QStringLiteral("Conta Corrente não localizada ou não cadastrada!");
// The write-off type is required only when returns use title rebate; without that option the field
// may stay blank.
inline const QString AbatimentoSemTipoBaixa =
    QStringLiteral("Se utiliza Abatimento de Título na Devolução, é necessário informar o Tipo de Baixa!");
inline const QString OcorrenciaSemEspecieEstorno = QStringLiteral(
    "Não foi configurado a espécie de estorno do conta corrente agente para os casos de devolução com titulo a "
    "pagar! ");

// ---- Integração.
inline const QString DespesaNaoCadastrada = QStringLiteral("Tipo Despesa inválido ou não cadastrado.");
inline const QString DespesaNaoCredito =
    QStringLiteral("Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.");
inline const QString ExcluirClienteSafeTrace = QStringLiteral("Deseja excluir o Cliente selecionado?");
// Two things are required at once: the integration fields and the list of active clients. Filling
// in the fields alone does not meet the text, as at least one client is also expected.
inline const QString SafeTraceIncompleto = QStringLiteral(
    "Atenção! O parâmetro Realiza Integração Safe Trace está marcado, portando é necessário preencher todos os campos "
    "referênte a Integração e adicionar os clientes que ativos na integração. ");
inline const QString AgenteNaoLocalizado = QStringLiteral("ATENÇÃO! Agente não localizado. Por favor verifique.");
inline const QString RegiaoNaoLocalizada = QStringLiteral("ATENÇÃO! Região de Venda não localizado. Por favor verifique.");
// Says that the client type given is unknown; the next text is for a field left blank.
inline const QString TipoClienteNaoCadastrado = QStringLiteral("Tipo Cliente não Cadastrado!");
inline const QString InformeTipoCliente = QStringLiteral("É Necessário informar o Tipo de Cliente!");
inline const QString ItensTipoAtendimentoNaoCadastrado = QStringLiteral("Itens do Tipo de Atendimento não Cadastrado!");
inline const QString TamanhoNaoCadastrado = QStringLiteral("Tamanho Cliente não Cadastrado!");
inline const QString NiveisNaoCadastrado = QStringLiteral("Níveis Cliente não Cadastrado!");
inline const QString PublicoNaoCadastrado = QStringLiteral("Publico Vendas não Cadastrado!");
inline const QString InformeTipoAtendimento = QStringLiteral("É Necessário Informar o Tipo de Atendimento!");
// The size is valid only in combination with the type of service. A size accepted under one type
// can be refused after the type is changed, so it has to be checked again.
inline const QString MetragemNaoCadastrada =
    QStringLiteral("Metragem Cliente não Cadastrada para este Tipo de Atendimento!");
inline const QString FuncionarioNaoCadastrado = QStringLiteral("Funcionário Cliente não Cadastrado!");
// Marking the option makes the whole inner tab mandatory, and the text does not single out the
// field that is missing.
inline const QString PreCadastroIncompleto = QStringLiteral(
    "Se Informações Comerciais Obrigatórias no Pré Cadastro de Cliente estiver marcado, todos os campos da aba "
    "integração pré cadastro devem ser preenchidos!! ");
inline const QString TipoCadastroNaoEncontrado = QStringLiteral("Tipo Cadastro não encontrado!");
// Concerns the user's rights and not the value: a valid registration type is refused too when the
// user may not change it.
inline const QString SemPermissaoTipoCadastro = QStringLiteral("Você não possui Permissão para Alterar o Tipo Cadastro!");
inline const QString ApiIntegracaoNaoLocalizada =
    QStringLiteral("ATENÇÃO! API Integração não localizad. Por favor verifique.");
inline const QString CategoriaCteNaoEncontrada = QStringLiteral("Categoria CTe não encontrada, por favor, verifique");
inline const QString CategoriaCteComplementarNaoEncontrada =
    QStringLiteral("Categoria CTe Complementar não encontrada, por favor, verifique");
inline const QString ContaNaoEncontrada = QStringLiteral("Conta Contábil não encontrada, por favor, verifique");
inline const QString InformeContaContabil = QStringLiteral("Informe o campo \"Conta Contábil\".");
// For an object that was given but is not allowed with the account; ObjetoCustoMultiCte further
// down is for a missing one.
inline const QString ObjetoCustoNaoPermitido =
    QStringLiteral("O \"Objeto Custo\" informado não pode ser usado para a \"Conta Contábil\" informada.");
inline const QString FilialMultiCte = QStringLiteral(
    "Atenção! É necessário informar o Código Filial da Integração Multi CTe. Por favor verifique");
inline const QString ApiMultiCte =
    QStringLiteral("Atenção! É necessário informar a API da Integração Multi CTe. Por favor verifique");
inline const QString ApiMultiCteNaoLocalizada =
    QStringLiteral("API Integração Multi CTe não localizada. Por favor verifique.");
// Both categories are demanded in one message, so it applies when either of them is blank.
inline const QString CategoriasMultiCte = QStringLiteral(
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar os campos \"Categoria CTe\" e "
    "\"Categoria CTe Complementar\".");
inline const QString ContaMultiCte = QStringLiteral(
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar o campo \"Conta Contábil\".");
// A cost object is not needed for every account: exigeContaEObjeto in objeto_custo_conta.cpp asks
// for one only when the account has a cost centre.
inline const QString ObjetoCustoMultiCte = QStringLiteral(
    "É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\" informada na aba \"Integração -> Multi CTe\".");

}  // namespace mensagens
