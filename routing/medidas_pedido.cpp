#include "medidas_pedido.h"

namespace {

// Shipped: EXPEDIDO 1. Unit-counted: TIPO_UNIDADE_MEDIDA "U". Kilogram-priced: the product's weight
// unit, else its unit, is "KG". "A or B" below: A when neither null nor 0, else B. An item whose
// average weight is 0 counts one volume, as a quotient below 1 does.
constexpr auto kMedidas = R"(
    SELECT I.SEQUENCIAL_PEDIDO,
           SUM(CASE WHEN I.EXPEDIDO = 1 THEN NVL(DECODE(I.QUANTIDADE_EXPEDIDO, 0, NULL, I.QUANTIDADE_EXPEDIDO), I.QUANTIDADE)
                    WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 1)
                    ELSE GREATEST(NVL(I.QUANTIDADE / DECODE(NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)), 0, NULL,
                                                           NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))), 1), 1)
               END) TOTAL_QTDE,
           SUM(CASE WHEN I.EXPEDIDO = 1 AND I.MODO_EMBARQUE IS NOT NULL AND I.MODO_EMBARQUE <> 'B'
                    THEN NVL(DECODE(I.QUANTIDADE_PESO, 0, NULL, I.QUANTIDADE_PESO), I.QUANTIDADE)
                    WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))
                    ELSE NVL(I.QUANTIDADE, 0)
               END) TOTAL_PESO,
           SUM(ROUND(NVL(CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                                   AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                              THEN NVL(DECODE(I.QUANTIDADE_PESO, 0, NULL, I.QUANTIDADE_PESO), I.QUANTIDADE * PR.PESO_LIQUIDO)
                              WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                              THEN NVL(DECODE(I.QUANTIDADE_EXPEDIDO, 0, NULL, I.QUANTIDADE_EXPEDIDO), I.QUANTIDADE)
                              WHEN I.EXPEDIDO = 1
                              THEN NVL(DECODE(I.QUANTIDADE_PESO, 0, NULL, I.QUANTIDADE_PESO), I.QUANTIDADE)
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                              THEN I.QUANTIDADE * PR.PESO_LIQUIDO
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE
                              ELSE NVL(I.QUANTIDADE, 0)
                          END * I.VALOR_UNITARIO, 0), 2)) VALOR_TOTAL,
           SUM(DECODE(I.ROTULO, NULL, 1, 0)) ITENS_SEM_ROTULO
      FROM TARVO_VEN.ITEM_PEDIDO I
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE %1
     GROUP BY I.SEQUENCIAL_PEDIDO)";

}  // namespace

QString SqlMedidasPedidos(const QString& restricaoPedidos) { return QString::fromUtf8(kMedidas).arg(restricaoPedidos); }
