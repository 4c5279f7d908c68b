#pragma once
// Document-style XML for registered SOAP data objects. Namespaces and array item names come from
// the remotable-type registry: a record's elements lie in its type's namespace (none when a
// property is unqualified), an array's items in the array type's namespace, named by the item
// name registered for the property (else the item type's XML name). Only specified properties
// are written; a property without a Specified flag always is. A null object, date-time, decimal
// or variant is written as a nil element where the property is nillable and left out elsewhere.
// Enumerations travel by their member names.

#include "platform/soap/remotable.h"
#include "platform/soap/remotable_registry.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <vector>

namespace platform::net {

// "http://www.w3.org/2001/XMLSchema-instance"
QString xmlSchemaInstanceNamespace();
// "http://schemas.xmlsoap.org/soap/encoding/"
QString soapEncodingNamespace();

// How one value travels: as a property, a parameter or a result.
struct SoapValueForm {
    soap::PropertyKind kind = soap::PropertyKind::String;
    const soap::TypeInfo* type = nullptr;  // class, enumeration or array descriptor; builtins may be null
    quint8 flags = 0;
    QString itemName;  // arrays: the item element name; empty means the item type's XML name

    static SoapValueForm of(const soap::PropertyInfo& property);
};

// A value to write; it points into the caller's data.
struct SoapValueRef {
    const soap::ScalarValue* value = nullptr;
    const soap::Remotable* object = nullptr;
    const QList<soap::Remotable*>* objects = nullptr;
};

// A value read; it owns what it holds.
struct SoapValue {
    soap::ScalarValue value;
    std::unique_ptr<soap::Remotable> object;
    std::vector<std::unique_ptr<soap::Remotable>> objects;
    bool nil = false;
};

class SoapXmlWriter {
public:
    explicit SoapXmlWriter(QXmlStreamWriter& xml,
                           const soap::RemotableTypeRegistry& types = soap::RemClassRegistry());

    // The object as the element of its type's XML identity.
    void writeObject(const soap::Remotable& object);
    // The value as an element `name` of namespace `ns` (empty: unqualified); an unbounded array
    // as one such element per item. Throws platform::Error for a type with no registry entry or
    // an enumeration ordinal outside its members.
    void writeValue(const QString& ns, const QString& name, const SoapValueForm& form,
                    const SoapValueRef& value);

    // The registered namespace of a type; throws platform::Error when it has no entry.
    QString namespaceOf(const soap::TypeInfo& type) const;

    // SOAP section 5 encoding (RPC style): each value carries its xsi:type, arrays their
    // SOAP-ENC:arrayType, and array items are unqualified "item" elements.
    void setEncoded(bool encoded) { encoded_ = encoded; }

private:
    void writeTypeOf(const soap::TypeInfo* type);
    QString qualifiedTypeName(const soap::TypeInfo& type);
    void writeRecordContent(const soap::Remotable& object, const QString& ns);
    void writeNil(const QString& ns, const QString& name);
    void writeScalarText(const SoapValueForm& form, const soap::ScalarValue& value);
    void writeItems(const SoapValueForm& form, const SoapValueRef& value, const QString& ns,
                    const QString& itemName);
    QString itemNameOf(const SoapValueForm& form) const;
    QString itemNamespaceOf(const SoapValueForm& form, const QString& fallback) const;

    QXmlStreamWriter& xml_;
    const soap::RemotableTypeRegistry& types_;
    bool encoded_ = false;
};

class SoapXmlReader {
public:
    explicit SoapXmlReader(const soap::RemotableTypeRegistry& types = soap::RemClassRegistry());

    // Reads the element the reader stands on as a record of `cls` (null for a nil element) and
    // leaves the reader on its end. Unknown child elements are skipped. Throws platform::Error
    // for a value that does not parse.
    std::unique_ptr<soap::Remotable> readObject(QXmlStreamReader& xml, const soap::ClassInfo& cls);
    // The same, with the class found by the element's namespace and name in the registry.
    std::unique_ptr<soap::Remotable> readObject(QXmlStreamReader& xml);
    // Reads the element the reader stands on as a value of `form`.
    SoapValue readValue(QXmlStreamReader& xml, const SoapValueForm& form);

private:
    void readInto(QXmlStreamReader& xml, soap::Remotable& object);
    soap::ScalarValue parseScalar(const SoapValueForm& form, const QString& text,
                                  const QString& where) const;
    static const soap::ClassInfo& classOf(const SoapValueForm& form);

    const soap::RemotableTypeRegistry& types_;
};

// The element the reader stands on, with everything inside, as XML text; leaves the reader on its
// end.
QString readElementXml(QXmlStreamReader& xml);

// One object as a whole XML document (UTF-8), and back.
QByteArray writeObjectDocument(const soap::Remotable& object,
                               const soap::RemotableTypeRegistry& types = soap::RemClassRegistry());
std::unique_ptr<soap::Remotable> readObjectDocument(
    const QByteArray& document, const soap::RemotableTypeRegistry& types = soap::RemClassRegistry());

}  // namespace platform::net
