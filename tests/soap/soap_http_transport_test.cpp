// A SOAP call over the HTTP transport against the fake peer: what goes on the wire, a fault in a
// 500 answer, a result, and a dropped connection.

#include "platform/soap/soap_client.h"
#include "support/fake_peer.h"
#include "soap_fixture.h"


#include <gtest/gtest.h>

using namespace platform::net;
using namespace platform::soap;
using testsupport::recordedHeader;

namespace {

const ParamInfo kConsultarParams[] = {
    {"codigo", PropertyKind::String, &builtin::String, ParamPassing::Const},
};
const MethodInfo kConsultar[] = {
    {"Consultar", kConsultarParams, 1, true, PropertyKind::String, &builtin::String},
};
const InterfaceInfo kCadastro{"ICadastro", "WSCadastro", "{6A0C1F4E-0000-4000-8000-000000000013}", kConsultar, 1};

InvokableRegistry& interfaces() {
    static InvokableRegistry r;
    static const bool done = [] {
        r.RegisterInterface(kCadastro, QStringLiteral("urn:cadastro"), QStringLiteral("utf-8"));
        r.RegisterDefaultSOAPAction(kCadastro, QStringLiteral("urn:cadastro#%operationName%"));
        r.RegisterInvokeOptions(kCadastro, ioDocument);
        return true;
    }();
    Q_UNUSED(done);
    return r;
}

}  // namespace

TEST(HttpSoapTransport, PostsTheEnvelopeAndReadsResultsFaultsAndFailures) {
    testsupport::FakePeer peer(QStringLiteral(R"({"routes": [{"method": "POST", "path": "/cadastro",
        "headers": {"SOAPAction": "\"urn:cadastro#Consultar\""}, "answers": [
        {"status": 500, "headers": {"Content-Type": "text/xml; charset=utf-8"}, "body":
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring>Falha no serviço</faultstring></s:Fault></s:Body></s:Envelope>"},
        {"status": 200, "headers": {"Content-Type": "text/xml; charset=utf-8"}, "body":
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ConsultarResponse xmlns=\"urn:cadastro\"><ConsultarResult>ativo</ConsultarResult></ConsultarResponse></s:Body></s:Envelope>"},
        {"close": true}]}]})")
                                   .toUtf8());
    ASSERT_EQ(peer.error(), QString());
    HttpClient http;
    HttpSoapTransport transport(http, {5000, 5000}, false);
    SoapClient client(kCadastro, peer.url(QStringLiteral("/cadastro")), transport, interfaces(), soaptest::modelo());
    const QList<SoapArgument> args{QStringLiteral("11.222.333/0001-81")};

    try {
        client.call(QStringLiteral("Consultar"), args);
        ADD_FAILURE() << "no fault";
    } catch (const SoapFault& f) {
        EXPECT_EQ(f.message(), u"Falha no serviço");
    }
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value(u"method").toString(), u"POST");
    EXPECT_EQ(recordedHeader(records[0], QStringLiteral("Content-Type")), u"text/xml; charset=utf-8");
    EXPECT_EQ(recordedHeader(records[0], QStringLiteral("SOAPAction")), u"\"urn:cadastro#Consultar\"");
    EXPECT_EQ(records[0].value(u"body").toString().toUtf8(), client.request(QStringLiteral("Consultar"), args).body);

    const SoapCallResult result = client.call(QStringLiteral("Consultar"), args);
    EXPECT_EQ(std::get<QString>(result.result.value), u"ativo");

    try {
        client.call(QStringLiteral("Consultar"), args);
        ADD_FAILURE() << "a dropped connection gave an answer";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ConnectionClosed);
    }
}
