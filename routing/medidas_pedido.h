#pragma once
// The measures of an order for the route planners: volume count, weight and value, summed over its
// items. The order lists of the route screen and the remittance queries read them from here.

#include <QString>

// A derived table with one row per order whose SEQUENCIAL_PEDIDO passes `restricaoPedidos` (a
// condition of the calling code on I.SEQUENCIAL_PEDIDO): SEQUENCIAL_PEDIDO, TOTAL_QTDE, TOTAL_PESO,
// VALOR_TOTAL, and ITENS_SEM_ROTULO (how many of its items have no label yet).
QString SqlMedidasPedidos(const QString& restricaoPedidos);

// One item's measures over I (TARVO_VEN.ITEM_PEDIDO) and PR (its TARVO_VEN.PRODUTO). The volume
// count takes an item as shipped when EXPEDIDO is 1, or, with `embarqueConhecido`, only when its
// MODO_EMBARQUE is also known and not "B". The value is not rounded.
QString SqlVolumeItem(bool embarqueConhecido);
QString SqlPesoItem();
QString SqlValorItem();

// Display formats of the measures in the grids.
inline constexpr char16_t kFormatoPeso[] = u"##,##0.00";
inline constexpr char16_t kFormatoVolume[] = u"##,##0";
