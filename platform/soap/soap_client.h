#pragma once
// SOAP 1.1 calls of a registered invokable interface. The client takes the interface's namespace,
// style, encoding and SOAPAction and the operations' method and parameter entries from the
// invokable registry, writes the request envelope with the data objects' XML, hands it to a
// transport and reads the answer or the fault. The transport is the only part that talks HTTP.

#include "platform/soap/soap_xml.h"
#include "platform/soap/invokable_registry.h"

#include "platform/core/error.h"
#include "platform/net/http_client.h"

#include <QUrl>
#include <functional>

namespace platform::net {

// "http://schemas.xmlsoap.org/soap/envelope/"
QString soapEnvelopeNamespace();

// A SOAP fault the service answered with; message() is the fault string.
class SoapFault : public Error {
public:
    SoapFault(QString faultCode, QString faultString, QString faultActor, QString detail);
    ~SoapFault() override;
    const QString& faultCode() const noexcept { return faultCode_; }
    const QString& faultString() const noexcept { return message(); }
    const QString& faultActor() const noexcept { return faultActor_; }
    // The inner XML of the fault's detail element.
    const QString& detail() const noexcept { return detail_; }

private:
    QString faultCode_;
    QString faultActor_;
    QString detail_;
};

// A whole envelope whose body `writeBody` fills; `encoding` is "utf-8" (the default when empty)
// or "ISO-8859-1" (characters beyond it as character references).
QByteArray buildSoapEnvelope(const std::function<void(QXmlStreamWriter&)>& writeBody,
                             const QString& encoding = {});
// Leaves the reader on the first element inside the envelope's body. Throws SoapFault when that
// element is a fault, platform::Error when the text is not a SOAP envelope.
void enterSoapBody(QXmlStreamReader& xml);

struct SoapHttpRequest {
    QUrl url;
    QString soapAction;
    QByteArray contentType;
    QByteArray body;
};

struct SoapHttpReply {
    int status = 200;
    QByteArray body;
};

class SoapTransport {
public:
    virtual ~SoapTransport();
    // Posts the request; returns the answer whatever its HTTP status. Throws platform::Error when
    // no answer arrives.
    virtual SoapHttpReply post(const SoapHttpRequest& request) = 0;
};

// SOAP over the HTTP client: a POST of the envelope with the request's content type and the
// SOAPAction header as a quoted string. Answers of every status go back to the SoapClient, which
// reads a fault from a 500 answer; a failed exchange raises the client's HttpError.
class HttpSoapTransport : public SoapTransport {
public:
    // `secretBody`: the envelopes carry a login or an access value.
    HttpSoapTransport(HttpClient& client, HttpTimeouts timeouts, bool secretBody);
    SoapHttpReply post(const SoapHttpRequest& request) override;

private:
    HttpClient& client_;
    HttpTimeouts timeouts_;
    bool secretBody_;
};

// One argument of a call; it points into the caller's data (ownership stays with the caller).
struct SoapArgument {
    SoapArgument(soap::ScalarValue v) : value(std::move(v)) {}
    SoapArgument(const QString& v) : value(v) {}
    SoapArgument(const char* v) : value(QString::fromUtf8(v)) {}
    SoapArgument(soap::Remotable* o) : object(o) {}
    SoapArgument(QList<soap::Remotable*> list) : objects(std::move(list)) {}

    soap::ScalarValue value;
    soap::Remotable* object = nullptr;
    QList<soap::Remotable*> objects;
};

struct SoapCallResult {
    SoapValue result;
    // Out and var parameters, by declared name.
    std::vector<std::pair<QString, SoapValue>> outParams;
};

class SoapClient {
public:
    SoapClient(const soap::InterfaceInfo& iface, QUrl url, SoapTransport& transport,
               const soap::InvokableRegistry& interfaces = soap::InvRegistry(),
               const soap::RemotableTypeRegistry& types = soap::RemClassRegistry());

    // `args` follow the declaration's const and var parameters, in order. The caller owns the
    // objects of the result. Throws SoapFault for a fault, platform::Error for anything else.
    SoapCallResult call(const QString& operation, const QList<SoapArgument>& args);
    // RPC style with SOAP section 5 encoding: the operation element names the encoding style and
    // each parameter carries its xsi:type (arrays their SOAP-ENC:arrayType). Off by default.
    void setSoapEncoding(bool encoded) { encoded_ = encoded; }
    // The request envelope and SOAPAction that call() would send.
    SoapHttpRequest request(const QString& operation, const QList<SoapArgument>& args) const;

private:
    const soap::MethodInfo& method(const QString& operation) const;

    const soap::InterfaceInfo& iface_;
    QUrl url_;
    SoapTransport& transport_;
    soap::InterfaceEntry entry_;
    const soap::RemotableTypeRegistry& types_;
    bool encoded_ = false;
};

}  // namespace platform::net
