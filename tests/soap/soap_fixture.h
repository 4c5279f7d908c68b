#pragma once
// Shared helpers of the SOAP tests: a registry holding the whole shared model and the load
// contract's own types as the four platform contracts register them, and a recorder of released
// data objects.

#include "soap/cargo/WSCargas.h"
#include "platform/text/printers.h"
#include "soap/common/modelo_comum.h"

#include "platform/soap/soap_xml.h"

#include <QStringList>
#include <functional>
#include <ostream>

namespace soaptest {

// A registry of its own (not the library's), filled once, in the contracts' load order.
inline platform::soap::RemotableTypeRegistry& modelo() {
    static platform::soap::RemotableTypeRegistry registro;
    static const bool preenchido = [] {
        const std::span<const GrupoTipos> cargas[] = {gruposModeloComum(), gruposCargas()};
        RegistraTiposCatalogos(cargas, ContratoCargas, registro, namespacesSoap());
        for (ContratoSoap c : {ContratoNFe, ContratoCTe, ContratoMDFe})
            RegistraTiposComuns(c, registro);
        return true;
    }();
    Q_UNUSED(preenchido);
    return registro;
}

inline QString ns(const char* clr) {
    return namespacesSoap().dataContract(QString::fromUtf8(clr));
}

// The element tree without namespaces: "Name(child child)", "Name=text" for a leaf, "Name=nil".
inline QString tree(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    std::function<QString()> element = [&]() {
        QString out = r.name().toString();
        if (r.attributes().value(platform::net::xmlSchemaInstanceNamespace(), QStringLiteral("nil")) == u"true") {
            r.skipCurrentElement();
            return out + QStringLiteral("=nil");
        }
        QStringList children;
        QString text;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement())
                children << element();
            else if (r.isCharacters())
                text += r.text();
            else if (r.isEndElement())
                break;
        }
        return children.isEmpty() ? out + u'=' + text : out + u'(' + children.join(u' ') + u')';
    };
    r.readNextStartElement();
    return element();
}

// Every element as "name {namespace}", in document order.
inline QStringList namespaces(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            out << r.name().toString() + QStringLiteral(" {") + r.namespaceUri().toString() + u'}';
    }
    return out;
}

// Records "<XML name>:<first specified text property>" for each released object while alive.
class ReleaseLog {
public:
    ReleaseLog() {
        entries().clear();
        platform::soap::setReleaseObserver(&record);
    }
    ~ReleaseLog() { platform::soap::setReleaseObserver(nullptr); }
    const QStringList& released() const { return entries(); }

private:
    static QStringList& entries() {
        static QStringList list;
        return list;
    }
    static void record(const platform::soap::Remotable& o) {
        const platform::soap::ClassInfo& info = o.soapClassInfo();
        QString tag;
        for (int i = 0; i < info.propertyCount && tag.isEmpty(); ++i) {
            if (info.properties[i].kind == platform::soap::PropertyKind::String && o.isSpecified(i))
                tag = std::get<QString>(o.valueAt(i));
        }
        entries().append(QString::fromUtf8(info.xmlName) + u':' + tag);
    }
};

}  // namespace soaptest
