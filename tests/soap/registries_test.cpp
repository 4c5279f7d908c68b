/*
 * Drives the SOAP registries directly, with a two-method interface declared here and a few types
 * of the shared contract, to fix the rules that registration code depends on. The type or
 * interface has to be registered before details can be attached to it, and details that come
 * earlier are dropped without effect. The first registration decides names and namespaces, while
 * flags accumulate and a later attribute text replaces the earlier one. Each test builds its own
 * registry, so none depends on another's order. The last test covers the counter that decides
 * whether a unit registers at all.
 */
#include "platform/soap/attribute_text.h"
#include "soap/common/gerado/tipos.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"
#include "platform/soap/unit_init.h"

#include <gtest/gtest.h>

using namespace platform::soap;
namespace Localidade = Dominio::ObjetosDeValor::Embarcador::Localidade;

namespace {

const QString kNs = QStringLiteral("http://x/2004/07/Dominio.ObjetosDeValor.Embarcador.Localidade");

// A small interface as a contract declares it.
const ParamInfo kBuscarParams[] = {
    {"protocolo", PropertyKind::Record, &Localidade::Endereco::staticClassInfo(), ParamPassing::Const},
};
// The third value of a row is the number of parameters and has to match the array beside it, or be
// 0 with a null pointer.
const MethodInfo kMethods[] = {
    {"BuscarCarga", kBuscarParams, 1, true, PropertyKind::String, &builtin::String},
    {"Ping", nullptr, 0, false, PropertyKind::String, nullptr},
};
// The declaration only points to its method table, so both are constants that live as long as the
// program. Registries identify the interface by this object's address.
const InterfaceInfo kIface{"ITeste", "WSTeste", "{00000000-0000-0000-0000-000000000001}", kMethods, 2};

}  // namespace

TEST(RemotableTypeRegistry, KeepsOneEntryPerTypeWhateverTheLaterInternalName) {
    RemotableTypeRegistry r;
    // A new registry already contains the runtime's own types, so the count is measured against
    // this baseline and not against zero.
    const int standard = r.count();
    r.RegisterXSClass(Localidade::Endereco::staticClassInfo(), kNs, QStringLiteral("Endereco2"),
                      QStringLiteral("Endereco"));
    r.RegisterXSClass(Localidade::Endereco::staticClassInfo(), kNs, QStringLiteral("OutroNome"),
                      QStringLiteral("Outro"));
    // Even another namespace does not create a second entry, because the type itself is the key
    // here, not its name.
    r.RegisterXSClass(Localidade::Endereco::staticClassInfo(), QStringLiteral("urn:outro"));
    ASSERT_EQ(r.count(), standard + 1);
    const auto e = r.entryOf(Localidade::Endereco::staticClassInfo());
    EXPECT_EQ(e->internalName, u"Endereco2");
    EXPECT_EQ(e->xmlName(), u"Endereco");
    EXPECT_EQ(e->namespaceUri, kNs);
}

TEST(RemotableTypeRegistry, FindsByExactXmlIdentityAndTheFirstEntryWins) {
    RemotableTypeRegistry r;
    r.RegisterXSClass(Localidade::Pais::staticClassInfo(), kNs, QStringLiteral("Pais2"), QStringLiteral("Pais"));
    // With no external name the internal one serves as the XML name, so this type competes with
    // the one above for Pais in the same namespace.
    r.RegisterXSClass(Localidade::PaisElement::staticClassInfo(), kNs, QStringLiteral("Pais"));
    EXPECT_EQ(r.typeByXml(kNs, QStringLiteral("Pais")), &Localidade::Pais::staticClassInfo());
    EXPECT_EQ(r.typeByXml(kNs, QStringLiteral("pais")), nullptr);
    // Namespaces are compared as plain text: a trailing slash is enough to make another one.
    EXPECT_EQ(r.typeByXml(kNs + u'/', QStringLiteral("Pais")), nullptr);
    EXPECT_EQ(r.typeByXml(kNs, QStringLiteral("Pais2")), nullptr);  // the external name is the XML name
    // The runtime's own types are there before any contract.
    EXPECT_EQ(r.typeByXml(xmlSchemaNamespace(), QStringLiteral("dateTime")), &builtin::DateTime);
    EXPECT_EQ(r.typeByXml(xmlSchemaNamespace(), QStringLiteral("string")), &builtin::String);
}

TEST(RemotableTypeRegistry, PropertyNamesNeedTheTypeAndAreKeptOncePerProperty) {
    RemotableTypeRegistry r;
    const auto& cls = Dominio::ObjetosDeValor::Embarcador::Pessoas::GrupoPessoa::staticClassInfo();
    // The class is not registered yet, so this name is lost. It is not kept for later either:
    // Errado must not appear once the class exists.
    r.RegisterExternalPropName(cls, QStringLiteral("ModelosVeiculares"), arrayItemNameAttribute(QStringLiteral("Errado")));
    r.RegisterXSClass(cls, kNs);
    r.RegisterExternalPropName(cls, QStringLiteral("ModelosVeiculares"), arrayItemNameAttribute(QStringLiteral("ModeloVeicular")));
    // The repeated call adds nothing, which is why a single property name is expected below.
    r.RegisterExternalPropName(cls, QStringLiteral("ModelosVeiculares"), arrayItemNameAttribute(QStringLiteral("ModeloVeicular")));
    const auto e = r.entryOf(cls);
    ASSERT_EQ(e->propertyNames.size(), 1);
    EXPECT_EQ(e->propertyNames[0].attributeText, u"[ArrayItemName=\"ModeloVeicular\"]");
    EXPECT_EQ(e->arrayItemName(QStringLiteral("ModelosVeiculares")), u"ModeloVeicular");
    EXPECT_EQ(e->internalName, QString::fromUtf8(cls.name));  // empty internal name: the class's own
}

TEST(AttributeText, WritesAndReadsBracketedPairs) {
    const QString t = attributeText({{QStringLiteral("Namespace"), QStringLiteral("http://a/")},
                                     {QStringLiteral("ArrayItemName"), QStringLiteral("int")}});
    EXPECT_EQ(t, u"[Namespace=\"http://a/\", ArrayItemName=\"int\"]");
    EXPECT_EQ(attributeValue(t, QStringLiteral("Namespace")), u"http://a/");
    EXPECT_EQ(attributeValue(t, QStringLiteral("ArrayItemName")), u"int");
    // Name is part of both Namespace and ArrayItemName, so finding nothing shows that a key is
    // matched as a whole.
    EXPECT_EQ(attributeValue(t, QStringLiteral("Name")), QString());
    // No pairs give an empty text, not an empty pair of brackets.
    EXPECT_EQ(attributeText({}), QString());
}

TEST(InvokableRegistry, RecordsTheInterfaceOnceAndIgnoresEntriesWithoutIt) {
    InvokableRegistry r;
    r.RegisterMethodInfo(kIface, QStringLiteral("Ping"), {}, QStringLiteral("[ReturnName=\"PingResult\"]"));
    r.RegisterDefaultSOAPAction(kIface, QStringLiteral("x"));
    EXPECT_EQ(r.count(), 0);

    r.RegisterInterface(kIface, {}, QStringLiteral("utf-8"));
    // The second registration is ignored entirely: neither its namespace nor its encoding replaces
    // the first.
    r.RegisterInterface(kIface, QStringLiteral("http://outro/"), QStringLiteral("ISO-8859-1"));
    ASSERT_EQ(r.count(), 1);
    auto e = r.find(kIface);
    // An empty namespace is replaced by one built from the declaration's unit and name: WSTeste
    // and ITeste give urn:WSTeste-ITeste.
    EXPECT_EQ(e->namespaceUri, u"urn:WSTeste-ITeste");
    EXPECT_EQ(e->wsdlEncoding, u"utf-8");
    EXPECT_FALSE(e->hasDefaultSOAPAction);
    EXPECT_FALSE(e->isDocumentStyle());
    EXPECT_EQ(e->guid, u"{00000000-0000-0000-0000-000000000001}");
    ASSERT_EQ(e->methods.size(), 2);  // from the declaration
    // This is Ping, whose return name was sent before the interface existed and has not been
    // applied afterwards.
    EXPECT_TRUE(e->methods[1].returnName.isEmpty());

    r.RegisterDefaultSOAPAction(kIface, QStringLiteral("http://tempuri.org/ITeste/%operationName%"));
    r.RegisterInvokeOptions(kIface, ioDocument);
    // The entry is looked up again so that the checks do not depend on whether the earlier result
    // follows later registrations.
    e = r.find(kIface);
    EXPECT_TRUE(e->hasDefaultSOAPAction);
    EXPECT_TRUE(e->isDocumentStyle());
    // The placeholder in the default action is replaced by the operation name, so one registered
    // text serves the whole interface.
    EXPECT_EQ(e->soapActionFor(QStringLiteral("BuscarCarga")), u"http://tempuri.org/ITeste/BuscarCarga");
    EXPECT_EQ(r.findByName(QStringLiteral("ITeste"))->type, &kIface);
    // Interface names are matched with regard to case, unlike the method and parameter names of
    // the next test.
    EXPECT_FALSE(r.findByName(QStringLiteral("iteste")).has_value());
}

TEST(InvokableRegistry, MatchesMethodsAndParametersWithoutRegardToCase) {
    InvokableRegistry r;
    r.RegisterInterface(kIface, QStringLiteral("http://tempuri.org/"));
    r.RegisterMethodInfo(kIface, QStringLiteral("BuscarCarga"), {}, QStringLiteral("[ReturnName=\"BuscarCargaResult\"]"), 5);
    r.RegisterParamInfo(kIface, QStringLiteral("buscarcarga"), QStringLiteral("protocolo"), {},
                        QStringLiteral("[Namespace=\"http://ns/\"]"), 4);
    r.RegisterParamInfo(kIface, QStringLiteral("BuscarCarga"), QStringLiteral("PROTOCOLO"), {}, {}, 1);
    // The declaration has no such method, so an entry is created for it after the two declared
    // ones, which puts it at index 2.
    r.RegisterParamInfo(kIface, QStringLiteral("NovaOperacao"), QStringLiteral("p"), {}, {}, 0);

    const auto e = r.find(kIface);
    ASSERT_EQ(e->methods.size(), 3);
    const MethodEntry* m = e->method(QStringLiteral("BUSCARCARGA"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, u"BuscarCarga");
    EXPECT_EQ(m->returnFlags, 5);
    ASSERT_EQ(m->params.size(), 1);
    EXPECT_EQ(m->params[0].name, u"protocolo");
    // The two calls with 4 and 1 met in one entry despite the different spelling, and the first
    // spelling stayed.
    EXPECT_EQ(m->params[0].flags, 5);  // flags add up
    EXPECT_TRUE(m->params[0].attributeText.isEmpty());  // the last attribute text stands
    EXPECT_EQ(e->methods[2].name, u"NovaOperacao");
}

TEST(UnitInitCounter, RegistersOnlyFromZero) {
    UnitInitCounter c;
    // Each enter() takes one away and each leave() adds one. From 0 the calls here give -1, -2,
    // -1, -2, -1 and 0, so the final enter() registers again.
    EXPECT_TRUE(c.enter());
    EXPECT_FALSE(c.enter());
    c.leave();
    EXPECT_FALSE(c.enter());  // -1 before: still not zero
    c.leave();
    c.leave();
    EXPECT_EQ(c.value(), 0);
    EXPECT_TRUE(c.enter());
}
