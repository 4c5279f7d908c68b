/*
 * Turns a named operation and its arguments into a SOAP envelope, posts it through the transport
 * and reads the reply back into values. SoapClient::request matches the arguments to the declared
 * input parameters and writes the operation element; call sends that, moves the reply reader into
 * the body and sorts the children of the response element into the result and the out parameters.
 * A fault in the body leaves as a SoapFault. A client keeps references to the interface, transport
 * and type registry, which must outlive it.
 */
#include "platform/soap/soap_client.h"

#include "platform/soap/attribute_text.h"

namespace platform::net {

using soap::MethodInfo;
using soap::ParamPassing;

QString soapEnvelopeNamespace() {
    return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}

SoapFault::SoapFault(QString faultCode, QString faultString, QString faultActor, QString detail)
    : Error(std::move(faultString)),
      faultCode_(std::move(faultCode)),
      faultActor_(std::move(faultActor)),
      detail_(std::move(detail)) {}

SoapFault::~SoapFault() = default;

SoapTransport::~SoapTransport() = default;

HttpSoapTransport::HttpSoapTransport(HttpClient& client, HttpTimeouts timeouts, bool secretBody)
    : client_(client), timeouts_(timeouts), secretBody_(secretBody) {}

SoapHttpReply HttpSoapTransport::post(const SoapHttpRequest& request) {
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.url = request.url;
    http.headers = {{QByteArrayLiteral("Content-Type"), request.contentType},
                    {QByteArrayLiteral("SOAPAction"), '"' + request.soapAction.toUtf8() + '"'}};
    http.body = request.body;
    http.secretBody = secretBody_;
    const HttpResponse answer = client_.send(http, timeouts_);
    return {answer.status, answer.body};
}

namespace {

bool isLatin1(const QString& encoding) {
    return encoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0
        || encoding.compare(QLatin1String("latin1"), Qt::CaseInsensitive) == 0;
}

// Joins a surrogate pair into one code point before choosing the form: é (U+00E9) becomes the
// single byte E9, the euro sign (U+20AC) becomes &#8364;, and the pair D83D DE00 becomes one
// reference, &#128512;, rather than two.
QByteArray encodeLatin1(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (c <= 0xFF)
            out.append(static_cast<char>(c));
        else
            out.append("&#" + QByteArray::number(static_cast<quint32>(c)) + ';');
    }
    return out;
}

// Expects the reader on the Fault element and takes its children in whatever order they come; one
// that is absent leaves its string empty.
[[noreturn]] void throwFault(QXmlStreamReader& xml) {
    QString code, string, actor, detail;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == u"faultcode") {
            code = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == u"faultstring") {
            string = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == u"faultactor") {
            actor = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == u"detail") {
            // Each child element of the detail is kept as XML and the pieces are joined in order;
            // text directly under detail is passed over.
            while (xml.readNextStartElement())
                detail += readElementXml(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    throw SoapFault(code, string, actor, detail);
}

}  // namespace

QByteArray buildSoapEnvelope(const std::function<void(QXmlStreamWriter&)>& writeBody,
                             const QString& encoding) {
    const QString charset = encoding.isEmpty() ? QStringLiteral("utf-8") : encoding;
    // The declaration is written by hand because the writer fills a QString, which has no byte
    // encoding; the bytes are made from the finished text at the end.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(charset);
    {
        QXmlStreamWriter xml(&text);
        xml.writeNamespace(soapEnvelopeNamespace(), QStringLiteral("soap"));
        xml.writeNamespace(soap::xmlSchemaNamespace(), QStringLiteral("xsd"));
        xml.writeNamespace(xmlSchemaInstanceNamespace(), QStringLiteral("xsi"));
        xml.writeStartElement(soapEnvelopeNamespace(), QStringLiteral("Envelope"));
        xml.writeStartElement(soapEnvelopeNamespace(), QStringLiteral("Body"));
        writeBody(xml);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    return isLatin1(charset) ? encodeLatin1(text) : text.toUtf8();
}

void enterSoapBody(QXmlStreamReader& xml) {
    const QString env = soapEnvelopeNamespace();
    if (!xml.readNextStartElement() || xml.namespaceUri() != env || xml.name() != u"Envelope")
        throw Error(QStringLiteral("A resposta não é um envelope SOAP"));
    // Passes over a Header or other element before Body. On success the reader stands on the
    // response element, so the next readNextStartElement steps into its children.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == env && xml.name() == u"Body") {
            if (!xml.readNextStartElement())
                throw Error(QStringLiteral("Resposta SOAP sem conteúdo"));
            if (xml.namespaceUri() == env && xml.name() == u"Fault")
                throwFault(xml);
            return;
        }
        xml.skipCurrentElement();
    }
    throw Error(QStringLiteral("A resposta não é um envelope SOAP"));
}

SoapClient::SoapClient(const soap::InterfaceInfo& iface, QUrl url, SoapTransport& transport,
                       const soap::InvokableRegistry& interfaces,
                       const soap::RemotableTypeRegistry& types)
    : iface_(iface), url_(std::move(url)), transport_(transport), types_(types) {
    const auto entry = interfaces.find(iface);
    if (!entry)
        throw Error(QStringLiteral("Interface SOAP não registrada: %1")
                        .arg(QString::fromUtf8(iface.name)));
    entry_ = *entry;
}

// Matches without regard to case; request and call then use the declared spelling for their
// registry lookups.
const MethodInfo& SoapClient::method(const QString& operation) const {
    for (int i = 0; i < iface_.methodCount; ++i) {
        if (operation.compare(QString::fromUtf8(iface_.methods[i].name), Qt::CaseInsensitive) == 0)
            return iface_.methods[i];
    }
    throw Error(QStringLiteral("Operação %1 não existe em %2").arg(operation, entry_.name));
}

SoapHttpRequest SoapClient::request(const QString& operation,
                                    const QList<SoapArgument>& args) const {
    const MethodInfo& m = method(operation);
    const QString name = QString::fromUtf8(m.name);
    const soap::MethodEntry* me = entry_.method(name);
    const bool document = entry_.isDocumentStyle();
    const bool encoded = encoded_ && !document;

    // Maps argument positions to parameter positions: for const a, out b, var c it holds 0 and 2,
    // so args[1] is written as c.
    QList<int> inParams;
    for (int i = 0; i < m.paramCount; ++i) {
        if (m.params[i].passing != ParamPassing::Out)
            inParams.append(i);
    }
    if (inParams.size() != args.size())
        throw Error(QStringLiteral("A operação %1 espera %2 argumentos").arg(name).arg(inParams.size()));

    // Runs inside buildSoapEnvelope below, before this method returns, so it can capture locals by
    // reference; an exception from it abandons the envelope, and call posts nothing.
    const auto body = [&](QXmlStreamWriter& xml) {
        const QString opName = me && !me->externalName.isEmpty() ? me->externalName : name;
        xml.writeStartElement(entry_.namespaceUri, opName);
        SoapXmlWriter writer(xml, types_);
        if (encoded) {
            xml.writeAttribute(soapEnvelopeNamespace(), QStringLiteral("encodingStyle"), soapEncodingNamespace());
            writer.setEncoded(true);
        }
        for (qsizetype k = 0; k < inParams.size(); ++k) {
            const soap::ParamInfo& p = m.params[inParams[k]];
            const QString paramName = QString::fromUtf8(p.name);
            const soap::ParamEntry* pe = me ? me->param(paramName) : nullptr;
            const SoapArgument& arg = args[k];
            // Nillable stands only for a parameter without an entry; an entry's flags replace it
            // outright.
            SoapValueForm form{p.kind, p.type, soap::flags::Nillable, {}};
            if (pe) {
                form.flags = pe->flags;
                form.itemName = soap::attributeValue(pe->attributeText, QStringLiteral("ArrayItemName"));
            }
            // An object or list argument leaves its value at monostate, the alternative of object
            // kinds, so a plain value given for an object parameter, or the reverse, stops here.
            if (!soap::valueFitsKind(arg.value, p.kind))
                throw Error(QStringLiteral("Argumento %1 de %2 com tipo errado").arg(paramName, name));
            const QString elementName = pe && !pe->externalName.isEmpty() ? pe->externalName : paramName;
            // A parameter entry flagged unqualified names its element without a namespace.
            const bool qualified = document && !(form.flags & soap::flags::Unqualified);
            writer.writeValue(qualified ? entry_.namespaceUri : QString(), elementName, form,
                              SoapValueRef{&arg.value, arg.object, &arg.objects});
        }
        xml.writeEndElement();
    };

    SoapHttpRequest r;
    r.url = url_;
    r.soapAction = entry_.hasDefaultSOAPAction ? entry_.soapActionFor(name) : QString();
    const QString charset = entry_.wsdlEncoding.isEmpty() ? QStringLiteral("utf-8") : entry_.wsdlEncoding;
    r.contentType = "text/xml; charset=" + charset.toLatin1();
    r.body = buildSoapEnvelope(body, charset);
    return r;
}

SoapCallResult SoapClient::call(const QString& operation, const QList<SoapArgument>& args) {
    const SoapHttpRequest r = request(operation, args);
    const SoapHttpReply reply = transport_.post(r);

    const MethodInfo& m = method(operation);
    const QString name = QString::fromUtf8(m.name);
    const soap::MethodEntry* me = entry_.method(name);

    QXmlStreamReader xml(reply.body);
    try {
        enterSoapBody(xml);
    } catch (const SoapFault&) {
        // SoapFault derives from Error, so it has to be caught first; otherwise a fault sent with
        // status 500 would be reported as a bare HTTP status.
        throw;
    } catch (const Error&) {
        // A failed status whose body is no envelope, such as an HTML error page, is reported by
        // its status; the URL loses its user info so that a login in it stays out of the message.
        if (reply.status < 200 || reply.status >= 300)
            throw Error(QStringLiteral("O serviço %1 respondeu com o status HTTP %2")
                            .arg(url_.toString(QUrl::RemoveUserInfo))
                            .arg(reply.status));
        throw;
    }

    // The result element is named by the registered ReturnName, else by style: for an operation
    // GetItem that is GetItemResult in document style and return in RPC style.
    QString resultName = me ? soap::attributeValue(me->returnName, QStringLiteral("ReturnName")) : QString();
    if (resultName.isEmpty())
        resultName = entry_.isDocumentStyle() ? name + QStringLiteral("Result") : QStringLiteral("return");

    SoapCallResult result;
    SoapXmlReader reader(types_);
    // Each pass has to consume its whole element, so that the next one starts at the following
    // sibling. When the method has a result, its name is tried first, and a parameter of the same
    // name does not receive that element.
    while (xml.readNextStartElement()) {
        const QString element = xml.name().toString();
        if (m.hasResult && element == resultName) {
            result.result = reader.readValue(xml, SoapValueForm{m.resultKind, m.resultType, 0, {}});
            continue;
        }
        bool matched = false;
        for (int i = 0; i < m.paramCount && !matched; ++i) {
            const soap::ParamInfo& p = m.params[i];
            // Const parameters are input only, so an element with such a name is skipped; the
            // comparison is case-sensitive.
            if (p.passing == ParamPassing::Const || element != QString::fromUtf8(p.name))
                continue;
            result.outParams.emplace_back(element, reader.readValue(xml, SoapValueForm{p.kind, p.type, 0, {}}));
            matched = true;
        }
        if (!matched)
            xml.skipCurrentElement();
    }
    // readNextStartElement returns false at the end of the response element and on malformed XML
    // alike, so the two are told apart here.
    if (xml.hasError())
        throw Error(QStringLiteral("Resposta SOAP inválida: %1").arg(xml.errorString()));
    return result;
}

}  // namespace platform::net
