// The Ravex contract: its registration under the deployment's host, lookups in its namespace beside
// the family's like-named types, and its data objects on the wire and at release.
#include "soap_fixture.h"

#include "soap/common/registro_contratos.h"
#include "soap/ravex/gerado/tipos.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using platform::soap::InvokableRegistry;
using platform::soap::RemotableTypeRegistry;
using platform::soap::TypeEntry;
using platform::soap::TypeInfo;
namespace rvx = WSIntegracaoRavex;
namespace carga = Dominio::ObjetosDeValor::Embarcador::Carga;

namespace {

// A host other than the default one.
NamespacesSoap otherHost() {
    NamespacesSoap n;
    // Only the Ravex host changes, so a namespace built from this object differs from the default
    // one in its host part alone.
    n.hostRavex = QStringLiteral("sivira.test");
    return n;
}

// Every unit's registration in load order, into registries of the test's own.
struct Registries {
    // The registration call receives these two registries and fills them, so a test sees its own
    // registrations and nothing another test left in the process-wide ones.
    InvokableRegistry interfaces;
    RemotableTypeRegistry types;
    // With no arguments this gives the default host and the Ravex unit alone. A test that needs
    // the neighbouring contracts passes unidadesSoap() instead.
    explicit Registries(const NamespacesSoap& n = {}, const QStringList& units = {QStringLiteral("WSIntegracaoRavex")}) {
        // The order of the units matters: when two types share a namespace and an XML name, a
        // lookup finds the one registered first.
        for (const QString& unit : units)
            RegistraUnidadeSoap(unit, RegistrosSoap{interfaces, types, n});
    }
};

// "kind internal [external]" of a type entry.
QString describe(const TypeEntry& e) {
    // The cast is valid only after the kind has been checked, because static_cast verifies
    // nothing. A null cls then means the entry is not a class.
    const auto* cls = e.type->kind == platform::soap::TypeKind::Class
        ? static_cast<const platform::soap::ClassInfo*>(e.type)
        : nullptr;
    // Whatever is not a class is labelled "array", so the text is meaningful only for entries that
    // are classes or arrays, as the Ravex ones compared here are.
    const QString kind = cls ? (cls->dataClass ? QStringLiteral("element") : QStringLiteral("class")) : QStringLiteral("array");
    QString out = kind + u' ' + e.internalName;
    if (!e.externalName.isEmpty())
        out += QStringLiteral(" [") + e.externalName + u']';
    // The attribute text already has its own brackets and follows the property directly, as in
    // Table[ArrayItemName="Table1"]. The brackets of an external name are added above and follow a
    // space.
    for (const auto& p : e.propertyNames)
        out += u' ' + p.property + p.attributeText;
    return out;
}

// Deliveries with these sequences, each coded by its sequence.
QList<rvx::Entrega*> entregas(std::initializer_list<qint16> sequencias) {
    // The deliveries are plain heap objects that nothing owns yet. The caller has to hand the list
    // to a trip, whose deletion releases them, as the release test shows.
    QList<rvx::Entrega*> out;
    for (qint16 sequencia : sequencias) {
        auto* e = new rvx::Entrega;
        e->setSequencia(sequencia);
        e->setCodigo(QString::number(sequencia));
        out << e;
    }
    return out;
}

// The registry has to be one that knows the object's type, since the names in the document come
// from the registrations; the tests pass that of their Registries.
QByteArray written(const platform::soap::Remotable& object, const RemotableTypeRegistry& types) {
    return platform::net::writeObjectDocument(object, types);
}

}  // namespace

TEST(RavexContract, RegistersThreeBindingsAndItsTypesInTheirOrderUnderTheHost) {
    const NamespacesSoap n = otherHost();
    const QString ns = QStringLiteral("http://sivira.test/sivirafull/Service.asmx");
    // Later checks compare against ns, so a wrong address stops the test here instead of failing
    // at each entry.
    ASSERT_EQ(n.ravex(), ns);
    Registries r(n);

    // The expected rows stand in registration order and are matched by position. Their method
    // counts, 27 + 11 + 11, give the 49 that the dump test expects for this unit.
    const struct {
        const char* name;
        bool document;
        QString action;
        int methods;
    } bindings[] = {
        {"SiviraFullWebServiceSoap", true, ns + QStringLiteral("/%operationName%"), 27},
        {"SiviraFullWebServiceHttpGet", false, QString(), 11},
        {"SiviraFullWebServiceHttpPost", false, QString(), 11},
    };
    const auto interfaces = r.interfaces.entries();
    // The size is asserted, not merely expected, because the loop indexes three entries.
    ASSERT_EQ(interfaces.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& e = interfaces[i];
        const auto& b = bindings[i];
        EXPECT_EQ(e.name, QString::fromLatin1(b.name));
        EXPECT_EQ(e.namespaceUri, ns) << b.name;
        EXPECT_EQ(e.wsdlEncoding, u"utf-8") << b.name;
        EXPECT_EQ(e.isDocumentStyle(), b.document) << b.name;
        EXPECT_EQ(e.invokeOptions, b.document ? platform::soap::ioDocument : 0) << b.name;
        // The flag holds for the two HTTP bindings as well, although their action is empty. An
        // empty action therefore does not mean that none was registered.
        EXPECT_TRUE(e.hasDefaultSOAPAction) << b.name;
        EXPECT_EQ(e.soapAction, b.action) << b.name;
        ASSERT_EQ(e.methods.size(), b.methods) << b.name;
        // Known only from the declaration: no method or parameter entry of its own.
        for (const auto& m : e.methods) {
            EXPECT_TRUE(m.externalName.isEmpty() && m.returnName.isEmpty() && m.returnFlags == 0 && m.params.isEmpty())
                << b.name << " " << m.name.toStdString();
        }
        // Every operation takes the credentials first.
        const platform::soap::MethodInfo& first = e.type->methods[0];
        // The two names are joined, so a single comparison covers both of them and their order.
        EXPECT_EQ(QByteArray(first.params[0].name) + QByteArray(first.params[1].name), "LoginSenha") << b.name;
    }

    // 35 classes, 16 arrays and 6 item names; the first seven entries as the service's order gives them.
    const QList<TypeEntry> entries = r.types.entries().mid(r.types.standardTypeCount());
    // 35 + 16 gives 51. The item names are not entries of their own but hang on the entry of their
    // class, so they are counted separately.
    ASSERT_EQ(entries.size(), 51);
    EXPECT_EQ(r.types.propertyNameCount(), 6);
    QStringList head;
    for (int i = 0; i < 7; ++i) {
        // The namespace is checked apart from the text because describe() leaves it out.
        EXPECT_EQ(entries[i].namespaceUri, ns);
        head << describe(entries[i]);
    }
    EXPECT_EQ(head, (QStringList{
                        QStringLiteral("class WSIntegracaoRavex.sgrRetornaReservasClienteResult [sgrRetornaReservasClienteResult]"),
                        QStringLiteral("class ReturnDataset"),
                        QStringLiteral("class WSIntegracaoRavex.ReturnDataset2 [ReturnDataset]"),
                        QStringLiteral("array ArrayOfEntrega"),
                        QStringLiteral("array ArrayOfTable1"),
                        QStringLiteral("class sgrRetornaReservasCliente Table[ArrayItemName=\"Table1\"]"),
                        QStringLiteral("element sgrRetornaReservasClienteResult"),
                    }));

    // Of each like-named pair the first registered is found; three arrays keep no item name.
    const struct {
        // The expected values are addresses of static type descriptions, so the comparison is by
        // identity. Two types that look alike still count as different.
        const char* xmlName;
        const TypeInfo* expected;
    } lookups[] = {
        {"Retorno", &rvx::Retorno::staticClassInfo()},
        {"StatusVeiculo", &rvx::StatusVeiculo::staticClassInfo()},
        {"sgrRetornaReservasClienteResult", &rvx::sgrRetornaReservasClienteResult::staticClassInfo()},
        {"ReturnDataset", &rvx::ReturnDataset::staticClassInfo()},
        {"ArrayOfAnomalia", &rvx::ArrayOfAnomaliaSoap::staticTypeInfo()},
        {"ArrayOfNotaEntregue", &rvx::ArrayOfNotaEntregueSoap::staticTypeInfo()},
        {"ArrayOfRetornoDevolucao", &rvx::ArrayOfRetornoDevolucaoSoap::staticTypeInfo()},
    };
    for (const auto& l : lookups)
        EXPECT_EQ(r.types.typeByXml(ns, QString::fromLatin1(l.xmlName)), l.expected) << l.xmlName;
    // ReturnDataset and ReturnDataset2 share one XML name, and a lookup by that name yields the
    // first for both. The type declared on the property is what tells the two results apart.
    EXPECT_EQ(rvx::sgrAdicionarProgramacaoResult::staticClassInfo().properties[2].type, &rvx::ReturnDataset::staticClassInfo());
    EXPECT_EQ(rvx::sgrEditarProgramacaoResult::staticClassInfo().properties[2].type, &rvx::ReturnDataset2::staticClassInfo());

    // An empty itemName means that no item name is registered for that array property. The last
    // two rows show the registered kind.
    const struct {
        const TypeInfo* record;
        const char* property;
        const char* itemName;
    } items[] = {
        {&rvx::Viagem::staticClassInfo(), "Entregas", ""},
        {&rvx::Entrega::staticClassInfo(), "NotasFiscais", ""},
        {&rvx::NotaFiscal::staticClassInfo(), "Itens", ""},
        {&rvx::programacao::staticClassInfo(), "destinatarios", "DestinatarioProgramacao"},
        {&rvx::ViagemPlanejada::staticClassInfo(), "Entregas", "EntregaPlanejada"},
    };
    for (const auto& i : items)
        EXPECT_EQ(r.types.entryOf(*i.record)->arrayItemName(QString::fromLatin1(i.property)), QString::fromLatin1(i.itemName))
            << i.property;
}

TEST(RavexContract, ItsNamesSharedWithTheFamilyLeaveEachNamespaceItsOwnTypes) {
    // The library's whole sequence: Ravex first, then the family.
    Registries r({}, unidadesSoap());
    // The registries were filled from a default NamespacesSoap while this address comes from
    // namespacesSoap(), so the two must agree for the lookups below to succeed.
    const QString ravex = namespacesSoap().ravex();
    const struct {
        // This column holds only the distinguishing part of the family namespace; soaptest::ns()
        // turns it into the namespace used for the lookup.
        const char* ns;
        const char* xmlName;
        const TypeInfo* family;
        const TypeInfo* own;
    } cases[] = {
        {"Dominio.ObjetosDeValor.Embarcador.Carga", "Viagem", &carga::Viagem::staticClassInfo(),
         &rvx::Viagem::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista", &carga::Motorista::staticClassInfo(),
         &rvx::Motorista::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", "Pessoa",
         &Dominio::ObjetosDeValor::Embarcador::Pessoas::Pessoa::staticClassInfo(), &rvx::Pessoa::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.Pedido", "Produto",
         &Dominio::ObjetosDeValor::Embarcador::Pedido::Produto::staticClassInfo(), &rvx::Produto::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal",
         &Dominio::ObjetosDeValor::Embarcador::NFe::NotaFiscal::staticClassInfo(), &rvx::NotaFiscal::staticClassInfo()},
        {"Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal",
         &Dominio::ObjetosDeValor::Embarcador::NFe::ArrayOfNotaFiscal::staticTypeInfo(),
         &rvx::ArrayOfNotaFiscal::staticTypeInfo()},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.xmlName);
        // The same name is looked up in two namespaces and must give two different types, which
        // proves that the namespace is part of the key and that load order does not matter across
        // namespaces.
        EXPECT_EQ(r.types.typeByXml(soaptest::ns(c.ns), name), c.family) << c.xmlName;
        EXPECT_EQ(r.types.typeByXml(ravex, name), c.own) << c.xmlName;
        // The family's names are those it has without Ravex beside it.
        EXPECT_EQ(r.types.entryOf(*c.family)->internalName, soaptest::modelo().entryOf(*c.family)->internalName)
            << c.xmlName;
        // Ravex is registered first, and its types keep an internal name equal to their XML name,
        // with no prefix or number.
        EXPECT_EQ(r.types.entryOf(*c.own)->internalName, name) << c.xmlName;
    }
}

TEST(RavexContract, ANewTripWritesItsValuesAndNoneOfItsStrings) {
    Registries r;
    rvx::Viagem viagem;
    // The %1 marks where Placa belongs in the element order. Numbers and flags appear with their
    // zero or false, decimals and dates as nil, and strings that were never set do not appear at
    // all.
    const QString values = QStringLiteral(
        "IdCliente=0 IdEmbarcador=0 IdUnidade=0 IdCooperativa=0 IdTransportadora=0 TemperaturaMinima=0 "
        "TemperaturaMaxima=0 %1Peso=nil Valor=nil Cubagem=nil ViagemPrioritaria=0 QtdCaixas=0 PossuiOrdemEspecial=false "
        "InicioCarregamento=nil FimCarregamento=nil InicioPreFrio=nil");
    // An empty argument closes the gap. The second expectation fills it with "Placa= ", whose
    // trailing space separates it from Peso.
    EXPECT_EQ(soaptest::tree(written(viagem, r.types)), QStringLiteral("Viagem(") + values.arg(QString()) + u')');
    EXPECT_FALSE(viagem.Placa_Specified());

    // Calling the setter is what marks the string as specified, whatever its content: even a null
    // QString now produces an empty element.
    viagem.setPlaca(QString());
    EXPECT_TRUE(viagem.Placa_Specified());
    EXPECT_EQ(soaptest::tree(written(viagem, r.types)),
              QStringLiteral("Viagem(") + values.arg(QStringLiteral("Placa= ")) + u')');
}

TEST(RavexContract, ItemsTravelUnderTheirTypesNamesAndComeBackWhateverTheirNames) {
    Registries r;
    auto* programacao = new rvx::programacao;
    QList<rvx::DestinatarioProgramacao*> destinatarios;
    for (const char* cliente : {"A", "B"}) {
        auto* d = new rvx::DestinatarioProgramacao;
        d->setDsCliDestino(QString::fromLatin1(cliente));
        destinatarios << d;
    }
    programacao->setDestinatarios(destinatarios);
    // The item elements carry DestinatarioProgramacao, the name registered for this property, and
    // keep the order of the list.
    EXPECT_EQ(soaptest::tree(written(*programacao, r.types)),
              QStringLiteral("programacao(vlPeso=nil destinatarios(DestinatarioProgramacao(dsCliDestino=A "
                             "vlProdutoDestinatario=nil) DestinatarioProgramacao(dsCliDestino=B vlProdutoDestinatario=nil)))"));
    delete programacao;

    // Both ends of the 16-bit and unsigned-byte sequences.
    rvx::Viagem viagem;
    viagem.setIdentificador(QStringLiteral("V"));
    const QList<rvx::Entrega*> duas = entregas({-32768, 32767});
    auto* nota = new rvx::NotaFiscal;
    QList<rvx::Item*> itens;
    // The explicit quint8 values give the list its element type. The 0 also shows that a zero
    // sequence is written and not dropped as unset.
    for (quint8 sequencia : {quint8(0), quint8(255)}) {
        auto* i = new rvx::Item;
        i->setSequencia(sequencia);
        itens << i;
    }
    nota->setItens(itens);
    // Only the second delivery gets a note, so one document covers a delivery with a nested list
    // and one without.
    duas[1]->setNotasFiscais({nota});
    viagem.setEntregas(duas);

    const QByteArray xml = written(viagem, r.types);
    const QString item = QStringLiteral("Item(Sequencia=%1 ValidoAte=nil FabricadoEm=nil DiasValidade=0)");
    // %1 appears twice because entregas() sets the code from the sequence, so one argument fills
    // both. %2 is the place of the notes and is filled by the next arg() call, with an empty
    // string for the first delivery.
    const QString entrega = QStringLiteral(
        "Entrega(Sequencia=%1 Codigo=%1 Latitude=nil Longitude=nil Peso=nil Cubagem=nil Valor=nil %2QtdCaixas=0 "
        "TempoEntrega=0)");
    // The trailing space belongs to the text, since it separates the notes from QtdCaixas once
    // they are inserted into the delivery.
    const QString notas = QStringLiteral(
        "NotasFiscais(NotaFiscal(Sequencia=0 Serie=0 Peso=nil PesoLiquido=nil Cubagem=nil Valor=nil Itens(%1 %2) "
        "DivisaoEmpresarial=0 QtdCaixas=0 OrdemEspecial=false NumeroPedido=0)) ")
                              .arg(item.arg(0), item.arg(255));
    // Only the deliveries part is searched for, because the trip's own values around it are
    // already fixed by the test of a new trip.
    EXPECT_TRUE(soaptest::tree(xml).contains(QStringLiteral("Entregas(") + entrega.arg(-32768).arg(QString()) + u' ' +
                                             entrega.arg(32767).arg(notas) + u')'))
        << soaptest::tree(xml).toStdString();

    // back owns the whole tree that was read, and the pointers taken from it below are borrowed.
    // The dynamic_cast confirms that the root element led to the Ravex trip.
    const auto back = platform::net::readObjectDocument(xml, r.types);
    const auto* lida = dynamic_cast<const rvx::Viagem*>(back.get());
    ASSERT_TRUE(lida);
    ASSERT_EQ(lida->Entregas().size(), 2);
    EXPECT_EQ(lida->Entregas()[0]->Sequencia(), -32768);
    EXPECT_EQ(lida->Entregas()[1]->Sequencia(), 32767);
    ASSERT_EQ(lida->Entregas()[1]->NotasFiscais().size(), 1);
    const auto lidos = lida->Entregas()[1]->NotasFiscais()[0]->Itens();
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0]->Sequencia(), 0);
    EXPECT_EQ(lidos[1]->Sequencia(), 255);
    // Writing the object that was read must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(written(*lida, r.types), xml);

    // No item name is registered for the deliveries: any element name is an item.
    const QByteArray outros = "<Viagem xmlns=\"" + namespacesSoap().ravex().toUtf8() +
                              "\"><Entregas><x><Codigo>A</Codigo></x><Entrega><Codigo>B</Codigo></Entrega></Entregas></Viagem>";
    const auto deOutros = platform::net::readObjectDocument(outros, r.types);
    const auto* viagemDeOutros = dynamic_cast<const rvx::Viagem*>(deOutros.get());
    ASSERT_TRUE(viagemDeOutros);
    // Both x and Entrega become deliveries, in document order. A reader that matched element names
    // would return one.
    ASSERT_EQ(viagemDeOutros->Entregas().size(), 2);
    EXPECT_EQ(viagemDeOutros->Entregas()[0]->Codigo(), u"A");
    EXPECT_EQ(viagemDeOutros->Entregas()[1]->Codigo(), u"B");
}

TEST(RavexContract, ReleasingARecordLeavesASchemaHeldElsewhereReadable) {
    Registries r;
    // The log has to exist before the records are deleted, and it gathers the releases of both
    // halves of this test.
    soaptest::ReleaseLog log;
    auto* viagem = new rvx::Viagem;
    viagem->setIdentificador(QStringLiteral("V"));
    viagem->setEntregas(entregas({1, 2}));
    delete viagem;
    // The deliveries are released in list order and before the trip that holds them. Code and
    // identifier were set so that each entry can be recognised.
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("Entrega:1"), QStringLiteral("Entrega:2"), QStringLiteral("Viagem:V")}));

    QDomDocument schema;
    ASSERT_TRUE(schema.setContent(
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Table\"/></xs:schema>"), true));
    // The text is taken before the schema is handed over, without indentation, so it can be
    // compared with the state after the release.
    const QString antes = schema.toString(-1);
    auto* resultado = new rvx::sgrAdicionarProgramacaoResult;
    resultado->setReturnDescription(QStringLiteral("ok"));
    auto* dataset = new rvx::ReturnDataset;
    EXPECT_EQ(soaptest::tree(written(*dataset, r.types)), u"ReturnDataset=");  // no document, nothing to write
    // Copies of a QDomDocument share one tree, so the record and this test can hold the same
    // nodes. That is why the release below has to be checked.
    dataset->setSchema(schema);
    resultado->setReturnDataset(dataset);
    // The outer schema is the property's element and the inner one is the root of the document.
    // The tree text leaves out attributes, so name="Table" does not show.
    EXPECT_EQ(soaptest::tree(written(*resultado, r.types)),
              u"sgrAdicionarProgramacaoResult(ReturnID=0 ReturnDescription=ok ReturnDataset(schema(schema(element=))))");

    delete resultado;
    // mid(3) skips the three releases of the trip above. The dataset goes before the result that
    // holds it.
    EXPECT_EQ(log.released().mid(3), (QStringList{QStringLiteral("ReturnDataset:"), QStringLiteral("sgrAdicionarProgramacaoResult:ok")}));
    EXPECT_EQ(schema.toString(-1), antes);
    // Walking to a node and reading its attribute shows that the tree itself is still usable, not
    // just its text.
    EXPECT_EQ(schema.documentElement().firstChildElement().attribute(QStringLiteral("name")), u"Table");
}
