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
inline const QString AlmoxarifadoNaoCadastrado =
    QStringLiteral("Atenção! Almoxarifado não cadastrado ou inativo no sistema! ");
inline const QString DiasLimiteRomaneio =
    QStringLiteral("Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior que 0");
inline const QString CategoriaSaidaInvalida = QStringLiteral("Categoria de Saída de Transferência inválida! ");
inline const QString CategoriaEntradaInativa = QStringLiteral("Categoria de Entrada não está ativa! ");
inline const QString CondicaoDescontoDuplicada = QStringLiteral(
    "Não é possível definir a Condição de Desconto por Cliente pois no cadastro de Desconto por Condição existem "
    "clientes cadastrados mais de uma vez! Verifique!");

// ---- Estoque.

// ---- Pedido.

// ---- Faturamento.

// ---- Frete.

// ---- Expedição.

// ---- Recepção de Produtos.

// ---- ICMS.

// ---- Crédito e Cobrança.

// ---- Certificado Inspeção Sanitária.

// ---- Devolução Nota de Saída.

// ---- Integração.
inline const QString DespesaNaoCadastrada = QStringLiteral("Tipo Despesa inválido ou não cadastrado.");
inline const QString DespesaNaoCredito =
    QStringLiteral("Tipo Despesa inválido. Só é permitido informar um Tipo Despesa de Crédito.");
inline const QString AutoTextoNaoLocalizado = QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.");
inline const QString ExcluirClienteSafeTrace = QStringLiteral("Deseja excluir o Cliente selecionado?");
inline const QString SafeTraceIncompleto = QStringLiteral(
    "Atenção! O parâmetro Realiza Integração Safe Trace está marcado, portando é necessário preencher todos os campos "
    "referênte a Integração e adicionar os clientes que ativos na integração. ");
inline const QString AgenteNaoLocalizado = QStringLiteral("ATENÇÃO! Agente não localizado. Por favor verifique.");
inline const QString RegiaoNaoLocalizada = QStringLiteral("ATENÇÃO! Região de Venda não localizado. Por favor verifique.");
inline const QString TipoClienteNaoCadastrado = QStringLiteral("Tipo Cliente não Cadastrado!");
inline const QString InformeTipoCliente = QStringLiteral("É Necessário informar o Tipo de Cliente!");
inline const QString ItensTipoAtendimentoNaoCadastrado = QStringLiteral("Itens do Tipo de Atendimento não Cadastrado!");
inline const QString TamanhoNaoCadastrado = QStringLiteral("Tamanho Cliente não Cadastrado!");
inline const QString NiveisNaoCadastrado = QStringLiteral("Níveis Cliente não Cadastrado!");
inline const QString PublicoNaoCadastrado = QStringLiteral("Publico Vendas não Cadastrado!");
inline const QString InformeTipoAtendimento = QStringLiteral("É Necessário Informar o Tipo de Atendimento!");
inline const QString MetragemNaoCadastrada =
    QStringLiteral("Metragem Cliente não Cadastrada para este Tipo de Atendimento!");
inline const QString FuncionarioNaoCadastrado = QStringLiteral("Funcionário Cliente não Cadastrado!");
inline const QString PreCadastroIncompleto = QStringLiteral(
    "Se Informações Comerciais Obrigatórias no Pré Cadastro de Cliente estiver marcado, todos os campos da aba "
    "integração pré cadastro devem ser preenchidos!! ");
inline const QString TipoCadastroNaoEncontrado = QStringLiteral("Tipo Cadastro não encontrado!");
inline const QString SemPermissaoTipoCadastro = QStringLiteral("Você não possui Permissão para Alterar o Tipo Cadastro!");
inline const QString ApiIntegracaoNaoLocalizada =
    QStringLiteral("ATENÇÃO! API Integração não localizad. Por favor verifique.");
inline const QString CategoriaCteNaoEncontrada = QStringLiteral("Categoria CTe não encontrada, por favor, verifique");
inline const QString CategoriaCteComplementarNaoEncontrada =
    QStringLiteral("Categoria CTe Complementar não encontrada, por favor, verifique");
inline const QString ContaNaoEncontrada = QStringLiteral("Conta Contábil não encontrada, por favor, verifique");
inline const QString InformeContaContabil = QStringLiteral("Informe o campo \"Conta Contábil\".");
inline const QString ObjetoCustoNaoPermitido =
    QStringLiteral("O \"Objeto Custo\" informado não pode ser usado para a \"Conta Contábil\" informada.");
inline const QString FilialMultiCte = QStringLiteral(
    "Atenção! É necessário informar o Código Filial da Integração Multi CTe. Por favor verifique");
inline const QString ApiMultiCte =
    QStringLiteral("Atenção! É necessário informar a API da Integração Multi CTe. Por favor verifique");
inline const QString ApiMultiCteNaoLocalizada =
    QStringLiteral("API Integração Multi CTe não localizada. Por favor verifique.");
inline const QString CategoriasMultiCte = QStringLiteral(
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar os campos \"Categoria CTe\" e "
    "\"Categoria CTe Complementar\".");
inline const QString ContaMultiCte = QStringLiteral(
    "Ao marcar o parâmetro \"Ativar Integração Multi CTe\" é obrigatório informar o campo \"Conta Contábil\".");
inline const QString ObjetoCustoMultiCte = QStringLiteral(
    "É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\" informada na aba \"Integração -> Multi CTe\".");

}  // namespace mensagens
