// The transport platform's load, NF-e, CT-e and MDF-e contracts: what each registers alone, its
// method and parameter entries, what the family registers as the libraries load it, the types of one
// XML name in two namespaces, and their objects on the wire.

#include "soap_fixture.h"

#include "soap/cargo/gerado/descritores.h"
#include "soap/cargo/gerado/tipos.h"
#include "soap/common/registro_contratos.h"
#include "soap/cte/gerado/descritores.h"
#include "soap/mdfe/gerado/descritores.h"
#include "soap/nfe/gerado/descritores.h"

#include "platform/soap/attribute_text.h"
#include "platform/soap/soap_xml.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace platform::soap;
namespace Dov = Dominio::ObjetosDeValor;
namespace Carga = Dominio::ObjetosDeValor::WebService::Carga;

namespace {

// Registries of their own, filled by one unit's registration.
struct Registros {
    InvokableRegistry interfaces;
    RemotableTypeRegistry tipos;

    // A table row's plain C string names the unit. Building the object runs that unit's
    // registration at once, so a test can read both registries right after construction.
    explicit Registros(const char* unidade) { registra(unidade); }
    // Kept apart from the constructor so that a test can register the same unit a second time into
    // the same registries and see that nothing is added.
    void registra(const char* unidade) {
        RegistraUnidadeSoap(QString::fromLatin1(unidade), RegistrosSoap{interfaces, tipos, namespacesSoap()});
    }
};

// The types an interface's operations reach through parameters, results, properties and array
// items, with the element classes of the records.
QSet<const TypeInfo*> alcancados(const InterfaceInfo& iface) {
    // Maps a record's type to its element class, from both catalogues. A type without an element
    // class, or outside the catalogues, gives a null pointer on lookup, which the walk below
    // skips.
    QHash<const TypeInfo*, const ClassInfo*> elementos;
    for (std::span<const GrupoTipos> catalogo : {gruposModeloComum(), gruposCargas()}) {
        for (const GrupoTipos& g : catalogo) {
            for (const DescricaoTipo& t : g.tipos)
                elementos.insert(t.tipo, t.classeElemento);
        }
    }
    QSet<const TypeInfo*> vistos;
    QList<const TypeInfo*> pendentes;
    // A type is marked as seen when it is queued, not when it is taken out. Types that refer back
    // to each other are thus queued once and the walk ends. Null types and builtins are dropped
    // here, so callers need no check of their own.
    const auto visita = [&](const TypeInfo* t) {
        if (t && t->kind != TypeKind::Builtin && !vistos.contains(t)) {
            vistos.insert(t);
            pendentes << t;
        }
    };
    for (int m = 0; m < iface.methodCount; ++m) {
        for (int p = 0; p < iface.methods[m].paramCount; ++p)
            visita(iface.methods[m].params[p].type);
        visita(iface.methods[m].resultType);
    }
    // The newest type is taken first, but the order doesn't matter, since the result is a set.
    // Classes lead on to their properties and arrays to their items; an enumeration leads nowhere
    // and just stays in the set.
    while (!pendentes.isEmpty()) {
        const TypeInfo* t = pendentes.takeLast();
        if (t->kind == TypeKind::Class) {
            const auto* c = static_cast<const ClassInfo*>(t);
            for (int i = 0; i < c->propertyCount; ++i)
                visita(c->properties[i].type);
            // The element class goes straight into the result without being queued, so its own
            // properties are not walked. Those of the data class it stands for have just been
            // visited.
            if (const ClassInfo* e = elementos.value(t))
                vistos.insert(e);
        } else if (t->kind == TypeKind::Array) {
            visita(static_cast<const ArrayInfo*>(t)->itemType);
        }
    }
    return vistos;
}

// Makes a set readable in a failure message. The names are sorted because a hash set has no stable
// order, and an empty set gives an empty string, which is what the tests compare with.
QString nomes(QSet<const TypeInfo*> tipos) {
    QStringList out;
    for (const TypeInfo* t : tipos)
        out << QString::fromUtf8(t->name);
    out.sort();
    return out.join(QStringLiteral(", "));
}

}  // namespace

// Compares two independent views of a unit: what its registration put into empty registries, and
// what a walk over its interface description reaches. The totals in the table then catch a change
// that alters both views alike.
TEST(DataContracts, EachRegisteredAloneAddsExactlyTheTypesItsOperationsReach) {
    const struct {
        const char* unidade;
        const InterfaceInfo& iface;
        // The first four numbers add up to the types a unit registers alone: for WSCargas 234 +
        // 234 + 91 + 89 = 648. params counts each operation's result as well, so its 101 methods
        // and 187 entries leave 86 real parameters.
        int classes, elements, enums, arrays, itemNames, methods, params;
    } cases[] = {
        {"WSCargas", descritores::WSCargas_ICargas, 234, 234, 91, 89, 117, 101, 187},
        {"WSNFe", descritores::WSNFe_INFe, 87, 87, 50, 30, 32, 34, 82},
        {"WSCTe", descritores::WSCTe_ICTe, 119, 119, 62, 49, 53, 42, 110},
        {"WSMDFe", descritores::WSMDFe_IMDFe, 47, 47, 32, 17, 21, 11, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unidade);
        Registros r(c.unidade);
        const QList<TypeEntry> entradas = r.tipos.entries();
        QSet<const TypeInfo*> registrados;
        QHash<const TypeInfo*, int> posicao;
        int classes = 0, elements = 0, enums = 0, arrays = 0, itemNames = 0;
        // The standard types come first in the registry and belong to no unit, so counting starts
        // after them.
        for (int i = r.tipos.standardTypeCount(); i < entradas.size(); ++i) {
            const TypeInfo* t = entradas[i].type;
            registrados.insert(t);
            posicao.insert(t, i);
            itemNames += int(entradas[i].propertyNames.size());
            if (t->kind == TypeKind::Class) {
                // Only an element class points to a data class. This pointer is what separates the
                // two kinds, as both have TypeKind::Class.
                const ClassInfo* dados = static_cast<const ClassInfo*>(t)->dataClass;
                ++(dados ? elements : classes);
                if (dados) {
                    // The default of i makes a data class that is not registered yet fail as well:
                    // the check becomes i < i. An element class can therefore neither precede its
                    // data class nor lack it.
                    EXPECT_LT(posicao.value(dados, i), i) << t->name;  // its data class came first
                }
            }
            enums += t->kind == TypeKind::Enumeration;
            arrays += t->kind == TypeKind::Array;
        }
        // Both differences are checked, each as a list of names, so a failure tells which types
        // are surplus and which are missing, where comparing the sets' sizes would tell neither.
        const QSet<const TypeInfo*> esperados = alcancados(c.iface);
        EXPECT_EQ(nomes(registrados - esperados), QString()) << "registered, not reached";
        EXPECT_EQ(nomes(esperados - registrados), QString()) << "reached, not registered";
        EXPECT_EQ(classes, c.classes);
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(enums, c.enums);
        EXPECT_EQ(arrays, c.arrays);
        EXPECT_EQ(itemNames, c.itemNames);

        const auto entrada = r.interfaces.find(c.iface);
        // A failed ASSERT leaves the whole test, so the units after this one are not checked
        // either.
        ASSERT_TRUE(entrada.has_value());
        int params = 0;
        for (const MethodEntry& m : entrada->methods) {
            params += int(m.params.size());
            // For the operation BuscarMDFes this is [ReturnName="BuscarMDFesResult"]. The same
            // name must come back as the last parameter entry, checked below.
            EXPECT_EQ(m.returnName, QStringLiteral("[ReturnName=\"%1Result\"]").arg(m.name));
            EXPECT_EQ(m.returnFlags, flags::Optional | flags::Nillable);
            // Must come before the calls to back(), which need a list with at least one entry.
            // Even an operation without parameters has one, its result.
            ASSERT_FALSE(m.params.isEmpty());
            EXPECT_EQ(m.params.back().name, m.name + QStringLiteral("Result"));
            EXPECT_EQ(m.params.back().attributeText, namespaceAttribute(namespacesSoap().sgtWebService()));
            // The result is described twice with different flags: its parameter entry is only
            // nillable, while returnFlags above adds Optional.
            EXPECT_EQ(m.params.back().flags, flags::Nillable);
        }
        EXPECT_EQ(entrada->methods.size(), c.methods);
        EXPECT_EQ(params, c.params);
        EXPECT_EQ(entrada->namespaceUri, namespacesSoap().servico());
        EXPECT_EQ(entrada->wsdlEncoding, u"utf-8");
        EXPECT_TRUE(entrada->isDocumentStyle());
        // The action is made from the operation's name: the service namespace, the interface's
        // name and "/Op", with nothing put between the first two.
        EXPECT_EQ(entrada->soapActionFor(QStringLiteral("Op")),
                  namespacesSoap().servico() + QString::fromUtf8(c.iface.name) + QStringLiteral("/Op"));

        // Again: nothing more.
        const int tipos = r.tipos.count(), nomesItens = r.tipos.propertyNameCount();
        // Registering a unit twice must leave both counts as they were. The item names are counted
        // apart from the types, since they could pile up on entries that already exist.
        r.registra(c.unidade);
        EXPECT_EQ(r.tipos.count(), tipos);
        EXPECT_EQ(r.tipos.propertyNameCount(), nomesItens);
    }
}

// Checks the attribute text and flags by kind of type. Simple values have no text, records and
// enumerations name the namespace of their contract, and arrays name a namespace and the item's
// element name.
TEST(DataContracts, ParametersFollowTheRuleOfTheirType) {
    const NamespacesSoap& ns = namespacesSoap();
    // Arrays of plain values such as int and string use this shared namespace. Arrays of records
    // use the namespace of the record's own contract, as the rows for Protocolos, TokenNF and CTe
    // show.
    const QString arrays = ns.serializacaoArrays();
    const auto dc = [&](const char* clr) { return namespaceAttribute(ns.dataContract(QString::fromUtf8(clr))); };
    const auto arrayOf = [](const QString& uri, const char* item) {
        return attributeText({{QStringLiteral("Namespace"), uri}, {QStringLiteral("ArrayItemName"), QString::fromUtf8(item)}});
    };
    // Must put an entry together exactly as the loop below does. Without attributes two spaces
    // meet, so numeroBooking is expected as "numeroBooking  4".
    const auto e = [](const char* nome, const QString& atributos, int flags) {
        return QString::fromUtf8(nome) + u' ' + atributos + u' ' + QString::number(flags);
    };
    // Per operation: its parameter entries but the result, as "name attribute-text flags".
    const struct {
        const char* unidade;
        const char* operacao;
        // Empty when the operation has no entry but its result. In these rows the flags are 0 for
        // arquivo and for the parameters from the Enumeradores namespaces, and 4 for the others.
        QStringList entradas;
    } cases[] = {
        {"WSCargas", "InformarSeparacaoMercadoria", {}},
        {"WSCargas", "BuscarCargasPorTransportador", {}},
        {"WSCargas", "BuscarCargasAgrupadasAguardandoIntegracao", {}},
        {"WSCargas", "BuscarCargasCanceladasPorTransportador", {}},
        {"WSCargas", "BuscarCargaPedidoDestinado", {}},
        {"WSCargas", "AverbarCarga",
         {e("numeroBooking", {}, 4), e("numeroOrgemServico", {}, 4), e("forma", dc("Dominio.Enumeradores"), 0)}},
        {"WSCargas", "CriarFaixaTemperatura", {e("codigoIntegracao", {}, 4), e("descricao", {}, 4)}},
        {"WSCargas", "AtualizarFaixaTemperatura",
         {e("codigoIntegracao", {}, 4), e("descricao", {}, 4), e("faixaInicial", {}, 4), e("faixaFinal", {}, 4)}},
        {"WSCargas", "BuscarCargasPorTransportadorV2", {e("naoRetornarCargasComplementares", {}, 4)}},
        {"WSCargas", "AgruparCargas", {e("ProtocoloCargas", arrayOf(arrays, "int"), 4)}},
        {"WSCargas", "VincularCargas",
         {e("protocolos", arrayOf(ns.dataContract(QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga")), "Protocolos"), 4)}},
        {"WSNFe", "BuscarCanhoto", {}},
        {"WSNFe", "EnviarImagemCanhoto",
         {e("latitude", {}, 4), e("longitude", {}, 4), e("tokenImagem", {}, 4), e("dataEntregaNotaCliente", {}, 4), e("chaveNFe", {}, 4),
          e("cnpjCpfEmissor", {}, 4)}},
        {"WSNFe", "EnvioNFeColeta",
         {e("numeroOS", {}, 4), e("numeroContainer", {}, 4), e("listaLacres", arrayOf(arrays, "string"), 4),
          e("listaChaves", arrayOf(arrays, "string"), 4)}},
        {"WSNFe", "IntegrarNotasFiscaisComAverbacaoeValePedagio",
         {e("protocolo", dc("Dominio.ObjetosDeValor.WebService.Carga"), 4),
          e("TokensXMLNotasFiscais", arrayOf(ns.dataContract(QStringLiteral("Dominio.ObjetosDeValor.Embarcador.NFe")), "TokenNF"), 4),
          e("Averbacao", dc("Dominio.ObjetosDeValor.Embarcador.Carga"), 4),
          e("ValePedagio", dc("Dominio.ObjetosDeValor.MDFe"), 4)}},
        {"WSCTe", "AnularCTe",
         {e("dataEventoDesacordo", {}, 4), e("cnpjTomador", {}, 4), e("observacaoCTeAnulacao", {}, 4), e("observacaoCTeSustituicao", {}, 4)}},
        {"WSCTe", "BuscarCTes",
         {e("protocolo", dc("Dominio.ObjetosDeValor.WebService.Carga"), 4),
          e("tipoDocumentoRetorno", dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), 0)}},
        {"WSCTe", "EnviarArquivoXMLCTe", {e("arquivo", namespaceAttribute(ns.mensagem()), 0)}},
        {"WSCTe", "IntegrarDadosCTesAnteriores",
         {e("protocolo", dc("Dominio.ObjetosDeValor.WebService.Carga"), 4),
          e("Ctes", arrayOf(ns.dataContract(QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe")), "CTe"), 4)}},
        {"WSCTe", "VerificarSituacaoCTe", {e("chavesCTe", arrayOf(arrays, "string"), 4)}},
        {"WSMDFe", "AtualizarSituacaoMDFeAquaviario",
         {e("chaveMDFe", {}, 4), e("statusMDFe", dc("Dominio.Enumeradores"), 0), e("protocolo", {}, 4),
          e("mensagemRetornoSefaz", {}, 4), e("motivo", {}, 4)}},
        {"WSMDFe", "BuscarMDFes", {e("tipoDocumentoRetorno", dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), 0)}},
        {"WSMDFe", "BuscarMDFesPorCarga", {e("tipoDocumentoRetorno", dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), 0)}},
    };
    for (const auto& c : cases) {
        const Registros r(c.unidade);
        // A unit registers one interface, so the first entry is the one wanted. The copy has to
        // stay in scope as long as m is used, because m points into it.
        const auto iface = r.interfaces.entries().value(0);
        const MethodEntry* m = iface.method(QString::fromUtf8(c.operacao));
        ASSERT_TRUE(m) << c.operacao;
        QStringList entradas;
        // Leaves out the last entry, which is the result and follows the same rule for every
        // operation. With the result alone, mid(0, 0) gives an empty list, as the rows with {}
        // expect.
        for (const ParamEntry& p : m->params.mid(0, m->params.size() - 1)) {
            EXPECT_TRUE(p.externalName.isEmpty());
            entradas << p.name + u' ' + p.attributeText + u' ' + QString::number(p.flags);
        }
        EXPECT_EQ(entradas, c.entradas) << c.operacao;
    }
}

TEST(DataContracts, TwoTypesOfOneXmlNameAreToldApartByTheirNamespace) {
    const RemotableTypeRegistry& r = soaptest::modelo();
    // The cast is unchecked, so pass only names that belong to classes. A name that isn't found
    // stays null through the cast and is caught by the ASSERT below.
    const auto classe = [&](const char* clr, const char* nome) {
        return static_cast<const ClassInfo*>(r.typeByXml(soaptest::ns(clr), QString::fromUtf8(nome)));
    };
    const ClassInfo* embarcador = classe("Dominio.ObjetosDeValor.Embarcador.CTe", "CTe");
    const ClassInfo* servico = classe("Dominio.ObjetosDeValor.WebService.CTe", "CTe");
    ASSERT_TRUE(embarcador && servico);
    EXPECT_EQ(embarcador, &Dov::Embarcador::CTe::CTe::staticClassInfo());
    EXPECT_EQ(servico, &Dov::WebService::CTe::CTe::staticClassInfo());
    // The two classes differ widely in size, 67 properties against 127, so a mix-up of their
    // descriptions shows here even if the lookups above agree.
    EXPECT_EQ(embarcador->propertyCount, 67);
    EXPECT_EQ(servico->propertyCount, 127);
    QStringList primeiras;
    // The properties are in ordinal order, where capitals come before small letters:
    // "CTeSubstituicao" precedes "Chave" because 'T' sorts before 'h'. A sort that ignores case
    // would put "Chave" ahead of the CTe names.
    for (int i = 0; i < 5; ++i)
        primeiras << QString::fromUtf8(embarcador->properties[i].name);
    EXPECT_EQ(primeiras, (QStringList{QStringLiteral("CFOP"), QStringLiteral("CTeAnulacao"), QStringLiteral("CTeComplementar"),
                                      QStringLiteral("CTeSubstituicao"), QStringLiteral("Chave")}));

    // The payload of an envelope, by property name.
    const auto objeto = [](const ClassInfo& envelope) {
        for (int i = 0; i < envelope.propertyCount; ++i) {
            if (qstrcmp(envelope.properties[i].name, "Objeto") == 0)
                return envelope.properties[i];
        }
        return PropertyInfo{};
    };
    // The envelopes' names differ only in their suffix, yet each carries the CTe of another
    // namespace. Swapping them would still compile in code that looks only at the XML name.
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfCTe_S2VakUsz::staticClassInfo()).type, embarcador);
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfCTepIzbOyUQ::staticClassInfo()).type, servico);
    // A boolean has no null value, so its payload can be left out but not sent as nil. A string
    // payload allows both.
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfboolean::staticClassInfo()).flags, flags::Optional);
    EXPECT_EQ(objeto(SGT::WebService::RetornoOfstring::staticClassInfo()).flags, flags::Optional | flags::Nillable);
}

// Only two of the 67 properties are set, and only those two are written. They come out in the
// order of the class description, not in that of the calls: TipoModal is set first but written
// last.
TEST(DataContracts, RecordsWriteOnlyWhatWasSet) {
    Dov::Embarcador::CTe::CTe cte;
    cte.setTipoModal(Dov::Embarcador::Enumeradores::TipoModal::Rodoviario);
    // The record takes over the new object and frees it. Nothing is set inside it, but its element
    // is still written, empty, because the property itself was set.
    cte.setModalRodoviario(new Dov::Embarcador::CTe::ModalRodoviario);
    EXPECT_EQ(soaptest::tree(platform::net::writeObjectDocument(cte, soaptest::modelo())),
              u"CTe(ModalRodoviario= TipoModal=Rodoviario)");

    Dov::WebService::MDFe::MDFe mdfe;
    mdfe.setChavesDeCTe({QStringLiteral("k1"), QStringLiteral("k2")});
    const QByteArray xml = platform::net::writeObjectDocument(mdfe, soaptest::modelo());
    EXPECT_EQ(soaptest::tree(xml), u"MDFe(ChavesDeCTe(string=k1 string=k2))");
    const QString arrays = namespacesSoap().serializacaoArrays();
    const QString item = QStringLiteral("string {") + arrays + u'}';
    // The first two entries belong to MDFe and ChavesDeCTe, so mid(2) leaves the two items. Being
    // plain strings, they carry the shared array namespace and not the one of the MDF-e contract.
    EXPECT_EQ(soaptest::namespaces(xml).mid(2), (QStringList{item, item}));
}

TEST(DataContracts, AnEnvelopeReleasesItsWholeAnswer) {
    // Declared outside the block so that it is still there when the closing brace destroys the
    // envelope, and can be read afterwards.
    soaptest::ReleaseLog log;
    {
        auto* pagina = new SGT::WebService::PaginacaoOfCTepIzbOyUQ;
        QList<Dov::WebService::CTe::CTe*> ctes;
        for (const char* chave : {"1", "2", "3"}) {
            ctes << new Dov::WebService::CTe::CTe;
            ctes.back()->setChave(QString::fromLatin1(chave));
        }
        pagina->setItens(ctes);
        // Only the envelope is a local object. It owns the page and the page owns the three
        // records, so no delete is needed for any of them.
        SGT::WebService::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU retorno;
        retorno.setObjeto(pagina);
    }
    // What is held goes before its holder: the records in list order, then the page, then the
    // envelope. The text after the colon is the Chave given above; page and envelope have none.
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("CTe:1"), QStringLiteral("CTe:2"), QStringLiteral("CTe:3"),
                                           QStringLiteral("PaginacaoOfCTepIzbOyUQ:"),
                                           QStringLiteral("RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU:")}));
    // A new log starts empty, so the releases above don't count here. A boolean payload is no
    // object, which leaves the envelope as the only release.
    soaptest::ReleaseLog outro;
    { SGT::WebService::RetornoOfboolean retorno; retorno.setObjeto(true); }
    EXPECT_EQ(outro.released(), QStringList{QStringLiteral("RetornoOfboolean:")});
}

TEST(DataContracts, ATypeTakesItsOwnNameOnlyWhereItsContractHasAnotherOfItsXmlName) {
    // The CT-e contract has one "NotaFiscal" and one "ArrayOfNotaFiscal"; the load contract has those
    // of three namespaces. Both have two "CTe".
    const auto& nota = Dov::Embarcador::CTe::NotaFiscalElement::staticClassInfo();
    // An array has a plain type description and no class description, which is why the table holds
    // references to TypeInfo, the base of both.
    const auto& notas = Dov::Embarcador::CTe::ArrayOfNotaFiscal::staticTypeInfo();
    const auto& cte = Dov::Embarcador::CTe::CTeElement::staticClassInfo();
    const struct {
        const char* unidade;
        const TypeInfo& tipo;
        // interno is the name a type is registered under. externo is its XML name, left empty
        // where interno already is that name. In WSCTe the element class is simply "NotaFiscal";
        // in WSCargas that name is contested, so it takes its full name and keeps "NotaFiscal" as
        // externo.
        const char* interno;
        const char* externo;
    } cases[] = {
        {"WSCTe", nota, "NotaFiscal", ""},
        {"WSCTe", notas, "ArrayOfNotaFiscal", ""},
        {"WSCTe", cte, "Dominio.ObjetosDeValor.Embarcador.CTe.CTeElement", "CTe"},
        {"WSCargas", nota, "Dominio.ObjetosDeValor.Embarcador.CTe.NotaFiscalElement", "NotaFiscal"},
        {"WSCargas", notas, "Dominio.ObjetosDeValor.Embarcador.CTe.ArrayOfNotaFiscal", "ArrayOfNotaFiscal"},
        {"WSCargas", cte, "Dominio.ObjetosDeValor.Embarcador.CTe.CTeElement", "CTe"},
    };
    for (const auto& c : cases) {
        // Each row needs fresh registries, because a type's name depends on the contract that
        // registered it first. With shared ones, the WSCargas rows would find the names WSCTe had
        // given.
        const Registros r(c.unidade);
        const auto entrada = r.tipos.entryOf(c.tipo);
        ASSERT_TRUE(entrada.has_value()) << c.unidade << " " << c.tipo.name;
        EXPECT_EQ(entrada->internalName, QString::fromUtf8(c.interno)) << c.unidade;
        EXPECT_EQ(entrada->externalName, QString::fromUtf8(c.externo)) << c.unidade;
    }
}

TEST(DataContracts, TheFamilyAsTheLibraryLoadsIt) {
    // Each unit adds what the units before it have not: the load contract first, then NF-e, CT-e, MDF-e.
    RegistraContratosSoap();
    QStringList adicionado;
    for (const UnitSummary& u : resumoUnidadesSoap()) {
        // The prefix picks WSCargas and WSCTe. A further unit whose name starts with WSC would be
        // picked too and would have to be added to the expected list.
        if (u.name.startsWith(QStringLiteral("WSC")) || u.name == u"WSNFe" || u.name == u"WSMDFe")
            adicionado << QStringLiteral("%1 %2 %3 %4").arg(u.name).arg(u.interfaces).arg(u.types).arg(u.itemNames);
    }
    // WSCargas adds all of its 648 types. WSNFe has 87 + 87 + 50 + 30 = 254 alone but adds 39, as
    // the other 215 are already there. The numbers hold for this loading order only; another order
    // shifts types between the units.
    EXPECT_EQ(adicionado, (QStringList{QStringLiteral("WSCargas 1 648 117"), QStringLiteral("WSNFe 1 39 4"),
                                       QStringLiteral("WSCTe 1 92 12"), QStringLiteral("WSMDFe 1 25 9")}));

    // A shared type is found once, with the names and item names of its first registration.
    const RemotableTypeRegistry& r = RemClassRegistry();
    const QString sgt = namespacesSoap().sgtWebService();
    // Lists each matching entry's internal name, followed by the item names registered for it. A
    // second registration of a shared type would show up as extra strings.
    const auto entradas = [&](const char* nome) {
        QStringList out;
        for (const TypeEntry& e : r.entries()) {
            if (e.namespaceUri == sgt && e.xmlName() == QString::fromUtf8(nome)) {
                out << e.internalName;
                for (const PropertyNameEntry& p : e.propertyNames)
                    out << p.property + u'=' + p.attributeText;
            }
        }
        return out;
    };
    // Two entries share the XML name: first the data class under its full name, then its element
    // class under the short one.
    EXPECT_EQ(entradas("RetornoOfboolean"),
              (QStringList{QStringLiteral("SGT.WebService.RetornoOfboolean"), QStringLiteral("RetornoOfboolean")}));
    // The item name stands between the two internal names, so it belongs to the data class; the
    // element class has none.
    EXPECT_EQ(entradas("PaginacaoOfProtocolosVQbIXuKl"),
              (QStringList{QStringLiteral("SGT.WebService.PaginacaoOfProtocolosVQbIXuKl"),
                           QStringLiteral("Itens=[ArrayItemName=\"Protocolos\"]"), QStringLiteral("PaginacaoOfProtocolosVQbIXuKl")}));

    const QString carga = soaptest::ns("Dominio.ObjetosDeValor.WebService.Carga");
    EXPECT_EQ(r.typeByXml(carga, QStringLiteral("CargaIntegracao")), &Carga::CargaIntegracao::staticClassInfo());
    EXPECT_EQ(r.entryOf(Carga::CargaIntegracao::staticClassInfo())->propertyNames.size(), 11);
    // The load contract has two "Protocolos": its element class and array took their own names.
    EXPECT_EQ(r.entryOf(Carga::ProtocolosElement::staticClassInfo())->internalName,
              u"Dominio.ObjetosDeValor.WebService.Carga.ProtocolosElement");
    // The XML name leads to the record's class and not to its element class, which is registered
    // as well.
    EXPECT_EQ(r.typeByXml(carga, QStringLiteral("Protocolos")), &Carga::Protocolos::staticClassInfo());
}
