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

}  // namespace mensagens
