#include "abas_editor.h"

// The tabs in the order of the save checks' sections (AbaEditor::secao): the editor 0,
// Parâmetros Gerais 1, Pedido 2, Faturamento 3, Frete 4, Expedição 5, Recepção de Produtos 6,
// ICMS 7, Crédito e Cobrança 8, Devolução Nota de Saída 9, Integração 10; Estoque and
// Certificado Inspeção Sanitária have no checks. A tab adds its line under its own comment.
const QList<AbaEditor>& abasEditor() {
    static const QList<AbaEditor> abas{
        abaQuadroEditor(),
        // Parâmetros Gerais
        abaParametrosGerais(),
        // Estoque
        abaEstoque(),
        // Pedido
        abaPedido(),
        // Faturamento
        abaFaturamento(),

        // Frete
        abaFrete(),

        // Expedição
        abaExpedicao(),

        // Recepção de Produtos
        abaRecepcaoProdutos(),

        // ICMS
        abaIcms(),

        // Crédito e Cobrança
        abaCreditoCobranca(),
        abaAnaliseCredito(),

        // Certificado Inspeção Sanitária
        abaCertificadoInspecao(),

        // Devolução Nota de Saída
        abaDevolucaoNotaSaida(),

        // Integração
        abaIntegracao(),
    };
    return abas;
}

