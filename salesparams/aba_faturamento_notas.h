#pragma once
// The invoice pages of the tab "Faturamento" (aba_faturamento_notas.cpp) that the page control's
// change handler of aba_faturamento.cpp calls.

#include <QString>

class TF_ParametrosVendaDetalhe;

namespace faturamento_notas {

inline const QString kImportacao = QStringLiteral("TabSheetImportacaoNotaSaida");
inline const QString kVolume = QStringLiteral("TabSheetVolumeProduto");
inline const QString kFrete = QStringLiteral("TabSheetFreteFaturamento");

// Reads the group list again while its page shows.
void AtualizaGruposSaidaEstoque(TF_ParametrosVendaDetalhe& ed);
// Reads the products giving the volume count again while their page shows.
void AtualizaProdutosVolume(TF_ParametrosVendaDetalhe& ed);
// "Frete" opens on its page "Geral".
void mostraFreteGeral(TF_ParametrosVendaDetalhe& ed);

}  // namespace faturamento_notas
