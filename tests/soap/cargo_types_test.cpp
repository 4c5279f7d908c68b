// The load contract's own types: their figures, the load request and the booking records on the
// wire, the enumerations, variants, envelopes and what each record releases.

#include "soap_fixture.h"

#include "soap/cargo/gerado/tipos.h"

#include "platform/soap/soap_xml.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform::soap;
using platform::net::readObjectDocument;
using platform::net::writeObjectDocument;
using soaptest::tree;
namespace Dov = Dominio::ObjetosDeValor;
namespace Carga = Dominio::ObjetosDeValor::WebService::Carga;
namespace Enum = Dominio::ObjetosDeValor::Embarcador::Enumeradores;
namespace Rest = Dominio::ObjetosDeValor::WebService::Rest;

namespace {

// Checks the generated load types in two ways: through their type descriptions, which list
// properties, kinds and members, and through objects written to XML and read back. Writing and
// reading use the same model, and tree() shortens the XML to one line that can be compared.
// Records own the records set into them, so the tests create children with new and never delete
// them; the release log shows when each one goes. Changing an expected count, name or order here
// means changing what travels on the wire.
QByteArray xmlOf(const Remotable& o) {
    return writeObjectDocument(o, soaptest::modelo());
}

// Throws when the name is not found, so a renamed group stops the test with that name instead of
// letting it pass over nothing.
const GrupoTipos& grupo(const char* nome) {
    for (const GrupoTipos& g : gruposCargas()) {
        if (qstrcmp(g.nome, nome) == 0)
            return g;
    }
    throw std::runtime_error(nome);
}

}  // namespace

TEST(CargoTypes, EachGroupHoldsTheTypesOfItsNamespaces) {
    // Per group and namespace: records, arrays, enumerations.
    const std::map<QString, std::map<QString, std::array<int, 3>>> expected = {
        {QStringLiteral("EnumeracoesCarga"),
         {{QStringLiteral("Dominio.Enumeradores"), {0, 0, 1}},
          {QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), {0, 1, 24}},
          {QStringLiteral("Serialization.Arrays"), {0, 1, 0}}}},
        {QStringLiteral("CargaIntegracao"), {{QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga"), {1, 1, 0}}}},
        {QStringLiteral("RegistrosCarga"), {{QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga"), {36, 9, 0}}}},
        {QStringLiteral("CancelamentoResumo"),
         {{QStringLiteral("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), {5, 3, 0}},
          {QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), {3, 2, 0}},
          {QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), {3, 2, 0}},
          {QStringLiteral("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), {3, 2, 0}},
          {QStringLiteral("Dominio.ObjetosDeValor.WebService.GestaoPatio"), {1, 1, 0}}}},
        {QStringLiteral("EnvelopesCarga"), {{QStringLiteral("SGT.WebService"), {30, 0, 0}}}},
    };
    // The group DominioCarga is not in the table above; it is checked by totals gathered in these
    // two variables.
    int dominio = 0;
    std::set<QString> dominioNamespaces;
    for (const GrupoTipos& g : gruposCargas()) {
        std::map<QString, std::array<int, 3>> actual;
        for (const DescricaoTipo& t : g.tipos) {
            // Each type must belong to the load contract and to no other, as the flags are
            // compared whole.
            EXPECT_EQ(t.contratos, ContratoCargas) << t.tipo->name;
            // Picks the column of the expected triples: records 0, arrays 1, the rest 2. A
            // namespace seen for the first time starts with three zeros, so two records and an
            // array give {2, 1, 0}.
            const int k = t.tipo->kind == TypeKind::Class ? 0 : t.tipo->kind == TypeKind::Array ? 1 : 2;
            ++actual[QString::fromUtf8(t.namespaceClr)][k];
        }
        if (qstrcmp(g.nome, "DominioCarga") == 0) {
            for (const auto& [ns, n] : actual) {
                dominio += n[0] + n[1];
                dominioNamespaces.insert(ns);
            }
            continue;
        }
        // Maps are compared whole, so an extra namespace fails as a missing one does. A group with
        // no entry makes at() throw.
        EXPECT_EQ(actual, expected.at(QString::fromUtf8(g.nome))) << g.nome;
    }
    // 58 counts records and arrays together; enumerations are left out of this sum.
    EXPECT_EQ(dominio, 58);
    EXPECT_EQ(dominioNamespaces.size(), 13u);
}

TEST(CargoTypes, EveryEnumerationHasItsMembersInOrder) {
    const std::map<QString, int> expected = {
        {QStringLiteral("TipoRateioProdutos"), 3}, {QStringLiteral("AcondicionamentoCarga"), 6},
        {QStringLiteral("DiaSemana"), 7}, {QStringLiteral("FretePrepaid"), 3},
        {QStringLiteral("IndicativoColetaEntrega"), 3}, {QStringLiteral("PagamentoMaritimo"), 4},
        {QStringLiteral("SituacaoAlteracaoPedido"), 4}, {QStringLiteral("SituacaoCancelamentoCarga"), 14},
        {QStringLiteral("SituacaoCarga"), 17}, {QStringLiteral("SituacaoRetornoFreteRota"), 6},
        {QStringLiteral("SituacaoTrackingDocumentacao"), 3}, {QStringLiteral("StatusEXP"), 8},
        {QStringLiteral("StatusPedidoEmbarcador"), 8}, {QStringLiteral("TipoArea"), 3},
        {QStringLiteral("TipoCalculoCargaFracionada"), 3}, {QStringLiteral("TipoCancelamentoCarga"), 2},
        {QStringLiteral("TipoComercial"), 9}, {QStringLiteral("TipoIMO"), 3}, {QStringLiteral("TipoIntegracao"), 117},
        {QStringLiteral("TipoPedido"), 3}, {QStringLiteral("TipoProbe"), 3}, {QStringLiteral("TipoTipoSubareaCliente"), 6},
        {QStringLiteral("TipoTrackingDocumentacao"), 3}, {QStringLiteral("TipoUltimoPontoRoteirizacao"), 4},
        {QStringLiteral("Vazio"), 3},
    };
    std::map<QString, int> actual;
    for (const DescricaoTipo& t : grupo("EnumeracoesCarga").tipos) {
        // The group also holds arrays, and the cast to EnumInfo below is valid only for an
        // enumeration, so the kind is tested first.
        if (t.tipo->kind == TypeKind::Enumeration)
            actual[nomeXmlTipo(t)] = static_cast<const EnumInfo*>(t.tipo)->memberCount;
    }
    EXPECT_EQ(actual, expected);
    // These spellings are the member names as they are written to the XML. Tidying one would
    // change the message, so they are pinned letter by letter.
    EXPECT_STREQ(soapEnumInfo(Enum::SituacaoCarga{}).members[5], "PendeciaDocumentos");
    EXPECT_STREQ(soapEnumInfo(Enum::TipoCalculoCargaFracionada{}).members[2], "MetroCubito");
    // Collect has a different number in each of these two enumerations, so a value must not be
    // carried from one to the other by its ordinal.
    EXPECT_EQ(int(Enum::PagamentoMaritimo::Collect), 1);
    EXPECT_EQ(int(Enum::FretePrepaid::Collect), 0);

    // TipoIntegracao travels by name and comes back to its ordinal.
    const struct {
        // The cases include both ends of the list: with 117 members the ordinals run from 0 to
        // 116.
        int ordinal;
        const char* name;
    } cases[] = {{0, "NaoInformada"}, {36, "ZidarAvoduzozov"}, {92, "Pamcard"}, {116, "Deca"}};
    for (const auto& c : cases) {
        Carga::ValePedagio vale;
        vale.setTipoIntegradora(static_cast<Enum::TipoIntegracao>(c.ordinal));
        const QByteArray xml = xmlOf(vale);
        EXPECT_EQ(tree(xml), QStringLiteral("ValePedagio(TipoIntegradora=") + QString::fromUtf8(c.name) + u')');
        const auto back = readObjectDocument(xml, soaptest::modelo());
        // The XML holds just the name, so getting the ordinal back shows that names and numbers
        // line up in both directions.
        EXPECT_EQ(int(static_cast<const Carga::ValePedagio*>(back.get())->TipoIntegradora()), c.ordinal);
    }
}

TEST(CargoTypes, TheLoadRequestHasItsKindsNillablesAndOrder) {
    const ClassInfo& c = Carga::CargaIntegracao::staticClassInfo();
    // Stops here if the count differs, since the comparisons below would then only repeat the same
    // fault in many forms.
    ASSERT_EQ(c.propertyCount, 269);
    std::map<PropertyKind, int> kinds;
    QStringList nillableValues, names;
    for (int i = 0; i < c.propertyCount; ++i) {
        const PropertyInfo& p = c.properties[i];
        ++kinds[p.kind];
        names << QString::fromUtf8(p.name);
        // With a "specified" mark on each property, the writer can tell a value that was set from
        // one never touched; the next test relies on this.
        EXPECT_TRUE(p.hasSpecified) << p.name;
        // Leaves out texts, records and the array kinds, so that what remains are numbers,
        // booleans, enumerations and the like, for which being nillable is the exception worth
        // listing.
        const bool byValue = p.kind != PropertyKind::String && p.kind != PropertyKind::Record
            && p.kind != PropertyKind::RecordArray && p.kind != PropertyKind::StringArray
            && p.kind != PropertyKind::EnumArray;
        if (byValue && (p.flags & flags::Nillable))
            nillableValues << names.back();
    }
    // The kinds add up to the 269 properties. A property whose kind changed would move one count
    // down and another up.
    EXPECT_EQ(kinds, (std::map<PropertyKind, int>{{PropertyKind::String, 106}, {PropertyKind::Int, 21},
                                                   {PropertyKind::Long, 1}, {PropertyKind::Boolean, 29},
                                                   {PropertyKind::Decimal, 24}, {PropertyKind::Enumeration, 16},
                                                   {PropertyKind::Record, 61}, {PropertyKind::RecordArray, 7},
                                                   {PropertyKind::StringArray, 3}, {PropertyKind::EnumArray, 1}}));
    EXPECT_EQ(nillableValues,
              (QStringList{QStringLiteral("AcondicionamentoCarga"), QStringLiteral("ExecaoCab"), QStringLiteral("FormaAverbacaoCTE"),
                           QStringLiteral("PagamentoMaritimo"), QStringLiteral("StatusEXP"), QStringLiteral("StatusPedidoEmbarcador"),
                           QStringLiteral("TipoCalculoCargaFracionada"), QStringLiteral("TipoDocumentoAverbacao"),
                           QStringLiteral("TipoPedido"), QStringLiteral("TipoProbe"), QStringLiteral("TipoPropostaFeeder"),
                           QStringLiteral("TipoServicoCarga")}));
    EXPECT_EQ(names.first(), u"AcondicionamentoCarga");
    EXPECT_EQ(names.last(), u"ZonaTransporte");
    // The order is by character code, with capitals before small letters, so CTes comes before
    // CanalEntrega. Sorting without regard to case would put CanalEntrega first and change the
    // order on the wire.
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("CFOP")), 4),
              (QStringList{QStringLiteral("CFOP"), QStringLiteral("CNPJsDestinatariosNaoAutorizados"), QStringLiteral("CTes"),
                           QStringLiteral("CanalEntrega")}));
}

TEST(CargoTypes, TheLoadRequestWritesWhatWasSet) {
    Carga::CargaIntegracao carga;
    // Nothing has been set, so none of the 269 properties is written.
    EXPECT_EQ(tree(xmlOf(carga)), u"CargaIntegracao=");

    // Zero and an empty text count as set: CFOP goes out as 0 and Observacao as an empty element,
    // unlike the properties never touched.
    carga.setCFOP(0);
    carga.setObservacao(QString());
    // The number is beyond the 32-bit limit of 2147483647, so it would be damaged if any step on
    // the way narrowed it.
    carga.setProtocoloCotacao(5000000000);
    carga.setDiasRestricaoEntrega({Enum::DiaSemana::Segunda, Enum::DiaSemana::Sexta});
    carga.setChavesCTes({QStringLiteral("k")});
    // The new record passes to the load, which releases it along with itself.
    carga.setTransbordo({new Dov::Embarcador::Carga::Transbordo});
    const QByteArray xml = xmlOf(carga);
    // The elements follow the declared order and not the order of the calls: Observacao was set
    // second but comes after the two lists.
    EXPECT_EQ(tree(xml), u"CargaIntegracao(CFOP=0 ChavesCTes(string=k) DiasRestricaoEntrega(DiaSemana=Segunda DiaSemana=Sexta) "
                         u"Observacao= ProtocoloCotacao=5000000000 Transbordo(Transbordo=))");
    const auto back = readObjectDocument(xml, soaptest::modelo());
    EXPECT_EQ(static_cast<const Carga::CargaIntegracao*>(back.get())->ProtocoloCotacao(), 5000000000);
}

TEST(CargoTypes, ABookingRecordWritesEveryPropertyInItsDeclaredOrder) {
    Carga::Booking booking;
    // Just one property is set, yet the line below shows the others too: texts empty, whole
    // numbers as 0, and the remaining ones as nil. These records have no "specified" mark that
    // would let the writer leave them out.
    booking.setReference(QStringLiteral("R1"));
    EXPECT_EQ(tree(xmlOf(booking)), u"Booking(ProtocolReferenceIntegration= ClientReference= Reference=R1 ModeOfTransport=0 "
                                    u"TypeOfTransport=0 Status=nil Portage=nil Container=nil)");
    // A date holding no value is left out: it is not nillable.
    Carga::BookingContainerDetails detalhes;
    EXPECT_EQ(tree(xmlOf(detalhes)), u"BookingContainerDetails(TerminalName= ContainerNumber= SealNumber=)");
    const ClassInfo& c = Carga::Booking::staticClassInfo();
    for (int i = 0; i < c.propertyCount; ++i) {
        EXPECT_FALSE(c.properties[i].hasSpecified) << c.properties[i].name;
        // The flags must match exactly: none on whole numbers, and Nillable alone on the other
        // kinds.
        EXPECT_EQ(c.properties[i].flags, c.properties[i].kind == PropertyKind::Int ? 0 : flags::Nillable) << c.properties[i].name;
    }
}

TEST(CargoTypes, AVariantWrittenEmptyGoesOutNil) {
    Dov::Embarcador::Frete::FreteRota rota;
    EXPECT_EQ(tree(xmlOf(rota)), u"FreteRota=");
    // Setting an empty variant still marks the property as set, so it is written as nil; before
    // this call it was left out altogether.
    rota.setRotaSemFrete(QVariant());
    EXPECT_EQ(tree(xmlOf(rota)), u"FreteRota(rotaSemFrete=nil)");
}

TEST(CargoTypes, RecordsAndEnvelopesReleaseTheirWholeTree) {
    // The log lives outside the inner block, so it can still be read after the records in there
    // have been destroyed.
    soaptest::ReleaseLog log;
    {
        Rest::DocumentoTransporte dt;
        dt.setNumeroCarga(QStringLiteral("dt"));
        auto* veiculo = new Rest::Veiculo;
        veiculo->setPlaca(QStringLiteral("cavalo"));
        for (const char* placa : {"r1", "r2"}) {
            auto* reboque = new Rest::Veiculo;
            reboque->setPlaca(QString::fromLatin1(placa));
            // The setter takes the complete list, so the current one is read, extended and set
            // again. The first trailer is then in both the old and the new list and must survive
            // the change; the log below shows it released once.
            veiculo->setReboques(veiculo->Reboques() << reboque);
        }
        dt.setVeiculo(veiculo);
        auto* filial = new Dov::Filial;
        filial->setCNPJ(QStringLiteral("filial"));
        dt.setFilial(filial);
        auto* pedido = new Dominio::ObjetosDeValor::WebService::Rest::Unilever::Pedido;
        pedido->setProtocoloPedido(QStringLiteral("p"));
        auto* stage = new Dominio::ObjetosDeValor::WebService::Rest::Unilever::Stage;
        stage->setAgrupamento(QStringLiteral("s"));
        pedido->setStage({stage});
        dt.setPedido({pedido});
        auto* motorista = new Rest::Motorista;
        motorista->setCPF(QStringLiteral("m"));
        dt.setMotoristas({motorista});
    }
    // What a record owns goes before the record itself: the stage before its order, both trailers
    // before their vehicle, and the document last. The branches follow an order of their own, not
    // that of the calls above, where the vehicle was set first.
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("Motorista:m"), QStringLiteral("Stage:s"), QStringLiteral("Pedido:p"),
                                           QStringLiteral("Filial:filial"), QStringLiteral("Veiculo:r1"),
                                           QStringLiteral("Veiculo:r2"), QStringLiteral("Veiculo:cavalo"),
                                           QStringLiteral("DocumentoTransporte:dt")}));

    soaptest::ReleaseLog paginas;
    {
        auto* pagina = new SGT::WebService::PaginacaoOfModeloVeicularYCIsJlsP;
        auto* a = new Dov::Embarcador::Carga::ModeloVeicular;
        auto* b = new Dov::Embarcador::Carga::ModeloVeicular;
        a->setCodigoIntegracao(QStringLiteral("a"));
        b->setCodigoIntegracao(QStringLiteral("b"));
        pagina->setItens({a, b});
        // Only the envelope is a local variable; it owns the page, and the page owns both models,
        // so one destructor has to clear three levels.
        SGT::WebService::RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU retorno;
        retorno.setObjeto(pagina);
        SGT::WebService::RetornoOfArrayOfstringuHEDJ7Dj textos;
        textos.setObjeto({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        Carga::CargaIntegracao vazia;
    }
    // Locals are destroyed in reverse order: the empty load, then the envelope of texts, then the
    // one with the page. Plain texts leave no entry of their own, and the page's models go in list
    // order before the page.
    EXPECT_EQ(paginas.released(),
              (QStringList{QStringLiteral("CargaIntegracao:"), QStringLiteral("RetornoOfArrayOfstringuHEDJ7Dj:"),
                           QStringLiteral("ModeloVeicular:a"), QStringLiteral("ModeloVeicular:b"),
                           QStringLiteral("PaginacaoOfModeloVeicularYCIsJlsP:"),
                           QStringLiteral("RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU:")}));
}

TEST(CargoTypes, EnvelopesOfOneXmlNameStayApartAndReadWithoutTheirObject) {
    // Finds the declared type of the property "Objeto" by name, and gives null when the envelope
    // has none.
    const auto objeto = [](const ClassInfo& envelope) {
        for (int i = 0; i < envelope.propertyCount; ++i) {
            if (qstrcmp(envelope.properties[i].name, "Objeto") == 0)
                return envelope.properties[i].type;
        }
        return static_cast<const TypeInfo*>(nullptr);
    };
    // Both envelopes hold a record called Carga, from different namespaces. Comparing the
    // addresses of the type descriptions tells them apart where comparing names could not.
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfCargaVQbIXuKl::staticClassInfo()), &Carga::Carga::staticClassInfo());
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfCargapqvO6z3K::staticClassInfo()),
              &Dominio::ObjetosDeValor::WebService::Carga::Resumo::Carga::staticClassInfo());

    const QString xml = QStringLiteral("<RetornoOfCargaVQbIXuKl xmlns=\"%1\"><CodigoMensagem>3</CodigoMensagem>"
                                       "<Status>false</Status></RetornoOfCargaVQbIXuKl>")
                            .arg(namespacesSoap().sgtWebService());
    const auto o = readObjectDocument(xml.toUtf8(), soaptest::modelo());
    // The cast relies on the root element's name having picked this envelope type, so the element
    // in the text above and the type here must change together.
    const auto* r = static_cast<const SGT::WebService::RetornoOfCargaVQbIXuKl*>(o.get());
    // An element that is missing leaves the mark unset and the pointer null, so a caller must test
    // for null before using the object.
    EXPECT_FALSE(r->Objeto_Specified());
    EXPECT_EQ(r->Objeto(), nullptr);
    EXPECT_TRUE(r->CodigoMensagem_Specified());
    // Status was sent as false and still counts as specified: the mark follows the element's
    // presence, not its value.
    EXPECT_TRUE(r->Status_Specified());
    EXPECT_FALSE(r->DataRetorno_Specified());
    EXPECT_FALSE(r->Mensagem_Specified());
}
