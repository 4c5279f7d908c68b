// The partner contracts: their registrations under the deployment's hosts and their data objects
// on the wire.
#include "soap_fixture.h"

#include "soap/common/registro_contratos.h"
#include "soap/maker-nfe/gerado/tipos.h"
#include "soap/pamcard/gerado/descritores.h"
#include "soap/pamcard/gerado/tipos.h"

#include "platform/soap/soap_client.h"
#include "tests/fixtures/soap/uso_comum/gerado/descritores.h"
#include "tests/fixtures/soap/uso_comum/gerado/tipos.h"
#include "tests/fixtures/soap/uso_comum/uso_comum.h"

#include <gtest/gtest.h>

using platform::soap::InvokableRegistry;
using platform::soap::RemotableTypeRegistry;

namespace {

// Hosts other than the defaults: each partner's host swapped with another's.
NamespacesSoap otherHosts() {
    // Swapping the defaults gives every field a valid host that is wrong for its partner. A unit
    // that ignored the namespaces it is given and used the defaults would then produce a different
    // text and fail.
    NamespacesSoap n;
    std::swap(n.hostSafeTrace, n.hostPamCard);
    std::swap(n.hostServico, n.hostArrays);
    return n;
}

}  // namespace

// Runs each unit's registration on its own and compares the interface, its namespace and action,
// and the types in order. WS_MDE has a fixed urn, so the swapped hosts must leave it untouched.
TEST(PartnerContracts, EachUnitRegistersIntoFreshRegistriesUnderTheGivenHosts) {
    const NamespacesSoap n = otherHosts();
    const struct {
        const char* unit;
        const char* iface;
        QString ns;
        // The marker %operationName% is expected literally: the registry keeps the pattern, not
        // the action of a particular call. An empty text means that the unit registers no action.
        QString action;
        QStringList types;  // "{namespace}xml name" in registration order
    } cases[] = {
        {"WSIntegracaoSafeTrace", "LeitorCarnesWS", n.safeTrace(), {}, {}},
        {"InvoiceCareServices1", "InvoiceCareServicesSoap", n.servico(), n.servico() + QStringLiteral("%operationName%"),
         {u'{' + n.servico() + QStringLiteral("}ObterDadosNFeResult"),
          u'{' + n.servico() + QStringLiteral("}ObterListagemNFeResult")}},
        {"WS_PamCard", "WSTransacional", n.pamCard(), {},
         {u'{' + n.pamCard() + QStringLiteral("}responseTO"), u'{' + n.pamCard() + QStringLiteral("}requestTO"),
          u'{' + n.pamCard() + QStringLiteral("}fieldTO")}},
        {"WS_MDE", "IKVB", QStringLiteral("urn:U_KVB-IKVB"), QStringLiteral("urn:U_KVB-IKVB#%operationName%"),
         {QStringLiteral("{urn:U_KVB}NFeStruct"), QStringLiteral("{urn:U_KVB}NFeStructArray")}},
    };
    for (const auto& c : cases) {
        // Both registries are new for each unit, so the single interface and the types found can
        // come only from that unit.
        InvokableRegistry interfaces;
        RemotableTypeRegistry types;
        RegistraUnidadeSoap(QString::fromLatin1(c.unit), RegistrosSoap{interfaces, types, n});
        // Fatal because front() on an empty list is undefined.
        ASSERT_EQ(interfaces.count(), 1) << c.unit;
        const auto iface = interfaces.entries().front();
        EXPECT_EQ(iface.name, QString::fromLatin1(c.iface));
        EXPECT_EQ(iface.namespaceUri, c.ns) << c.unit;
        EXPECT_EQ(iface.soapAction, c.action) << c.unit;
        QStringList registered;
        const auto entries = types.entries();
        // A new registry already holds the standard types at the front of its entries. Starting at
        // their number leaves what the unit added, which for WS_MDE is two types.
        for (qsizetype i = types.standardTypeCount(); i < entries.size(); ++i)
            registered << u'{' + entries[i].namespaceUri + u'}' + entries[i].xmlName();
        EXPECT_EQ(registered, c.types) << c.unit;
    }
}

TEST(PartnerContracts, TheDeploymentsSettingsGiveTheHosts) {
    const NamespacesSoap defaults;
    // Each variable gets the default host of another partner, so a setting read into the wrong
    // field shows up as a wrong namespace.
    qputenv("TARVO_SOAP_HOST_PAMCARD", defaults.hostSafeTrace.toUtf8());
    qputenv("TARVO_SOAP_HOST_SERVICE", defaults.hostArrays.toUtf8());
    qputenv("TARVO_SOAP_HOST_RAVEX", defaults.hostPamCard.toUtf8());
    // Must run while the variables are set. The result keeps its own values, so they can be
    // cleared before the checks and do not reach later tests.
    const NamespacesSoap n = namespacesDasConfiguracoes();
    qunsetenv("TARVO_SOAP_HOST_PAMCARD");
    qunsetenv("TARVO_SOAP_HOST_SERVICE");
    qunsetenv("TARVO_SOAP_HOST_RAVEX");
    EXPECT_EQ(n.pamCard(), QStringLiteral("http://") + defaults.hostSafeTrace);
    // Only the host is replaced; the scheme, the slashes and, for Ravex, the service path stay
    // fixed.
    EXPECT_EQ(n.servico(), QStringLiteral("http://%1/").arg(defaults.hostArrays));
    EXPECT_EQ(n.ravex(), QStringLiteral("http://%1/sivirafull/Service.asmx").arg(defaults.hostPamCard));
    // Hosts with no variable set here keep their defaults.
    EXPECT_EQ(n.safeTrace(), defaults.safeTrace());
    EXPECT_EQ(n.dataContract(QStringLiteral("X")), defaults.dataContract(QStringLiteral("X")));
}

// Even untouched members are written: texts as empty elements and numbers as 0. The shared model
// behaves differently, as the Remessa test below shows by writing only the member that was set.
TEST(PartnerContracts, AnNFeStructNeverSetWritesAllItsElements) {
    InvokableRegistry interfaces;
    RemotableTypeRegistry types;
    // No namespaces are passed, so the third member takes its default.
    RegistraUnidadeSoap(QStringLiteral("WS_MDE"), RegistrosSoap{interfaces, types});
    const WS_MDE::NFeStruct nfe;
    const QByteArray xml = platform::net::writeObjectDocument(nfe, types);
    EXPECT_EQ(soaptest::tree(xml),
              QStringLiteral("NFeStruct(chave= situacao= serie= dtautorizacao= dtemissao= dtcancelamento= "
                             "docdestinatario= nomedestinatario= cnpj= nnf=0 codnf=0 xmldestinatario= eventos=0 "
                             "email=)"));
}

TEST(PartnerContracts, ARequestWritesItsFieldsUnqualifiedWithoutAnEnclosingElement) {
    InvokableRegistry interfaces;
    RemotableTypeRegistry types;
    const NamespacesSoap n;
    RegistraUnidadeSoap(QStringLiteral("WS_PamCard"), RegistrosSoap{interfaces, types, n});
    // Created before the objects so that it can note each release in order.
    soaptest::ReleaseLog log;
    // Allocated on the heap so that the test decides when it is destroyed and can then read the
    // log.
    auto* request = new WS_PamCard::requestTO;
    request->setContext(QStringLiteral("c"));
    QList<WS_PamCard::fieldTO*> fields;
    for (int i = 1; i <= 3; ++i) {
        auto* f = new WS_PamCard::fieldTO;
        f->setKey(QStringLiteral("k%1").arg(i));
        f->setValue(QStringLiteral("v%1").arg(i));
        fields << f;
    }
    // From here the request owns the three items, and the test must not delete them itself.
    request->setFields(fields);

    const QByteArray xml = platform::net::writeObjectDocument(*request, types);
    EXPECT_EQ(soaptest::tree(xml), QStringLiteral("requestTO(context=c fields(key=k1 value=v1) "
                                                  "fields(key=k2 value=v2) fields(key=k3 value=v3))"));
    QStringList expectedNamespaces = {QStringLiteral("requestTO {") + n.pamCard() + u'}', QStringLiteral("context {}")};
    // Three names for each item, after the two already listed, make 11 entries. Only the root
    // carries the partner's namespace; everything inside it has none.
    for (int i = 0; i < 3; ++i)
        expectedNamespaces << QStringLiteral("fields {}") << QStringLiteral("key {}") << QStringLiteral("value {}");
    EXPECT_EQ(soaptest::namespaces(xml), expectedNamespaces);

    // Deleting the request releases its items first, in list order, and the request is logged
    // last.
    delete request;
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("fieldTO:k1"), QStringLiteral("fieldTO:k2"),
                                           QStringLiteral("fieldTO:k3"), QStringLiteral("requestTO:c")}));
}

// The descriptions must point at the shared model's own objects, so types are compared by address.
// A second copy of Empresa inside the folder would have equal contents but another address and
// fail.
TEST(ContractFolders, AFolderNamesTheSharedModelsTypesWithoutACopyOfThem) {
    using Dominio::ObjetosDeValor::Empresa;
    const platform::soap::ClassInfo& remessa = UsoComum::Remessa::staticClassInfo();
    ASSERT_EQ(remessa.propertyCount, 3);
    EXPECT_EQ(remessa.properties[0].type, &Empresa::staticClassInfo());
    EXPECT_EQ(remessa.properties[1].type, &soapEnumInfo(Dominio::Enumeradores::StatusMDFe{}));
    // The third property is an array, so its item type has to be fetched before it can be
    // compared.
    EXPECT_EQ(platform::soap::itemTypeOf(remessa.properties[2].type),
              &SGT::WebService::RetornoOfboolean::staticClassInfo());
    const platform::soap::MethodInfo& envia = descritores::UsoComum_IRemessa.methods[0];
    EXPECT_EQ(envia.params[1].type, &Dominio::ObjetosDeValor::WebService::Carga::Protocolos::staticClassInfo());
    EXPECT_EQ(envia.resultType, &SGT::WebService::RetornoOfboolean::staticClassInfo());

    // Registered after the shared model, the folder adds only its own types.
    RemotableTypeRegistry types;
    RegistraTiposComuns(ContratoCargas, types);
    // Taken after the shared types are in, so the folder's own contribution is the difference, 2.
    // A shared type registered again under the folder would raise it.
    const int shared = types.count();
    RegistraTiposCatalogo(gruposUsoComum(), 1, types, namespacesSoap());
    EXPECT_EQ(types.count(), shared + 2);
    soaptest::ReleaseLog log;
    {
        // Lives in an inner block so that it is destroyed before the log is read. The record takes
        // over empresa, whose release is logged ahead of its owner's.
        UsoComum::Remessa r;
        auto* empresa = new Empresa;
        empresa->setCNPJ(QStringLiteral("1"));
        r.setEmpresa(empresa);
        const QByteArray xml = platform::net::writeObjectDocument(r, types);
        EXPECT_EQ(soaptest::tree(xml), QStringLiteral("Remessa(Empresa(CNPJ=1))"));
    }
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("Empresa:1"), QStringLiteral("Remessa:")}));
}

namespace {

// Stands in for the network: each post is recorded and gets status 200 with the same prepared
// body, so a test can examine both what was sent and how the answer is read.
class OneAnswerTransport : public platform::net::SoapTransport {
public:
    QByteArray answer;
    QList<platform::net::SoapHttpRequest> sent;
    platform::net::SoapHttpReply post(const platform::net::SoapHttpRequest& request) override {
        // Stores a copy, so the request can still be examined after the call has returned.
        sent.append(request);
        return {200, answer};
    }
};

}  // namespace

// Follows one call from end to end: the client builds the envelope from the registered interface,
// the transport answers at once, and the items read from the answer belong to the result.
TEST(PartnerContracts, AClientCallsExecuteAsRegisteredAndOwnsTheItemsItReturns) {
    InvokableRegistry interfaces;
    RemotableTypeRegistry types;
    const NamespacesSoap n;
    RegistraUnidadeSoap(QStringLiteral("WS_PamCard"), RegistrosSoap{interfaces, types, n});
    OneAnswerTransport transport;
    // The items stand directly inside the return element, with no element around the list, in the
    // same form in which a request writes its own fields.
    transport.answer = QStringLiteral(
        "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
        "<ns2:executeResponse xmlns:ns2=\"%1\"><return><fields><key>r1</key><value>a</value></fields>"
        "<fields><key>r2</key><value>b</value></fields></return></ns2:executeResponse></S:Body></S:Envelope>")
                           .arg(n.pamCard())
                           .toUtf8();
    platform::net::SoapClient client(descritores::WS_PamCard_WSTransacional, QUrl(n.pamCard()), transport,
                                     interfaces, types);
    // Stays with the test and outlives the reading of the log, so its own release is not among the
    // entries expected at the end.
    WS_PamCard::requestTO request;
    request.setContext(QStringLiteral("c"));

    soaptest::ReleaseLog log;
    {
        const platform::net::SoapCallResult result = client.call(QStringLiteral("execute"), {&request});
        ASSERT_EQ(transport.sent.size(), 1);
        EXPECT_EQ(transport.sent[0].soapAction, QString());
        // Skips the first two elements, the SOAP envelope and its body. The operation is
        // qualified, while the argument and its content are not.
        EXPECT_EQ(soaptest::namespaces(transport.sent[0].body).mid(2),
                  (QStringList{QStringLiteral("execute {") + n.pamCard() + u'}', QStringLiteral("arg0 {}"),
                               QStringLiteral("context {}")}));
        // Fatal, because the next line reads the second item.
        ASSERT_EQ(result.result.objects.size(), 2u);
        EXPECT_EQ(static_cast<const WS_PamCard::fieldTO&>(*result.result.objects[1]).value(), u"b");
    }
    // The result went out of scope with the block, so both items must have been released by now,
    // once each and in the order in which they were read.
    EXPECT_EQ(log.released(), (QStringList{QStringLiteral("fieldTO:r1"), QStringLiteral("fieldTO:r2")}));
}
