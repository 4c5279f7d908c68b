// Tab "Estoque": the commercial stock quota, the quantity range sold under consultation and the
// reserved stock; bound controls only.
#include "abas_editor.h"

// Describes the stock tab purely as data: one quota group, a reserved-stock box directly on the
// page, and the row column behind each control. There are no lookups, save steps or handlers, so a
// new rule for these columns would need its own entry in the descriptor.
AbaEditor abaEstoque() {
    const QString aba = QStringLiteral("tabEstoqueCentralizado");
    const QString grupo = QStringLiteral("grpCotaEstoque");
    AbaEditor a;
    a.pagina = aba;
    a.containers = {{.nome = grupo, .caption = QStringLiteral("Cota de Estoque Comercial"), .pai = aba}};
    // Built apart from the list because its hint is set afterwards; the copy placed in a.campos
    // further down already carries it.
    DescritorCampo deduzir = marcador(grupo, QStringLiteral("Deduzir Pedidos em Carteia da cota do Dia"),
                                      QStringLiteral("ckbDeduzirPedidosEmCarteiraCotaDia"),
                                      QStringLiteral("DEDUZIR_PED_CARTEIRA_COTA_DIA"));
    deduzir.dica = QStringLiteral("Deduzir dos pedidos em carteira");
    // Its parent is the page, not the quota group, so it stands outside the box even though its
    // hint speaks of the quota.
    DescritorCampo reservado = marcador(aba, QStringLiteral("Utiliza Estoque Reservado"),
                                        QStringLiteral("ckbUtilizaEstoqueReservado"), QStringLiteral("UTILIZA_ESTOQUE_RESERVADO"));
    reservado.dica = QStringLiteral("Descontar da Cota quantidades reservadas em Campanhas");
    // Captions and stored values are paired by position: choosing the second option, Setor Venda,
    // stores S, and Cota do Dia stores D. Reorder both lists together, or saved rows will show the
    // wrong choice. The caption "a" joins the two quantities into one range, from initial to
    // final.
    a.campos = {
        opcoes(grupo, QStringLiteral("Segmentar Cota"), QStringLiteral("rgSegmentarCota"), QStringLiteral("COTA_ESTOQUE_SEGMENTAR"),
               {QStringLiteral("Produto"), QStringLiteral("Setor Venda"), QStringLiteral("Região de Venda")},
               {QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("R")}),
        opcoes(grupo, QStringLiteral("Validar Cota"), QStringLiteral("rgValidarCota"), QStringLiteral("TIPO_VALIDACAO_COTA"),
               {QStringLiteral("Última Cota Informada"), QStringLiteral("Cota do Dia")},
               {QStringLiteral("U"), QStringLiteral("D")}),
        deduzir,
        campo(grupo, QStringLiteral("Quantidade Sob Consulta"), QStringLiteral("edtQtdeConsultaInicial"),
              QStringLiteral("QTDE_INICIAL_SOB_CONSULTA"), TipoCampo::Numero),
        campo(grupo, QStringLiteral("a"), QStringLiteral("edtQtdeSobConsultaFinal"), QStringLiteral("QTDE_FINAL_SOB_CONSULTA"),
              TipoCampo::Numero),
        marcador(grupo, QStringLiteral("Descontar da Cota quantidades reservadas em Campanhas"),
                 QStringLiteral("ckbDescontarCotaQtdReservada"), QStringLiteral("FIFO_DESCONTAR_QTD_RESERVADA")),
        reservado,
    };
    return a;
}
