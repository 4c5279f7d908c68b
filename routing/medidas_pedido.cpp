#include "medidas_pedido.h"

namespace {

// Shipped: %1 (EXPEDIDO 1 for the lists). Unit-counted: TIPO_UNIDADE_MEDIDA "U". "A or B" below: A
// when neither null nor 0, else B. An item whose average weight is 0 counts one volume, as a
// quotient below 1 does.
constexpr auto kVolume = R"(CASE WHEN %1 THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)
                    WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(I.QUANTIDADE, 1)
                    ELSE GREATEST(COALESCE(I.QUANTIDADE / NULLIF(COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0), 0), 1), 1)
               END)";

// A shipped item with a mode other than 'B' takes QUANTIDADE_PESO, or its quantity when that is
// null or 0. Otherwise a unit-counted item multiplies: 10 units at 2.5 give 25.
constexpr auto kPeso = R"(CASE WHEN I.EXPEDIDO = 1 AND I.MODO_EMBARQUE IS NOT NULL AND I.MODO_EMBARQUE <> 'B'
                    THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)
                    WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)
                    ELSE COALESCE(I.QUANTIDADE, 0)
               END)";

// Kilogram-priced: the product's weight unit, else its unit, is "KG".
constexpr auto kValor = R"(COALESCE(CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                                   AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                              THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_LIQUIDO)
                              WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'
                              THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)
                              WHEN I.EXPEDIDO = 1
                              THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                              THEN I.QUANTIDADE * PR.PESO_LIQUIDO
                              WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE
                              ELSE COALESCE(I.QUANTIDADE, 0)
                          END * I.VALOR_UNITARIO, 0))";

// The value is rounded per item before the sum: two items of 0.005 give 0.02, not 0.01.
constexpr auto kMedidas = R"(
    SELECT I.SEQUENCIAL_PEDIDO,
           SUM(%2) TOTAL_QTDE,
           SUM(%3) TOTAL_PESO,
           SUM(ROUND(%4, 2)) VALOR_TOTAL,
           SUM(CASE WHEN I.ROTULO IS NULL THEN 1 ELSE 0 END) ITENS_SEM_ROTULO
      FROM TARVO_VEN.ITEM_PEDIDO I
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE %1
     GROUP BY I.SEQUENCIAL_PEDIDO)";

}  // namespace

// An item that fails the shipped condition is not dropped; it goes on to the unit and weight
// branches of kVolume.
QString SqlVolumeItem(bool embarqueConhecido) {
    return QString::fromUtf8(kVolume).arg(
        embarqueConhecido ? QStringLiteral("I.EXPEDIDO = 1 AND I.MODO_EMBARQUE IS NOT NULL AND I.MODO_EMBARQUE <> 'B'")
                          : QStringLiteral("I.EXPEDIDO = 1"));
}

QString SqlPesoItem() { return QString::fromUtf8(kPeso); }

QString SqlValorItem() { return QString::fromUtf8(kValor); }

// One arg call fills the four marks in a single pass, so a % inside the condition is not replaced
// again.
QString SqlMedidasPedidos(const QString& restricaoPedidos) {
    return QString::fromUtf8(kMedidas).arg(restricaoPedidos, SqlVolumeItem(false), SqlPesoItem(), SqlValorItem());
}
