/*
 * Builds the printed delivery map: the constructor lays out every band once, and the data arrives
 * later, while the report prints. The main query drives two nested groups, loading list outside
 * and invoice inside. The items and the two summaries are sub-reports, each reading a key-range
 * source that narrows a query already opened for all loading lists. Three callbacks tie these
 * together: one indexes the key-range sources when a print starts, and the others set their key
 * just before the band whose rows they feed. The order index, key, sub-report must therefore hold.
 */
#include "mapa_entregas_relatorio.h"

#include "mapa_entregas_consultas.h"

#include "U_RotinasBanco.h"

using platform::report::Band;
using platform::report::Calc;
using platform::report::Element;
using platform::report::Group;
using platform::report::PrintContext;
using platform::report::SubReport;
using platform::report::SystemVariable;

namespace {

// 210 - 12.7 gives 197.3 mm. Elements meant to reach the right margin take their width as kLargura
// minus their left edge, so they follow a change made here.
constexpr double kLargura = 210 - 2 * 6.35;  // A4 between the margins
// The text rows of the invoice block are spaced by exactly this height (1, 5.5, 10, 14.5, 19,
// 23.5), so raising it makes them overlap unless their positions change too.
constexpr double kLinha = 4.5;                // height of a line of text

// In these masks the part before the semicolon serves zero and positive numbers, the part after it
// negative ones; the 0 makes an empty quantity print as 0 rather than as nothing.
constexpr QLatin1String kQuantidade("#,0;-#,0");
constexpr QLatin1String kPeso("#,0.000;-#,0.000");
constexpr QLatin1String kValor("#,0.00;-#,0.00");

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// A bold caption followed by a field.
Element& rotuloECampo(Band& banda, double x, double y, double larguraRotulo, double larguraCampo,
                      const QString& rotulo, const QString& campo, const QString& formato = {}) {
    // The caption is finished here and the field is what comes back, so a chained bold(), align()
    // or named() at the call changes the field alone. With x 30 and a caption of 18, the field
    // starts at 48.
    banda.label({x, y, larguraRotulo, kLinha}, rotulo).bold();
    return banda.field({x + larguraRotulo, y, larguraCampo, kLinha}, campo, formato);
}

// The columns of a quantity / weight / value table: their left edges and widths.
struct Colunas {
    // The three columns share one width, and the left edges are relative to the sub-report that
    // holds the table, not to the page.
    double quantidade, peso, valor, largura;
};

// Only the value column's caption differs between the tables. The height is a parameter because
// the item titles sit at the top of their band, while the product-line titles come below a
// heading.
void titulosNumericos(Band& banda, double y, const Colunas& c, const QString& valor) {
    banda.label({c.quantidade, y, c.largura, kLinha}, QStringLiteral("Quantidade")).bold().align(kDireita);
    banda.label({c.peso, y, c.largura, kLinha}, QStringLiteral("Peso Líquido")).bold().align(kDireita);
    banda.label({c.valor, y, c.largura, kLinha}, valor).bold().align(kDireita);
}

// The top is fixed at 0 because both detail bands that use this are exactly one text line high.
// Both queries must supply QUANTIDADE and PESO under these names.
void camposNumericos(Band& banda, const Colunas& c, const QString& valor) {
    banda.field({c.quantidade, 0, c.largura, kLinha}, QStringLiteral("QUANTIDADE"), kQuantidade).align(kDireita);
    banda.field({c.peso, 0, c.largura, kLinha}, QStringLiteral("PESO"), kPeso).align(kDireita);
    banda.field({c.valor, 0, c.largura, kLinha}, valor, kValor).align(kDireita);
}

// The totals use the same columns, masks and alignment as camposNumericos, so each sum stands
// under the figures it adds up. Here the height is free, leaving room for the rule above the
// totals.
void somasNumericas(Band& banda, double y, const Colunas& c, const QString& valor) {
    banda.calc({c.quantidade, y, c.largura, kLinha}, Calc::Sum, QStringLiteral("QUANTIDADE"), kQuantidade)
        .bold().align(kDireita);
    banda.calc({c.peso, y, c.largura, kLinha}, Calc::Sum, QStringLiteral("PESO"), kPeso).bold().align(kDireita);
    banda.calc({c.valor, y, c.largura, kLinha}, Calc::Sum, valor, kValor).bold().align(kDireita);
}

}  // namespace

// The key-range sources are built on the query sources, so those must stay declared before them in
// the class. The report keeps a pointer to a member and callbacks that capture this object, so it
// may print only while this object lives.
RelatorioMapaEntregas::RelatorioMapaEntregas(platform::report::Report& ppRelatorio, MapaEntregasConsultas& consultas)
    : relatorio_(ppRelatorio),
      dadosRelatorio_(consultas.Q_Relatorio),
      dadosItens_(consultas.Q_Itens),
      dadosResumoLinha_(consultas.Q_ResumoLinha),
      dadosResumoCobranca_(consultas.Q_ResumoCobranca),
      itensDaNota_(dadosItens_, QStringLiteral("SEQUENCIAL_NOTA_SAIDA")),
      resumoLinhaDoRomaneio_(dadosResumoLinha_, QStringLiteral("SEQUENCIAL_ROMANEIO")),
      resumoCobrancaDoRomaneio_(dadosResumoCobranca_, QStringLiteral("SEQUENCIAL_ROMANEIO")) {
    relatorio_.data = &dadosRelatorio_;
    relatorio_.beforePrint = [this](const PrintContext&) { ppRelatorioBeforePrint(); };
    descreveCabecalho();
    // The outer group has to be added first. Its reference is used again after the second
    // addGroup, which therefore must not move existing groups.
    Group& romaneio = relatorio_.addGroup(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    Group& nota = relatorio_.addGroup(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    descreveRomaneio(romaneio);
    descreveNota(nota);
    descreveItens();
    descreveResumos(romaneio);
    descreveRodape();
    // Has to follow descreveNota, which sets the two pointers this call dereferences. The delivery
    // order thus starts hidden until a caller turns it on.
    ExibeOrdemEntrega(false);
}

// The logo's place is reserved here with no picture in it; ppRelatorioBeforePrint fills it. The
// period, company and loading-list texts are ordinary fields, so the main query has to carry them
// as columns.
void RelatorioMapaEntregas::descreveCabecalho() {
    Band& b = relatorio_.pageHeader;
    b.height = 27;
    ppImage1 = &b.image({0, 0, 24, 24}).named(QStringLiteral("ppImage1"));
    b.label({80, 0, kLargura - 80, 8}, QStringLiteral("Mapa de Entregas"))
        .named(QStringLiteral("ppTitulo")).bold().fontSize(14).align(kDireita);
    rotuloECampo(b, 30, 11, 18, 100, QStringLiteral("Período:"), QStringLiteral("P_PERIODO"));
    rotuloECampo(b, 30, 15.5, 18, 130, QStringLiteral("Empresa:"), QStringLiteral("P_EMPRESA"));
    rotuloECampo(b, 30, 20, 18, 100, QStringLiteral("Romaneio:"), QStringLiteral("P_ROMANEIO"));
    b.line(0, 26, kLargura, 26).pen(0.4);
}

// Each loading list starts on a new page, so its sheets can be separated. The right-hand fields
// start at 153 + 12 = 165 and get kLargura - 165 = 32.3 mm, which ends them at the margin.
void RelatorioMapaEntregas::descreveRomaneio(Group& romaneio) {
    romaneio.newPage = true;
    Band& b = romaneio.header;
    b.height = 19;
    rotuloECampo(b, 0, 1, 18, 20, QStringLiteral("Romaneio:"), QStringLiteral("SEQUENCIAL_ROMANEIO")).bold();
    rotuloECampo(b, 40, 1, 15, 97, QStringLiteral("Veículo:"), QStringLiteral("DESCRICAO_VEICULO"));
    rotuloECampo(b, 153, 1, 12, kLargura - 165, QStringLiteral("Placa:"), QStringLiteral("PLACA_VEICULO"));
    rotuloECampo(b, 0, 6, 18, 120, QStringLiteral("Motorista:"), QStringLiteral("MOTORISTA"));
    rotuloECampo(b, 153, 6, 12, kLargura - 165, QStringLiteral("Data:"), QStringLiteral("DATA_SAIDA"));
    rotuloECampo(b, 0, 11, 35, 25, QStringLiteral("Peso Bruto Romaneio:"), QStringLiteral("TOTAL_PESO_BRUTO"), kPeso)
        .align(kDireita).named(QStringLiteral("ppdbtPesoBrutoRomaneio"));
    rotuloECampo(b, 66, 11, 26, 25, QStringLiteral("Valor Romaneio:"), QStringLiteral("VALOR_TOTAL_ROMANEIO"),
                 QStringLiteral(",#0.00"))
        .align(kDireita);
    rotuloECampo(b, 122, 11, 20, 10, QStringLiteral("Qtde Notas:"), QStringLiteral("QUANTIDADE_NOTAS"), kQuantidade)
        .align(kDireita);
    rotuloECampo(b, 160, 11, 22, 10, QStringLiteral("Qtde Títulos:"), QStringLiteral("QTDE_BOLETOS_ROMANEIO"),
                 kQuantidade)
        .align(kDireita);
    b.line(0, 17.5, kLargura, 17.5).pen(0.4);
}

// This header does more than print the client: its callback selects the invoice's items, which the
// detail band below it then reads. Removing the callback would leave the item sub-report on an old
// key.
void RelatorioMapaEntregas::descreveNota(Group& nota) {
    nota.keepTogether = true;
    Band& b = nota.header;
    b.height = 30;
    b.beforePrint = [this](const PrintContext& contexto) { ppGroupHeaderBand1BeforePrint(contexto); };
    // The box and the number use the same rectangle, 14 mm wide, and the client's text starts at
    // 17 whether or not they are shown. Hiding them leaves a blank space and shifts nothing.
    ppShapeSequencial = &b.rect({0, 2, 14, 12}).pen(0.5).named(QStringLiteral("ppShapeSequencial"));
    ppdbtSequencial = &b.field({0, 2, 14, 12}, QStringLiteral("SEQUENCAL_ENTREGA"))
                           .named(QStringLiteral("ppdbtSequencial"))
                           .bold()
                           .fontSize(16)
                           .align(Qt::AlignCenter);
    constexpr double x = 17;
    // The lines without a caption start where the client's name does, at 17 + 14 = 31. With 110 mm
    // they end at 141, just short of the document column at 143.
    constexpr double campo = x + 14;
    rotuloECampo(b, x, 1, 14, 110, QStringLiteral("Cliente:"), QStringLiteral("CLIENTE_RAZAO_SOCIAL")).bold();
    b.field({campo, 5.5, 110, kLinha}, QStringLiteral("NOME_FANTAZIA"));
    b.field({campo, 10, 110, kLinha}, QStringLiteral("CLIENTE_ENDERECO"));
    b.field({campo, 14.5, 60, kLinha}, QStringLiteral("CLIENTE_BAIRRO"));
    b.field({campo + 61, 14.5, 50, kLinha}, QStringLiteral("CLIENTE_CIDADE"));
    rotuloECampo(b, x, 19, 14, 38, QStringLiteral("CNPJ:"), QStringLiteral("CLIENTE_CNPJ"));
    rotuloECampo(b, 70, 19, 16, 36, QStringLiteral("Inscrição:"), QStringLiteral("CLIENTE_INSC_ESTADUAL"));
    rotuloECampo(b, 123, 19, 16, kLargura - 139, QStringLiteral("Telefone:"), QStringLiteral("TELEFONES"));
    rotuloECampo(b, x, 23.5, 30, 50, QStringLiteral("Espécie Cobrança:"), QStringLiteral("DESCRICAO_ESPECIE"));
    rotuloECampo(b, 100, 23.5, 36, kLargura - 136, QStringLiteral("Condição Pagamento:"),
                 QStringLiteral("DESCRICAO_CONDICAO_PAGTO"));
    rotuloECampo(b, 143, 1, 22, kLargura - 165, QStringLiteral("Documento"), QStringLiteral("NOTA_SAIDA")).bold();
    rotuloECampo(b, 143, 5.5, 22, kLargura - 165, QStringLiteral("Pedido:"), QStringLiteral("SEQUENCIAL_PEDIDO"));
    rotuloECampo(b, 143, 10, 22, kLargura - 165, QStringLiteral("Qtde Títulos:"), QStringLiteral("QTDE_BOLETOS_PEDIDO"));
}

// The main query has one row for each invoice, so the detail band prints once for each and works
// only as a frame for the item table.
void RelatorioMapaEntregas::descreveItens() {
    Band& b = relatorio_.detail;
    b.height = 12;
    constexpr double x = 17;
    constexpr double largura = kLargura - x;
    SubReport& itens = b.subReport({x, 0, largura, 9}, &itensDaNota_);
    // The first numeric column begins where the product text ends, 20 + 85 = 105. The last one
    // ends at 155 + 25 = 180, which is also where the rules stop: 197.3 - 17 - 0.3.
    const Colunas c{105, 130, 155, 25};
    itens.title.height = 6;
    itens.title.label({0, 0, 20, kLinha}, QStringLiteral("Código")).bold();
    itens.title.label({20, 0, 85, kLinha}, QStringLiteral("Produto")).bold();
    titulosNumericos(itens.title, 0, c, QStringLiteral("Valor Total"));
    itens.title.line(0, 5, largura - 0.3, 5);
    itens.detail.height = kLinha;
    itens.detail.field({0, 0, 20, kLinha}, QStringLiteral("CODIGO_PRODUTO")).named(QStringLiteral("ppdbtCodigo"));
    itens.detail.field({20, 0, 85, kLinha}, QStringLiteral("DESCRICAO"));
    camposNumericos(itens.detail, c, QStringLiteral("VALOR_TOTAL"));
    itens.summary.height = 6;
    // The rule starts at the quantity column, since only the three numeric columns are totalled.
    itens.summary.line(c.quantidade, 0.5, largura - 0.3, 0.5);
    somasNumericas(itens.summary, 1, c, QStringLiteral("VALOR_TOTAL"));
    b.line(0, 11, kLargura, 11).pen(0.1);
}

// The summaries sit in the loading list's footer, so they come after its last invoice. One
// callback sets the key of both before either sub-report runs.
void RelatorioMapaEntregas::descreveResumos(Group& romaneio) {
    Band& b = romaneio.footer;
    b.height = 47;
    b.beforePrint = [this](const PrintContext& contexto) { ppGroupFooterBand2BeforePrint(contexto); };

    // Each summary is a group of its loading list, kept on one page.
    SubReport& linhas = b.subReport({0, 3, kLargura, 10}, &resumoLinhaDoRomaneio_);
    Group& linhasRomaneio = linhas.addGroup(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    linhasRomaneio.keepTogether = true;
    // The columns are 30 mm wide but 32 apart, which leaves 2 mm between the figures.
    const Colunas c{100, 132, 164, 30};
    Band& titulosLinhas = linhasRomaneio.header;
    titulosLinhas.height = 11;
    titulosLinhas.label({0, 0, 120, 5}, QStringLiteral("Resumo de Produtos do Romaneio")).bold().fontSize(9);
    titulosLinhas.label({0, 5.5, 100, kLinha}, QStringLiteral("Linha de Produto")).bold();
    titulosNumericos(titulosLinhas, 5.5, c, QStringLiteral("Valor"));
    titulosLinhas.line(0, 10.5, kLargura, 10.5);
    linhas.detail.height = kLinha;
    linhas.detail.field({0, 0, 100, kLinha}, QStringLiteral("DESCRICAO_LINHA")).named(QStringLiteral("ppdbtLinha"));
    camposNumericos(linhas.detail, c, QStringLiteral("VALOR_TOTAL"));
    Band& totalLinhas = linhasRomaneio.footer;
    totalLinhas.height = 6;
    totalLinhas.line(0, 0.5, kLargura, 0.5);
    totalLinhas.label({0, 1, 100, kLinha}, QStringLiteral("TOTAL")).bold();
    somasNumericas(totalLinhas, 1, c, QStringLiteral("VALOR_TOTAL"));

    // No sum is added to this table, since its query is declared to bring the totals among its own
    // rows; a sum here would count them twice.
    SubReport& cobranca = b.subReport({0, 16, 120, 10}, &resumoCobrancaDoRomaneio_);
    Group& cobrancaRomaneio = cobranca.addGroup(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    cobrancaRomaneio.keepTogether = true;
    Band& titulosCobranca = cobrancaRomaneio.header;
    titulosCobranca.height = 11;
    titulosCobranca.label({0, 0, 120, 5}, QStringLiteral("Resumo por Tipo de Cobrança")).bold().fontSize(9);
    titulosCobranca.label({0, 5.5, 15, kLinha}, QStringLiteral("Tipo")).bold();
    titulosCobranca.label({15, 5.5, 70, kLinha}, QStringLiteral("Descrição")).bold();
    titulosCobranca.label({85, 5.5, 35, kLinha}, QStringLiteral("Valor")).bold().align(kDireita);
    titulosCobranca.line(0, 10.5, 120, 10.5);
    cobranca.detail.height = kLinha;
    cobranca.detail.field({0, 0, 15, kLinha}, QStringLiteral("TIPO"));
    cobranca.detail.field({15, 0, 70, kLinha}, QStringLiteral("DESCRICAO")).named(QStringLiteral("ppdbtCobranca"));
    cobranca.detail.field({85, 0, 35, kLinha}, QStringLiteral("VALOR"), kValor).align(kDireita)
        .named(QStringLiteral("ppdbtValorCobranca"));

    // Signatures: the date with its two separators, the driver and the checker, each on a line.
    constexpr double y = 40;
    // The slashes occupy the 5 mm above the line and the captions begin 0.5 mm below it. The
    // captions end at 45, inside the band's 47 mm.
    b.line(0, y, 40, y);
    b.label({11, y - 5, 4, 5}, QStringLiteral("/")).align(Qt::AlignCenter);
    b.label({23, y - 5, 4, 5}, QStringLiteral("/")).align(Qt::AlignCenter);
    b.label({0, y + 0.5, 40, kLinha}, QStringLiteral("Data")).align(Qt::AlignCenter);
    b.line(55, y, 125, y);
    b.field({55, y + 0.5, 70, kLinha}, QStringLiteral("FANTASIA_MOTORISTA")).align(Qt::AlignCenter);
    b.line(140, y, kLargura, y);
    b.label({140, y + 0.5, kLargura - 140, kLinha}, QStringLiteral("Conferente")).align(Qt::AlignCenter);
}

// The user comes from the data like the header's texts, while the print time and page number are
// supplied by the report engine.
void RelatorioMapaEntregas::descreveRodape() {
    Band& b = relatorio_.pageFooter;
    b.height = 7;
    b.line(0, 0.5, kLargura, 0.5).pen(0.3);
    b.label({0, 1.5, 50, kLinha}, QStringLiteral("KORVANEL - Software")).bold();
    rotuloECampo(b, 55, 1.5, 14, 40, QStringLiteral("Usuário:"), QStringLiteral("USUARIO"));
    b.label({110, 1.5, 15, kLinha}, QStringLiteral("Emissão:")).bold();
    // In this mask nn means minutes, because mm already stands for the month.
    b.variable({125, 1.5, 35, kLinha}, SystemVariable::PrintDateTime, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    b.label({165, 1.5, 15, kLinha}, QStringLiteral("Página:")).bold();
    b.variable({180, 1.5, kLargura - 180, kLinha}, SystemVariable::PageNumber).align(kDireita)
        .named(QStringLiteral("ppPagina"));
}

// Both elements must change together, or an empty frame or a bare number would be left. Set it
// before printing; the choice stays for later prints.
void RelatorioMapaEntregas::ExibeOrdemEntrega(bool exibe) {
    ppShapeSequencial->visible = exibe;
    ppdbtSequencial->visible = exibe;
}

// The indexes are rebuilt for every print because the queries may have been reopened with other
// rows since the last one.
void RelatorioMapaEntregas::ppRelatorioBeforePrint() {
    itensDaNota_.index();
    resumoLinhaDoRomaneio_.index();
    resumoCobrancaDoRomaneio_.index();
    if (logoCarregado_)
        return;
    if (const auto logo = LogotipoEmpresa())
        ppImage1->image = *logo;
    // Set even when no logo was found, so the lookup is not repeated on each print. If the lookup
    // throws, the flag stays false and the next print tries again.
    logoCarregado_ = true;
}

// Runs before the invoice's detail band, so the item sub-report finds the key of the current
// invoice already set.
void RelatorioMapaEntregas::ppGroupHeaderBand1BeforePrint(const PrintContext& contexto) {
    itensDaNota_.setKey(contexto.value(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")));
}

// Both summaries are keyed by the loading list, so the value is read once and given to each.
void RelatorioMapaEntregas::ppGroupFooterBand2BeforePrint(const PrintContext& contexto) {
    const QVariant romaneio = contexto.value(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    resumoLinhaDoRomaneio_.setKey(romaneio);
    resumoCobrancaDoRomaneio_.setKey(romaneio);
}
