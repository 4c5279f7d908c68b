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
inline const QString FornecedorGuiaInativo = QStringLiteral(
    "Atenção! Esse Fornecedor (Guia ICMS) encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
inline const QString FornecedorInexistente = QStringLiteral("Fornecedor inexistente ou inativo!");
inline const QString ContaDesativada = QStringLiteral("Conta Desativada!!");
inline const QString ContaNaoFinanceiro = QStringLiteral("Conta não permitida para Financeiro!!");
inline const QString IcmsStIncompleto = QStringLiteral(
    "Se algum campo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado estiver preenchido, os "
    "demais também deverão conter valores! ");
inline const QString IcmsStSemObjetoCusto = QStringLiteral(
    "É necessário informar o Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado! ");
inline const QString IcmsStObjetoNaoPermitido = QStringLiteral(
    "Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado não permitido para esta "
    "Conta Contábil! Verificar Tabela de Rateio! ");
inline const QString ObjetoNaoPermitido =
    QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
inline const QString ContaIcmsInvalida = QStringLiteral(
    "Conta Contábil ICMS inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano "
    "de Contas! ");

// ---- Crédito e Cobrança.

// ---- Certificado Inspeção Sanitária.

// ---- Devolução Nota de Saída.
inline const QString InstrucaoInvalida =
    QStringLiteral("Instrução de cobrança inválida ou não cadastrada como abatimento!");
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
inline const QString AbatimentoSemTipoBaixa =
    QStringLiteral("Se utiliza Abatimento de Título na Devolução, é necessário informar o Tipo de Baixa!");
inline const QString OcorrenciaSemEspecieEstorno = QStringLiteral(
    "Não foi configurado a espécie de estorno do conta corrente agente para os casos de devolução com titulo a "
    "pagar! ");

// ---- Integração.

}  // namespace mensagens
