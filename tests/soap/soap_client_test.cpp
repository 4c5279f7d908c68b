// SOAP 1.1 calls over a scripted transport: the request a registered interface sends, and how the
// answer, a fault or a failed exchange come back.

#include "platform/soap/soap_client.h"
#include "platform/soap/attribute_text.h"
#include "soap_fixture.h"

#include <gtest/gtest.h>

using namespace platform::net;
using namespace platform::soap;
namespace Carga = Dominio::ObjetosDeValor::WebService::Carga;

namespace {

class ScriptedTransport : public SoapTransport {
public:
    SoapHttpReply reply;
    QList<SoapHttpRequest> sent;
    SoapHttpReply post(const SoapHttpRequest& request) override {
        sent.append(request);
        return reply;
    }
};

const ParamInfo kConfirmarParams[] = {
    {"protocolo", PropertyKind::Record, &Carga::Protocolos::staticClassInfo(), ParamPassing::Const},
};
const ParamInfo kContarParams[] = {
    {"codigos", PropertyKind::IntArray, &Serialization::Arrays::ArrayOfint::staticTypeInfo(), ParamPassing::Const},
    {"observacao", PropertyKind::String, &builtin::String, ParamPassing::Const},
    {"total", PropertyKind::Int, &builtin::Int, ParamPassing::Out},
};
const MethodInfo kMethods[] = {
    {"ConfirmarRecebimento", kConfirmarParams, 1, true, PropertyKind::Record,
     &SGT::WebService::RetornoOfboolean::staticClassInfo()},
    {"Contar", kContarParams, 3, true, PropertyKind::String, &builtin::String},
};
const InterfaceInfo kIface{"ITeste", "WSTeste", "{6A0C1F4E-0000-4000-8000-000000000001}", kMethods, 2};
const InterfaceInfo kLatinIface{"ILatin", "WSLatin", "{6A0C1F4E-0000-4000-8000-000000000002}", kMethods, 2};

const QString kService = QStringLiteral("http://tempuri.org/");

// Registered as the data-contract contracts register their interfaces.
InvokableRegistry& interfaces() {
    static InvokableRegistry r;
    static const bool done = [] {
        r.RegisterInterface(kIface, kService, QStringLiteral("utf-8"));
        r.RegisterDefaultSOAPAction(kIface, kService + QStringLiteral("ITeste/%operationName%"));
        r.RegisterInvokeOptions(kIface, ioDocument);
        for (const char* m : {"ConfirmarRecebimento", "Contar"}) {
            const QString name = QString::fromUtf8(m);
            r.RegisterMethodInfo(kIface, name, {}, attributeText({{QStringLiteral("ReturnName"), name + "Result"}}), 5);
        }
        r.RegisterParamInfo(kIface, QStringLiteral("ConfirmarRecebimento"), QStringLiteral("protocolo"), {},
                            namespaceAttribute(soaptest::ns("Dominio.ObjetosDeValor.WebService.Carga")), 4);
        r.RegisterParamInfo(kIface, QStringLiteral("Contar"), QStringLiteral("codigos"), {},
                            attributeText({{QStringLiteral("Namespace"), namespacesSoap().serializacaoArrays()},
                                           {QStringLiteral("ArrayItemName"), QStringLiteral("int")}}),
                            4);
        r.RegisterParamInfo(kIface, QStringLiteral("Contar"), QStringLiteral("observacao"), {}, {}, 4);

        r.RegisterInterface(kLatinIface, QStringLiteral("urn:Latin"), QStringLiteral("ISO-8859-1"));
        r.RegisterDefaultSOAPAction(kLatinIface, QStringLiteral("urn:Latin#%operationName%"));
        return true;
    }();
    Q_UNUSED(done);
    return r;
}

QByteArray answer(const QString& body) {
    return (QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>") + body
            + QStringLiteral("</s:Body></s:Envelope>"))
        .toUtf8();
}

}  // namespace

TEST(SoapClient, SendsADocumentStyleRequest) {
    ScriptedTransport transport;
    SoapClient client(kIface, QUrl(QStringLiteral("https://sgt.example/NFe.svc")), transport, interfaces(),
                      soaptest::modelo());
    const SoapHttpRequest r = client.request(QStringLiteral("Contar"),
                                             {ScalarValue(QList<qint32>{1, 2}), QStringLiteral("ação")});
    EXPECT_EQ(r.url, QUrl(QStringLiteral("https://sgt.example/NFe.svc")));
    EXPECT_EQ(r.soapAction, u"http://tempuri.org/ITeste/Contar");
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(r.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<soap:Body><n1:Contar xmlns:n1=\"http://tempuri.org/\"><n1:codigos>"
              "<n2:int xmlns:n2=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">1</n2:int>"
              "<n3:int xmlns:n3=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">2</n3:int>"
              "</n1:codigos><n1:observacao>a\xc3\xa7\xc3\xa3o</n1:observacao></n1:Contar></soap:Body></soap:Envelope>");

    EXPECT_THROW(client.request(QStringLiteral("Contar"), {QStringLiteral("x")}), platform::Error);
    EXPECT_THROW(client.request(QStringLiteral("Contar"), {QStringLiteral("x"), QStringLiteral("y")}), platform::Error);
    EXPECT_THROW(client.request(QStringLiteral("Inexistente"), {}), platform::Error);
    EXPECT_THROW(client.request(QStringLiteral("ConfirmarRecebimento"), {QStringLiteral("x")}), platform::Error);
}

TEST(SoapClient, CallsAnOperationAndReadsItsEnvelope) {
    ScriptedTransport transport;
    transport.reply.body = answer(QStringLiteral(
        "<ConfirmarRecebimentoResponse xmlns=\"http://tempuri.org/\">"
        "<ConfirmarRecebimentoResult xmlns:a=\"%1\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<a:CodigoMensagem>200</a:CodigoMensagem><a:DataRetorno>01/02/2024 10:00:00</a:DataRetorno>"
        "<a:Mensagem i:nil=\"true\"/><a:Objeto>true</a:Objeto><a:Status>true</a:Status>"
        "</ConfirmarRecebimentoResult></ConfirmarRecebimentoResponse>")
                                      .arg(namespacesSoap().sgtWebService()));
    SoapClient client(kIface, QUrl(QStringLiteral("http://sgt.example/")), transport, interfaces(), soaptest::modelo());

    Carga::Protocolos protocolo;
    protocolo.setProtocoloIntegracaoCarga(10);
    const SoapCallResult result = client.call(QStringLiteral("ConfirmarRecebimento"), {&protocolo});

    ASSERT_EQ(transport.sent.size(), 1);
    const QByteArray& body = transport.sent[0].body;
    EXPECT_EQ(soaptest::tree(body),
              u"Envelope(Body(ConfirmarRecebimento(protocolo(protocoloIntegracaoCarga=10))))");
    const QStringList ns = soaptest::namespaces(body);
    EXPECT_EQ(ns.mid(2), (QStringList{
                             QStringLiteral("ConfirmarRecebimento {http://tempuri.org/}"),
                             QStringLiteral("protocolo {http://tempuri.org/}"),
                             "protocoloIntegracaoCarga {" + soaptest::ns("Dominio.ObjetosDeValor.WebService.Carga") + "}",
                         }));

    const auto* r = static_cast<const SGT::WebService::RetornoOfboolean*>(result.result.object.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CodigoMensagem(), 200);
    EXPECT_TRUE(r->Objeto());
    EXPECT_TRUE(r->Status());
    EXPECT_TRUE(r->Mensagem_Specified());
    EXPECT_EQ(r->DataRetorno(), u"01/02/2024 10:00:00");
}

TEST(SoapClient, ReadsOutParametersBesideTheResult) {
    ScriptedTransport transport;
    transport.reply.body = answer(QStringLiteral(
        "<ContarResponse xmlns=\"http://tempuri.org/\"><ContarResult>ok</ContarResult><total>2</total>"
        "<extra>x</extra></ContarResponse>"));
    SoapClient client(kIface, QUrl(QStringLiteral("http://sgt.example/")), transport, interfaces(), soaptest::modelo());
    const SoapCallResult r = client.call(QStringLiteral("Contar"), {ScalarValue(QList<qint32>{}), QStringLiteral("")});
    EXPECT_EQ(std::get<QString>(r.result.value), u"ok");
    ASSERT_EQ(r.outParams.size(), 1u);
    EXPECT_EQ(r.outParams[0].first, u"total");
    EXPECT_EQ(std::get<qint32>(r.outParams[0].second.value), 2);
}

TEST(SoapClient, TurnsAFaultIntoASoapFault) {
    ScriptedTransport transport;
    transport.reply.status = 500;
    transport.reply.body = answer(QStringLiteral(
        "<s:Fault><faultcode>s:Client</faultcode><faultstring>Protocolo inválido</faultstring>"
        "<detail><ErroDetalhe xmlns=\"urn:x\"><Codigo>7</Codigo></ErroDetalhe></detail></s:Fault>"));
    SoapClient client(kIface, QUrl(QStringLiteral("http://sgt.example/")), transport, interfaces(), soaptest::modelo());
    Carga::Protocolos protocolo;
    try {
        client.call(QStringLiteral("ConfirmarRecebimento"), {&protocolo});
        FAIL() << "no fault";
    } catch (const SoapFault& f) {
        EXPECT_EQ(f.faultCode(), u"s:Client");
        EXPECT_EQ(f.message(), u"Protocolo inválido");
        EXPECT_EQ(soaptest::tree(f.detail().toUtf8()), u"ErroDetalhe(Codigo=7)");
        EXPECT_EQ(soaptest::namespaces(f.detail().toUtf8()),
                  (QStringList{QStringLiteral("ErroDetalhe {urn:x}"), QStringLiteral("Codigo {urn:x}")}));
    }
}

TEST(SoapClient, ReportsAnAnswerThatIsNoEnvelope) {
    const struct {
        int status;
        const char* body;
        const char* message;
    } cases[] = {
        {502, "<html>Bad gateway</html>", "O serviço http://sgt.example/ respondeu com o status HTTP 502"},
        {200, "<html>ok</html>", "A resposta não é um envelope SOAP"},
        {200, "", "A resposta não é um envelope SOAP"},
    };
    for (const auto& c : cases) {
        ScriptedTransport transport;
        transport.reply = {c.status, c.body};
        SoapClient client(kIface, QUrl(QStringLiteral("http://usuario:senha@sgt.example/")), transport, interfaces(),
                          soaptest::modelo());
        Carga::Protocolos protocolo;
        try {
            client.call(QStringLiteral("ConfirmarRecebimento"), {&protocolo});
            ADD_FAILURE() << c.body;
        } catch (const SoapFault&) {
            ADD_FAILURE() << "not a fault";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_FALSE(e.message().contains(QStringLiteral("senha")));
        }
    }
}

TEST(SoapClient, WritesAnIso88591RequestInRpcStyle) {
    ScriptedTransport transport;
    SoapClient client(kLatinIface, QUrl(QStringLiteral("http://atm.example/")), transport, interfaces(),
                      soaptest::modelo());
    const SoapHttpRequest r = client.request(QStringLiteral("Contar"),
                                             {ScalarValue(QList<qint32>{}), QStringLiteral("ç €")});
    EXPECT_EQ(r.contentType, "text/xml; charset=ISO-8859-1");
    EXPECT_EQ(r.soapAction, u"urn:Latin#Contar");
    EXPECT_TRUE(r.body.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(r.body.contains("<observacao>\xe7 &#8364;</observacao>")) << r.body.constData();
    EXPECT_TRUE(r.body.contains(":Contar xmlns:n1=\"urn:Latin\"><codigos"));  // parameters unqualified
}

TEST(SoapClient, EncodedRpcRequestsTypeEachParameter) {
    ScriptedTransport transport;
    SoapClient client(kLatinIface, QUrl(QStringLiteral("http://atm.example/")), transport, interfaces(),
                      soaptest::modelo());
    client.setSoapEncoding(true);
    const SoapHttpRequest r = client.request(QStringLiteral("Contar"),
                                             {ScalarValue(QList<qint32>{4, 5}), QStringLiteral("x")});
    EXPECT_TRUE(r.body.contains(
        "<n1:Contar xmlns:n1=\"urn:Latin\" soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<codigos xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" xsi:type=\"soapenc:Array\" "
        "soapenc:arrayType=\"xsd:int[2]\"><item xsi:type=\"xsd:int\">4</item><item xsi:type=\"xsd:int\">5</item>"
        "</codigos><observacao xsi:type=\"xsd:string\">x</observacao></n1:Contar>"))
        << r.body.constData();
}

TEST(SoapClient, NeedsARegisteredInterface) {
    ScriptedTransport transport;
    InvokableRegistry vazio;
    EXPECT_THROW(SoapClient(kIface, QUrl(), transport, vazio, soaptest::modelo()), platform::Error);
}
