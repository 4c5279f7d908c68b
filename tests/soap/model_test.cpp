// The shared data model against the figures its description gives: types, properties and
// enumeration members per group, owned members, nillable values, and how the contracts register it.

#include "soap_fixture.h"
#include "soap/common/registro_contratos.h"
#include "platform/soap/invokable_registry.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform::soap;
namespace Dov = Dominio::ObjetosDeValor;

namespace {

// Looks a group up by its exact name and returns a reference into the container that
// gruposModeloComum() hands out, so nothing is copied and the tests can walk its types directly.
// The name is read only during the search, which lets a caller pass a temporary buffer.
const GrupoTipos& grupo(const char* nome) {
    for (const GrupoTipos& g : gruposModeloComum()) {
        if (qstrcmp(g.nome, nome) == 0)
            return g;
    }
    // An unknown name throws with that name as the message, so a misspelt or renamed group fails
    // the test instead of passing as an empty group with no types to check.
    throw std::runtime_error(nome);
}

// True for the kinds a record holds as one object each. RecordArray is left out on purpose:
// owned() lists arrays under a heading of their own, and the counts table below compares them in a
// separate column.
bool ownsObject(PropertyKind k) {
    return k == PropertyKind::Record || k == PropertyKind::Decimal || k == PropertyKind::DateTime;
}

// "items: <record arrays>; objects: <records, decimals, date-times>", each in declaration order:
// what the record releases, in the order it releases it.
QString owned(const ClassInfo& c) {
    // Two lists are needed because the arrays come first in the result even when single objects
    // are declared between them. One pass over the properties fills both, and each keeps its
    // declaration order.
    QStringList items, objects;
    for (int i = 0; i < c.propertyCount; ++i) {
        if (c.properties[i].kind == PropertyKind::RecordArray)
            items << QString::fromUtf8(c.properties[i].name);
        else if (ownsObject(c.properties[i].kind))
            objects << QString::fromUtf8(c.properties[i].name);
    }
    // Both headings are written even when their list is empty, so a record that owns nothing gives
    // exactly "items: ; objects: ". The check on plain records further down compares against that
    // text, spaces included.
    return QStringLiteral("items: ") + items.join(QStringLiteral(", ")) + QStringLiteral("; objects: ")
        + objects.join(QStringLiteral(", "));
}

}  // namespace

// Recounts each group from its type descriptions and compares five totals. Over all rows the
// figures come to 173 records, 69 array types and 80 enumerations, the same numbers that the
// registry count in a later test is built from, so a type added to a group changes both places.
TEST(SharedModel, CountsOfEachGroupMatchTheDescription) {
    const struct {
        const char* group;
        int records, arrays, enums, properties, members;
    } figures[] = {
        {"Enumeracoes", 0, 3, 80, 0, 494},
        {"PessoasLocalidades", 15, 2, 0, 166, 0},
        {"FrotaValores", 19, 4, 0, 145, 0},
        {"Carga", 20, 11, 0, 184, 0},
        {"NotasPedidos", 18, 12, 0, 244, 0},
        {"IntegracaoCarga", 3, 2, 0, 109, 0},
        {"Conhecimentos", 35, 20, 0, 291, 0},
        {"ConhecimentosServico", 19, 12, 0, 266, 0},
        {"Manifestos", 6, 3, 0, 43, 0},
        {"Envelopes", 38, 0, 0, 154, 0},
    };
    // Rows are found by name, so a group without a row would never be looked at. Comparing the
    // number of groups with the number of rows makes a new group fail here until it gets its
    // figures.
    ASSERT_EQ(gruposModeloComum().size(), std::size(figures));
    for (const auto& f : figures) {
        int records = 0, arrays = 0, enums = 0, properties = 0, members = 0;
        for (const DescricaoTipo& t : grupo(f.group).tipos) {
            // The kind decides which cast is valid: propertyCount may be read only from a type
            // whose kind is Class, and memberCount only from an Enumeration.
            switch (t.tipo->kind) {
            case TypeKind::Class:
                ++records;
                properties += static_cast<const ClassInfo*>(t.tipo)->propertyCount;
                // Each record comes with an element class, and that class must point back at the
                // very same description object. The comparison is by address, so an equal copy
                // would not do.
                EXPECT_EQ(t.classeElemento->dataClass, t.tipo);
                break;
            case TypeKind::Array: ++arrays; break;
            case TypeKind::Enumeration:
                ++enums;
                members += static_cast<const EnumInfo*>(t.tipo)->memberCount;
                break;
            // The groups may hold only records, arrays and enumerations. Any other kind fails with
            // the type's name instead of dropping out of the totals unnoticed.
            default: ADD_FAILURE() << t.tipo->name;
            }
        }
        // These are non-fatal checks labelled with the group, so one run shows every figure that
        // is off. In Enumeracoes, for example, 0 records, 3 arrays, 80 enumerations, 0 properties
        // and 494 members are expected.
        EXPECT_EQ(records, f.records) << f.group;
        EXPECT_EQ(arrays, f.arrays) << f.group;
        EXPECT_EQ(enums, f.enums) << f.group;
        EXPECT_EQ(properties, f.properties) << f.group;
        EXPECT_EQ(members, f.members) << f.group;
    }
}

// Breaks the total for Enumeracoes down by enumeration, so a wrong total can be traced to its
// cause. The 80 entries add up to the 494 members in the figures of the test above; a member added
// to one enumeration has to be entered in both tables.
TEST(SharedModel, EveryEnumerationHasItsMemberCount) {
    const std::map<QString, int> expected = {
        {"FormaAverbacaoCTE", 2}, {"IntegradoraAverbacao", 6}, {"OpcaoSimNao", 3},
        {"StatusAverbacaoCTe", 8}, {"StatusCCe", 5}, {"StatusMDFe", 13}, {"TipoAmbiente", 3},
        {"TipoAverbacaoCTe", 2}, {"TipoCampoCCe", 5}, {"TipoCompraValePedagio", 4}, {"TipoCTE", 5},
        {"TipoDocumentoAnulacao", 3}, {"TipoDocumentoAverbacao", 2}, {"TipoDocumentoCTe", 3},
        {"TipoImpressao", 2}, {"TipoPagamento", 3}, {"TipoPessoa", 2}, {"TipoPropostaFeeder", 4},
        {"TipoProprietarioVeiculo", 3}, {"TipoSeguro", 6}, {"TipoServico", 8}, {"TipoTomador", 7},
        {"UnidadeMedida", 7}, {"ClassificacaoNFe", 9}, {"DirecaoViagemMultimodal", 5},
        {"Escolaridade", 7}, {"EstadoCivil", 6}, {"FerroviaResponsavel", 2}, {"IndicadorIE", 3},
        {"InformacaoManuseio", 16}, {"ModalidadePagamentoFrete", 4}, {"ModalPropostaMultimodal", 5},
        {"ModeloNotaFiscal", 2}, {"ModoCompraValePedagioTarget", 4}, {"ParametroRateioFormula", 12},
        {"RegimeTributario", 4}, {"ResponsavelSeguro", 2}, {"RetornoSolicitacaoCancelamento", 4},
        {"SeguradoraAverbacao", 6}, {"SituacaoAverbacaoFechamento", 4}, {"SituacaoCanhoto", 9},
        {"SituacaoCTeSefaz", 18}, {"SituacaoDigitalizacaoCanhoto", 6}, {"SituacaoDocumento", 4},
        {"SituacaoFatura", 9}, {"SituacaoFilial", 9}, {"SituacaoNFeSefaz", 3}, {"StatusNfe", 2},
        {"StatusTitulo", 7}, {"TipoCanhoto", 5}, {"TipoCarroceria", 8},
        {"TipoCobrancaMultimodal", 6}, {"TipoComponenteFrete", 13}, {"TipoContaBanco", 4},
        {"TipoDocumentoRetorno", 4}, {"TipoEmbarcacao", 56}, {"TipoEmissaoCTeDocumentos", 6},
        {"TipoFavorecidoCIOT", 2}, {"TipoFilial", 3}, {"TipoInclusaoPedagioBaseCalculoICMS", 3},
        {"TipoModal", 7}, {"TipoModalMDFe", 3}, {"TipoModeloVeicularCarga", 5},
        {"TipoMotorista", 3}, {"TipoNotaFiscalIntegrada", 2}, {"TipoOperacaoNotaFiscal", 2},
        {"TipoOutroDocumento", 3}, {"TipoPagamentoCIOT", 4}, {"TipoParentesco", 18},
        {"TipoPropostaMultimodal", 9}, {"TipoPropriedadeContainer", 3},
        {"TipoPropriedadeVeiculo", 2}, {"TipoRodado", 7}, {"TipoServicoCarga", 9},
        {"TipoServicoMultimodal", 7}, {"TipoTrafego", 4}, {"TipoVeiculo", 2},
        {"UnidadeDeMedidaCTeAereo", 5}, {"UsoMaterial", 4}, {"OrgaoEmissorRG", 17},
    };
    // Keyed by XML name, as the expected table is. Two enumerations with the same XML name would
    // fall into one entry, leaving the map one short of the expected 80 and failing the
    // comparison.
    std::map<QString, int> actual;
    for (const DescricaoTipo& t : grupo("Enumeracoes").tipos) {
        // The group also holds 3 array types, which have no members and must not be cast to
        // EnumInfo.
        if (t.tipo->kind == TypeKind::Enumeration) {
            const auto* e = static_cast<const EnumInfo*>(t.tipo);
            actual[QString::fromUtf8(e->xmlName)] = e->memberCount;
        }
    }
    // Comparing whole maps catches a missing enumeration, an extra one and a wrong count in one
    // check, whatever order the types are declared in.
    EXPECT_EQ(actual, expected);
}

// Works on the type descriptions alone; no record is created or destroyed here. It checks in three
// steps: full names in order for the first table, numbers only for the second, and no owned
// members at all for the last list.
TEST(SharedModel, RecordsOwnWhatTheyReleaseInTheDescribedOrder) {
    namespace E = Dov::Embarcador;
    // Each text has the format owned() builds, so both the names and their order count. Viagem,
    // for instance, has one record array, Schedules, and three single objects, Navio,
    // PortoAtracacao and TerminalAtracacao. Moving an owned property within a record's declaration
    // changes the text and needs the same move here.
    const struct {
        const ClassInfo& type;
        const char* owned;
    } cases[] = {
        {E::Frota::Veiculo::staticClassInfo(),
         "items: Anexos, Equipamentos, Motoristas, Reboques; objects: CapacidadeMaximaTanque, CentroResultado, "
         "GrupoPessoaSegmento, Modelo, ModeloVeicular, Proprietario, SegmentoVeiculo, TecnologiaRastreador, "
         "TipoComunicacaoRastreador, Transportador, ValorContainerAverbacao"},
        {E::Frota::Equipamento::staticClassInfo(), "items: ; objects: CapacidadeTanque, CentroResultado, Hodometro, Horimetro"},
        {E::Frota::Modelo::staticClassInfo(), "items: ; objects: Marca"},
        {E::Frota::Proprietario::staticClassInfo(),
         "items: ; objects: FornecedorValePedagio, ResponsavelValePedagio, TransportadorTerceiro, ValorValePedagio"},
        {E::Produtos::EnderecoProduto::staticClassInfo(), "items: ; objects: Filial"},
        {E::ICMS::ICMS::staticClassInfo(),
         "items: ; objects: Aliquota, PercentualInclusaoBC, PercentualReducaoBC, ValorBaseCalculoICMS, "
         "ValorCreditoPresumido, ValorICMS, ValorTotalTributos"},
        {E::ISS::ISS::staticClassInfo(),
         "items: ; objects: Aliquota, PercentualRetencao, ValorBaseCalculoISS, ValorISS, ValorRetencaoISS"},
        {E::Frete::FreteValor::staticClassInfo(),
         "items: ComponentesAdicionais; objects: FreteFilialEmissora, FreteProprio, ICMS, ISS, "
         "ValorAReceberSemImpostoIncluso, ValorPrestacaoServico, ValorTotalAReceber"},
        {E::Frete::ComponenteAdicional::staticClassInfo(), "items: ; objects: Componente, ValorComponente"},
        {E::ConfiguracaoContabil::CentroResultado::staticClassInfo(), "items: ; objects: Valor"},
        {E::Carga::Viagem::staticClassInfo(), "items: Schedules; objects: Navio, PortoAtracacao, TerminalAtracacao"},
        {E::Carga::Transbordo::staticClassInfo(), "items: ; objects: Navio, Porto, Terminal, Viagem"},
        {E::Carga::CargaPedidoProduto::staticClassInfo(),
         "items: ; objects: PesoTotalEmbalagem, PesoUnitario, Quantidade, QuantidadePlanejada, Valor, ValorUnitario"},
        {Dov::WebService::Carga::Protocolos::staticClassInfo(), "items: ; objects: Destinatario, Remetente"},
        {Dov::WebService::Carga::Pedido::staticClassInfo(),
         "items: NotasFiscais, Produtos, ProdutosPedido, Transbordo; objects: CentroCusto, Container, CubagemTotal, "
         "Destinatario, Destino, Embarcador, EmpresaResponsavel, Expedidor, Origem, PercentualADValorem, PesoBruto, "
         "PortoDestino, PortoOrigem, PropostaComercial, ProvedorOS, Recebedor, Remetente, TerminalPortoDestino, "
         "TerminalPortoOrigem, TipoCargaEmbarcador, TipoContainerReserva, TipoOperacao, Tomador, "
         "TransportadoraEmitente, TransportadoraEmitentePedido, ValorDescarga, ValorFrete, ValorPedagio, "
         "ValorTaxaDocumento, ValorTotalPaletes, Viagem, ViagemLongoCurso"},
        {Dov::WebService::Carga::NotaFiscal::staticClassInfo(),
         "items: Produtos; objects: DataEmissao, Destinatario, Emitente, Peso, Valor, ValorFrete"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(owned(c.type), QString::fromUtf8(c.owned)) << c.type.name;

    // Counts where the description gives counts: record arrays and single objects.
    const struct {
        // The rows hold references, which works because the descriptions returned by
        // staticClassInfo() outlive the table.
        const ClassInfo& type;
        int arrays, objects;
    } counts[] = {
        {E::NFe::NotaFiscal::staticClassInfo(), 3, 39},
        {E::Pedido::Produto::staticClassInfo(), 4, 25},
        {E::NFe::Lote::staticClassInfo(), 0, 3},
        {E::Pedido::ProdutoDivisaoCapacidade::staticClassInfo(), 0, 4},
        {E::Pedido::FinalidadeProduto::staticClassInfo(), 0, 2},
        {E::NFe::Volume::staticClassInfo(), 0, 2},
        {E::Pedido::LinhaSeparacao::staticClassInfo(), 0, 1},
        {E::NFe::CanhotoAvulso::staticClassInfo(), 0, 1},
        {E::NFe::TokenNF::staticClassInfo(), 0, 1},
    };
    // Counts with the same rule as owned(), ownsObject() plus RecordArray, but without names. A
    // renamed property passes here; one that is added, removed or given another kind may not.
    for (const auto& c : counts) {
        int arrays = 0, objects = 0;
        for (int i = 0; i < c.type.propertyCount; ++i) {
            // Each comparison adds 1 when true and 0 when false. A property has one kind, so it
            // raises at most one of the two counters; strings and plain values raise neither.
            arrays += c.type.properties[i].kind == PropertyKind::RecordArray;
            objects += ownsObject(c.type.properties[i].kind);
        }
        EXPECT_EQ(arrays, c.arrays) << c.type.name;
        EXPECT_EQ(objects, c.objects) << c.type.name;
    }

    // Records that hold only strings and plain values.
    for (const ClassInfo* c : {&E::Frota::Marca::staticClassInfo(), &E::Frota::SegmentoVeiculo::staticClassInfo(),
                               &E::Frota::TecnologiaRastreador::staticClassInfo(),
                               &E::Frota::TipoComunicacaoRastreador::staticClassInfo(),
                               &E::Financeiro::CentroResultado::staticClassInfo(),
                               &E::Financeiro::PlanoDeConta::staticClassInfo(), &E::Frete::Componente::staticClassInfo(),
                               &E::ConfiguracaoContabil::ContaContabil::staticClassInfo(),
                               &E::Escrituracao::RetornoIntegracaoPagamento::staticClassInfo(),
                               &E::NFe::Canhoto::staticClassInfo(), &E::NFe::CanhotoNotaFiscal::staticClassInfo(),
                               &E::NFe::NotaFiscalChave::staticClassInfo(),
                               &E::NFe::NotaFiscalContabilizacao::staticClassInfo(),
                               &E::Pedido::MarcaProduto::staticClassInfo(), &E::Pedido::TipoEmbalagem::staticClassInfo(),
                               &Dov::WebService::NFe::DadosNotaFiscal::staticClassInfo(),
                               &Dov::WebService::Pedido::Filiais::staticClassInfo(),
                               &Dov::WebService::Pedido::Organizacao::staticClassInfo()})
        EXPECT_EQ(owned(*c), u"items: ; objects: ") << c->name;
}

// Property names are used as XML element names, so odd spellings and a lower-case first letter are
// part of the wire format. Renavan in Equipamento and Renavam in Veiculo are both right as they
// stand; making them agree would change what is sent and what is recognised on reading.
TEST(SharedModel, ElementNamesStayAsTheServiceWritesThem) {
    namespace E = Dov::Embarcador;
    const struct {
        const ClassInfo& type;
        const char* name;
        // The index counts from 0 in declaration order, so 36 for RNTC means the 37th property of
        // Veiculo.
        int index;  // -1: anywhere
    } cases[] = {
        {E::Frota::Equipamento::staticClassInfo(), "Renavan", -1},
        {E::Frota::Veiculo::staticClassInfo(), "Renavam", -1},
        {E::Frota::Veiculo::staticClassInfo(), "RNTC", 36},
        {E::Escrituracao::RetornoIntegracaoPagamento::staticClassInfo(), "ProtolocoIntegracao", -1},
        {E::Carga::Container::staticClassInfo(), "DencidadeProduto", -1},
        {E::Carga::Motorista::staticClassInfo(), "tipoMotorista", 29},
        {E::NFe::NotaFiscal::staticClassInfo(), "DataHoraCriacaoEmbrcador", -1},
        {E::Pedido::Produto::staticClassInfo(), "MetroCubito", -1},
        {E::Pedido::Produto::staticClassInfo(), "QtdPalet", -1},
        {E::Pedido::Produto::staticClassInfo(), "CodigocEAN", 16},
        {Dov::WebService::Carga::Pedido::staticClassInfo(), "ExecaoCap", -1},
        {Dov::WebService::Carga::Protocolos::staticClassInfo(), "protocoloIntegracaoCarga", 4},
        {Dov::WebService::Carga::Protocolos::staticClassInfo(), "protocoloIntegracaoPedido", 5},
    };
    for (const auto& c : cases) {
        // Stays at -1 when no property has the name, which the first check below then reports.
        int at = -1;
        for (int i = 0; i < c.type.propertyCount; ++i) {
            // The comparison is exact and case-sensitive: tipoMotorista is not found as
            // TipoMotorista.
            if (qstrcmp(c.type.properties[i].name, c.name) == 0)
                at = i;
        }
        EXPECT_GE(at, 0) << c.type.name << "." << c.name;
        // Rows with -1 only ask that the name exists, and their place in the record is left open.
        // For the others the place matters as well.
        if (c.index >= 0) {
            EXPECT_EQ(at, c.index) << c.type.name << "." << c.name;
        }
    }
    EXPECT_EQ(E::Carga::Motorista::staticClassInfo().propertyCount, 30);  // tipoMotorista is the last
    // With 6 properties the last index is 5, so the two protocol names expected at 4 and 5 are the
    // final two of the record.
    EXPECT_EQ(Dov::WebService::Carga::Protocolos::staticClassInfo().propertyCount, 6);
}

// Registers one contract at a time and asks, type by type, whether the registry now knows it.
// Counting through the groups rather than through the registry's own total shows in which group a
// contract registers too much or too little.
TEST(SharedModel, EachContractRegistersWhatItsTypeListCounts) {
    // Per contract and group: types (a record once, besides its element class), of them
    // enumerations, and array item names, as the contracts' own type lists count them.
    const char* const groups[] = {"Enumeracoes", "PessoasLocalidades", "FrotaValores",
                                  "Carga", "NotasPedidos", "IntegracaoCarga",
                                  "Conhecimentos", "ConhecimentosServico", "Manifestos"};
    const struct {
        ContratoSoap contract;
        // The position in this array is the position in groups above, so the two must keep the
        // same order. For ContratoMDFe the last figure, 9, stands for Manifestos and equals that
        // group's 6 records and 3 arrays: the contract takes the whole group.
        int types[std::size(groups)];
        // Enumerations are counted within the types as well as on their own. ContratoCargas has 68
        // types in Enumeracoes, of which 66 are enumerations, leaving 2 array types.
        int enums, itemNames;
    } figures[] = {
        {ContratoCargas, {68, 17, 22, 30, 20, 5, 49, 8, 0}, 66, 54},
        {ContratoNFe, {52, 15, 19, 30, 30, 5, 0, 0, 1}, 50, 27},
        {ContratoCTe, {65, 15, 21, 22, 0, 1, 55, 31, 0}, 62, 45},
        {ContratoMDFe, {35, 14, 11, 20, 0, 0, 0, 0, 9}, 32, 20},
    };
    for (const auto& f : figures) {
        // A new registry for each contract is essential. With a shared one, the types of the
        // contracts already handled would be counted for the next.
        RemotableTypeRegistry r;
        RegistraTiposComuns(f.contract, r);
        int enums = 0, itemNames = 0;
        for (size_t g = 0; g < std::size(groups); ++g) {
            int types = 0;
            for (const DescricaoTipo& t : grupo(groups[g]).tipos) {
                // The result is empty for a type this contract does not register. That is an
                // ordinary case here, not an error, and the type is simply not counted.
                const auto entry = r.entryOf(*t.tipo);
                if (!entry)
                    continue;
                ++types;
                enums += t.tipo->kind == TypeKind::Enumeration;
                // Adds the item names held by the type's own entry. The element class has an entry
                // of its own, whose names are left out so that nothing is counted twice.
                itemNames += static_cast<int>(entry->propertyNames.size());
                // Set for records only in this loop's terms: a type without an element class skips
                // the check. Where there is one, it must be registered along with its data class
                // and share its namespace and XML name.
                if (t.classeElemento) {
                    const auto element = r.entryOf(*t.classeElemento);
                    // The test for a value comes first, so a missing element entry fails the
                    // expectation and is not dereferenced.
                    EXPECT_TRUE(element && element->namespaceUri == entry->namespaceUri
                                && element->xmlName() == entry->xmlName())
                        << t.tipo->name;
                }
            }
            EXPECT_EQ(types, f.types[g]) << groups[g] << " / contract " << int(f.contract);
        }
        EXPECT_EQ(enums, f.enums) << int(f.contract);
        EXPECT_EQ(itemNames, f.itemNames) << int(f.contract);
    }
}

// Checks the flags of every property in the groups named below. Value kinds may be nillable only
// if listed, while strings, records and arrays must be nillable without being listed.
TEST(SharedModel, OnlyTheNamedValuePropertiesAreNillable) {
    // Names are written as the record's XML name, a dot and the property name. The loop visits the
    // groups that have a key here, so a group needs an entry to be covered.
    const std::map<QString, QStringList> expected = {
        {"PessoasLocalidades",
         {"Empresa.OptanteSimplesNacional", "Empresa.Ativo", "Pessoa.ExigeAgendamento", "Pessoa.GerarCIOT",
          "Pessoa.IndicadorIE", "Pessoa.NaoEObrigatorioInformarNfeNaColeta",
          "Pessoa.NaoExigePreenchimentoDeChecklistEntrega", "Pessoa.TipoFavorecidoCIOT", "Pessoa.TipoPagamentoCIOT"}},
        {"FrotaValores", {"Veiculo.PossuiTagValePedagio", "Veiculo.TipoTagValePedagio"}},
        {"Carga",
         {"DivisaoCapacidadeModeloVeicular.Coluna", "DivisaoCapacidadeModeloVeicular.Piso", "Motorista.Ativo",
          "Motorista.Escolaridade", "Motorista.EstadoCivil", "Motorista.OrgaoEmissorRG",
          "Porto.DiasAntesDoPodParaEnvioDaDocumentacao"}},
        {"NotasPedidos",
         {"NotaFiscal.ClassificacaoNFe", "Produto.Imuno", "ProdutoDivisaoCapacidade.Coluna",
          "ProdutoDivisaoCapacidade.Piso"}},
        {"IntegracaoCarga", {"Pedido.ExecaoCap", "Pedido.TipoServicoCarga"}},
    };
    for (const auto& [group, names] : expected) {
        QStringList actual;
        // The temporary UTF-8 buffer is gone once the range is set up. That does no harm, because
        // grupo() returns a reference into the catalogue and keeps nothing of the name.
        for (const DescricaoTipo& t : grupo(group.toUtf8().constData()).tipos) {
            if (t.tipo->kind != TypeKind::Class)
                continue;
            const auto* c = static_cast<const ClassInfo*>(t.tipo);
            for (int i = 0; i < c->propertyCount; ++i) {
                const PropertyInfo& p = c->properties[i];
                // Decimal and DateTime count as values here even though ownsObject() treats them
                // as owned objects. The first is about whether the property may be null on the
                // wire, the second about who releases the memory.
                const bool byValue = p.kind == PropertyKind::Int || p.kind == PropertyKind::Boolean
                    || p.kind == PropertyKind::Enumeration || p.kind == PropertyKind::Decimal
                    || p.kind == PropertyKind::DateTime || p.kind == PropertyKind::Long
                    || p.kind == PropertyKind::Double;
                // Optional and hasSpecified are required of every property, whatever its kind, so
                // only the Nillable flag separates the two cases below.
                EXPECT_TRUE(p.flags & flags::Optional);
                EXPECT_TRUE(p.hasSpecified);
                if (byValue && (p.flags & flags::Nillable))
                    actual << QString::fromUtf8(c->xmlName) + u'.' + QString::fromUtf8(p.name);
                if (!byValue) {
                    // Equality rather than a bit test: a further flag on one of these properties
                    // fails just as a missing one does.
                    EXPECT_EQ(p.flags, flags::Optional | flags::Nillable) << c->name << "." << p.name;
                }
            }
        }
        // The expected names are const and need a copy to be sorted. Sorting both sides leaves
        // declaration order out of this comparison.
        QStringList sortedExpected = names;
        sortedExpected.sort();
        actual.sort();
        EXPECT_EQ(actual, sortedExpected) << qPrintable(group);
    }
}

TEST(SharedModel, TheContractsRegisterEachTypeOnceWithItsItemNames) {
    // A reference, not a copy: the registrations below act on the shared test registry itself. The
    // sum in the next check comes to 804 types beyond the standard ones, with each record counted
    // twice, once for its data class and once for its element class.
    RemotableTypeRegistry& r = soaptest::modelo();
    // 173 records (data and element class), 80 enumerations, 69 array types; the load contract's
    // own 122 records, 25 enumerations and 40 array types.
    EXPECT_EQ(r.count() - r.standardTypeCount(), 173 * 2 + 80 + 69 + 122 * 2 + 25 + 40);

    // A snapshot by value. A reference to the live entries would change along with the registry
    // and the comparison would prove nothing.
    const QList<TypeEntry> before = r.entries();
    // All four contracts go into the registry again, although their types are already there. The
    // contracts overlap, so registering a known type must leave both its entry and its item names
    // as they were.
    for (ContratoSoap c : {ContratoNFe, ContratoCTe, ContratoMDFe, ContratoCargas})
        RegistraTiposComuns(c, r);
    const QList<TypeEntry> after = r.entries();
    // Must be fatal, since the loop below uses the same index for both lists.
    ASSERT_EQ(after.size(), before.size());
    // The number of types alone would not show an item name appended a second time to an existing
    // entry, so the names are compared for each entry as well.
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].propertyNames.size(), before[i].propertyNames.size()) << after[i].internalName.toStdString();

    // One entry is examined in full as a sample. Its three item names match the 3 record arrays
    // that the ownership test counts for this NotaFiscal.
    const auto nota = r.entryOf(Dov::Embarcador::NFe::NotaFiscal::staticClassInfo());
    ASSERT_TRUE(nota.has_value());
    QStringList items;
    for (const PropertyNameEntry& p : nota->propertyNames)
        items << p.property + u'=' + p.attributeText;
    EXPECT_EQ(items, (QStringList{QStringLiteral("Containeres=[ArrayItemName=\"Container\"]"),
                                  QStringLiteral("Produtos=[ArrayItemName=\"Produto\"]"),
                                  QStringLiteral("Volumes=[ArrayItemName=\"Volume\"]")}));
    // The internal name carries the full namespace, while the XML name stays short. The two must
    // not be mixed up: the short NotaFiscal also exists under WebService.Carga, as the lookup test
    // below shows.
    EXPECT_EQ(nota->internalName, u"Dominio.ObjetosDeValor.Embarcador.NFe.NotaFiscal");
    EXPECT_EQ(nota->xmlName(), u"NotaFiscal");

    const auto operacao = r.entryOf(Dov::Embarcador::Carga::TipoOperacao::staticClassInfo());
    // Lists of plain values name their items after the value type, string here and int for the
    // page of numbers below, not after the property.
    EXPECT_EQ(operacao->arrayItemName(QStringLiteral("CNPJsDaOperacao")), u"string");
    EXPECT_EQ(operacao->arrayItemName(QStringLiteral("CNPJsDestinatariosNaoAutorizados")), u"string");
    const auto pagina = r.entryOf(SGT::WebService::PaginacaoOfint::staticClassInfo());
    EXPECT_EQ(pagina->arrayItemName(QStringLiteral("Itens")), u"int");

    // The argument serves only to select the enumeration by its type. The expected internal names
    // show both forms: UnidadeMedida with its namespace and TipoPessoa without.
    const auto unidade = r.entryOf(soapEnumInfo(Dominio::Enumeradores::UnidadeMedida{}));
    EXPECT_EQ(unidade->internalName, u"Dominio.Enumeradores.UnidadeMedida");
    EXPECT_EQ(unidade->xmlName(), u"UnidadeMedida");
    EXPECT_EQ(r.entryOf(soapEnumInfo(Dominio::Enumeradores::TipoPessoa{}))->internalName, u"TipoPessoa");

    const NamespacesSoap& ns = namespacesSoap();
    EXPECT_EQ(r.entryOf(Serialization::Arrays::ArrayOfint::staticTypeInfo())->namespaceUri, ns.serializacaoArrays());
    EXPECT_EQ(r.entryOf(Message::StreamBody::staticTypeInfo())->namespaceUri, ns.mensagem());
    EXPECT_EQ(r.entryOf(SGT::WebService::RetornoOfboolean::staticClassInfo())->namespaceUri, ns.sgtWebService());
    // The three checks above compare the registry with the namespace object, so an error in that
    // object would go unseen. This one pins the actual text.
    EXPECT_EQ(ns.sgtWebService(), u"http://schemas.datacontract.org/2004/07/SGT.WebService");
}

// Both the namespace and the name must match exactly. A data class and its element class share one
// XML identity, so a lookup finds two candidates, and the expected addresses demand the data
// class.
TEST(SharedModel, LookupByXmlIdentityIsExactAndPrefersTheDataClass) {
    const RemotableTypeRegistry& r = soaptest::modelo();
    const struct {
        const char* ns;
        const char* name;
        // Compared by address, so the result has to be the description object itself. A null
        // pointer means that nothing may be found: the last three rows try a lower-case name, a
        // parent namespace that has no Empresa, and a lower-case namespace.
        const TypeInfo* expected;
    } cases[] = {
        {"Dominio.ObjetosDeValor", "Empresa", &Dov::Empresa::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", &Dov::Embarcador::Pessoas::Empresa::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Financeiro", "CentroResultado",
         &Dov::Embarcador::Financeiro::CentroResultado::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", "CentroResultado",
         &Dov::Embarcador::ConfiguracaoContabil::CentroResultado::staticClassInfo()},
        {"Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal", &Dov::WebService::Carga::NotaFiscal::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal",
         &Dov::Embarcador::NFe::ArrayOfNotaFiscal::staticTypeInfo()},
        {"SGT.WebService", "RetornoOfboolean", &SGT::WebService::RetornoOfboolean::staticClassInfo()},
        {"Dominio.ObjetosDeValor", "empresa", nullptr},
        {"Dominio.ObjetosDeValor.Embarcador", "Empresa", nullptr},
        {"dominio.objetosdevalor", "Empresa", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.typeByXml(soaptest::ns(c.ns), QString::fromUtf8(c.name)), c.expected) << c.ns << " " << c.name;

    // Two "Empresa" types, each with its own properties.
    EXPECT_EQ(Dov::Empresa::staticClassInfo().propertyCount, 37);
    EXPECT_EQ(Dov::Embarcador::Pessoas::Empresa::staticClassInfo().propertyCount, 19);

    // Element classes are registered beside their data classes under the same identity.
    const auto element = r.entryOf(Dov::Embarcador::Pessoas::EmpresaElement::staticClassInfo());
    ASSERT_TRUE(element.has_value());
    EXPECT_EQ(element->xmlName(), u"Empresa");
    EXPECT_NE(element->internalName, u"Empresa");  // another namespace has an Empresa
    // Pais is the contrasting case: its element class keeps the short name as its internal name,
    // where the one for Empresa may not.
    EXPECT_EQ(r.entryOf(Dov::Embarcador::Localidade::PaisElement::staticClassInfo())->internalName, u"Pais");
}

// Spot checks by name that complement the counts above: a contract could reach the right number
// with the wrong types. The new registry holds ContratoMDFe alone, so a type found here was
// registered by that contract.
TEST(SharedModel, EachContractRegistersTheTypesItNames) {
    RemotableTypeRegistry r;
    RegistraTiposComuns(ContratoMDFe, r);
    EXPECT_TRUE(r.entryOf(Dov::Empresa::staticClassInfo()).has_value());
    EXPECT_TRUE(r.entryOf(Dov::Embarcador::Carga::ArrayOfTerminalPorto::staticTypeInfo()).has_value());
    EXPECT_TRUE(r.entryOf(SGT::WebService::RetornoOfStatusMDFeCgwIm_SdB::staticClassInfo()).has_value());
    // These belong to other contracts and must stay out. This Motorista is the one directly under
    // ObjetosDeValor, not the Embarcador one whose properties are checked elsewhere.
    EXPECT_FALSE(r.entryOf(Dov::Motorista::staticClassInfo()).has_value());
    EXPECT_FALSE(r.entryOf(Dov::WebService::Carga::Protocolos::staticClassInfo()).has_value());
    EXPECT_FALSE(r.entryOf(Dov::Embarcador::Escrituracao::RetornoIntegracaoPagamento::staticClassInfo()).has_value());
    EXPECT_TRUE(r.entryOf(Message::StreamBody::staticTypeInfo()).has_value());
}

// Uses the process-wide registries, unlike the tests with a local one. Other code may have
// registered already, so the test first registers and only then takes its reference counts.
TEST(SharedModel, RunningTheLibraryRegistrationAgainChangesNoCount) {
    RegistraContratosSoap();
    const int types = RemClassRegistry().count();
    // Interfaces have a registry of their own and could double while the types stay right, so both
    // counts are kept for the end.
    const int interfaces = InvRegistry().count();
    // Ravex's own types, the family's shared model and the load contract's own types, then the
    // other partner contracts' own types (the postal-code record and array last).
    EXPECT_EQ(types - RemClassRegistry().standardTypeCount(),
              51 + 173 * 2 + 80 + 69 + 122 * 2 + 25 + 40 + 2 + 2 + 3 + 2);
    // A second call while the first is still in force must leave the type count alone.
    RegistraContratosSoap();
    EXPECT_EQ(RemClassRegistry().count(), types);
    // Two calls to balance the two registrations above. With a single one the counter would not be
    // back at 0, and the registration that follows would not run in full.
    FinalizaContratosSoap();
    FinalizaContratosSoap();
    RegistraContratosSoap();  // counters back at 0: registers again, and the registry adds nothing
    EXPECT_EQ(RemClassRegistry().count(), types);
    EXPECT_EQ(InvRegistry().count(), interfaces);
}
