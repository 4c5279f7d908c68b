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
inline const QString HoraInvalida = QStringLiteral("Atenção! Hora Inválida. Por favor verifique.");
inline const QString InformeUmaHora = QStringLiteral("informe uma hora");
inline const QString PreenchaDesbloqueado = QStringLiteral(
    "Por Favor preencha o campo \" Desbloqueado a mais de \" na aba Bloqueio / Desbloqueio Cliente");
inline const QString PreenchaUltimaCompra = QStringLiteral(
    "Por Favor preencha o campo \" Ultima Compra Realizada a mais de \" na aba Bloqueio / Desbloqueio Cliente");
inline const QString RotinaInadimplenciaInvalida = QStringLiteral(
    "Rotina de Bloqueio por Inadimplência inválida! Informe somente o nome da rotina. Por favor verifique.");
inline const QString InformeAutoTexto =
    QStringLiteral("É Necessário Informar o Auto Texto! Verifique a Aba Lembrete Vencimento.");
inline const QString InformeHorarioNotificacao =
    QStringLiteral("É necessário informar o horário da notificação! Verifique a Aba Lembrete Vencimento.");
inline const QString InformeHorarioCancelamento =
    QStringLiteral("É necessário informar o horário para o cancelamento dos pedidos! Verifique a Aba Pedido.");
inline const QString InformeHorarioPontualidade =
    QStringLiteral("É necessário informar o horário para o JOB de Pontualidade! Verifique a Bloqueio / Desbloqueio.");
inline const QString InformeHorarioInadimplencia =
    QStringLiteral("É necessário informar o horário para o JOB de Inadimplência! Verifique a Bloqueio / Desbloqueio.");
inline const QString InformeHorarioMaiorExposicao = QStringLiteral(
    "É necessário informar o horário para o JOB de Maior Exposição Cliente! Verifique na aba \"Maior Acúmulo (CISP) / "
    "Maior Exposição Cliente\".");
inline const QString JobEmOutroHorario = QStringLiteral("Atenção! Já existe um outro JOB cadastrado no horário: ");
inline const QString FimPerguntaCancelamento = QStringLiteral("  , desejá realmente alterar o horário do JOB?");
inline const QString FimPerguntaJob = QStringLiteral("  , deseja realmente alterar o horário do JOB?");
inline const QString AutoTextoNaoLocalizado = QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.");
inline const QString ExcluirUsuarioCobranca = QStringLiteral("Você tem certeza que deseja excluir o registro?");
inline const QString ReprocessarPeriodo = QStringLiteral(
    "Não é permitido reprocessar datas igual ou superior a data de hoje. Por favor, informe outro período e repita a "
    "operação!");
inline const QString ReprocessarDataMaior =
    QStringLiteral("Atenção! Não é permitido reprocessar informando uma Data maior que a data do sistema.");
inline const QString ReprocessamentoConcluido = QStringLiteral("Reprocessamento concluído com sucesso!");

// ---- Certificado Inspeção Sanitária.

// ---- Devolução Nota de Saída.

// ---- Integração.

}  // namespace mensagens
