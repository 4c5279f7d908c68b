/*
 * Turns SOAP data objects into XML and back by walking their property tables at run time. On the
 * way out, writeObject opens the root element and writeRecordContent hands the specified
 * properties to writeValue, which recurses through records and, by way of writeItems, arrays until
 * writeScalarText prints plain values. On the way in, readObject creates the object, readInto
 * matches child elements to properties, and readValue recurses likewise down to parseScalar. Both
 * sides share the caller's stream, so order matters: attributes and namespace declarations go out
 * before content, and a value's reader stops on the end tag of its element.
 */
#include "platform/soap/soap_xml.h"

#include "platform/core/error.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace platform::net {

using soap::ClassInfo;
using soap::EnumInfo;
using soap::PropertyKind;
using soap::Remotable;
using soap::ScalarValue;
using soap::TypeInfo;
using soap::TypeKind;

QString xmlSchemaInstanceNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

QString soapEncodingNamespace() {
    return QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
}

namespace {

// Maps an array kind to the kind of one item, so IntArray gives Int and EnumArray gives
// Enumeration. A kind that is not listed comes back unchanged.
PropertyKind itemKindOf(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::RecordArray: return PropertyKind::Record;
    case PropertyKind::IntArray: return PropertyKind::Int;
    case PropertyKind::StringArray: return PropertyKind::String;
    case PropertyKind::VariantArray: return PropertyKind::Variant;
    case PropertyKind::EnumArray: return PropertyKind::Enumeration;
    default: return kind;
    }
}

const EnumInfo& enumOf(const TypeInfo* type) {
    // The kind tag is what makes the downcast below valid, so it is tested first; a null
    // descriptor fails in the same way.
    if (!type || type->kind != TypeKind::Enumeration)
        throw Error(QStringLiteral("Enumeração sem descrição de tipo"));
    return *static_cast<const EnumInfo*>(type);
}

QString enumName(const TypeInfo* type, qint32 ordinal) {
    const EnumInfo& e = enumOf(type);
    // Ordinals index the members table directly. With three members, 0 to 2 pass, while -1 and 3
    // throw instead of reading outside the table.
    if (ordinal < 0 || ordinal >= e.memberCount)
        throw Error(QStringLiteral("Valor fora da enumeração %1: %2")
                        .arg(QString::fromUtf8(e.xmlName))
                        .arg(ordinal));
    return QString::fromUtf8(e.members[ordinal]);
}

QString doubleText(double v) {
    // NaN and the infinities need the XML Schema spellings, which parseScalar matches on the way
    // back. Other numbers use the C locale, so the decimal sign is a point whatever the user's
    // locale, and the shortest digits that still read back as the same double: 0.1 gives "0.1".
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Calls `f` with each item of an array of plain values, as a ScalarValue.
template <class F>
void forEachItem(const ScalarValue& array, F f) {
    // The lambda is instantiated for every alternative of the variant, hence the compile-time
    // test. An alternative that is not one of the three lists calls `f` zero times and raises no
    // error.
    std::visit(
        [&](const auto& list) {
            using L = std::decay_t<decltype(list)>;
            if constexpr (std::is_same_v<L, QList<qint32>> || std::is_same_v<L, QStringList>
                          || std::is_same_v<L, QVariantList>) {
                for (const auto& item : list)
                    f(ScalarValue(item));
            }
        },
        array);
}

// Appends a plain item to the array of plain values that holds items of its kind.
void appendItem(ScalarValue& array, const ScalarValue& item) {
    // The list type picks which alternative is taken from `item`, and std::get throws
    // std::bad_variant_access if the item holds another one. An `array` that holds no list is left
    // as it is.
    std::visit(
        [&](auto& list) {
            using L = std::decay_t<decltype(list)>;
            if constexpr (std::is_same_v<L, QList<qint32>>)
                list.append(std::get<qint32>(item));
            else if constexpr (std::is_same_v<L, QStringList>)
                list.append(std::get<QString>(item));
            else if constexpr (std::is_same_v<L, QVariantList>)
                list.append(std::get<QVariant>(item));
        },
        array);
}

soap::TypeEntry registeredEntry(const soap::RemotableTypeRegistry& types, const TypeInfo& type) {
    if (auto e = types.entryOf(type))
        return std::move(*e);
    throw Error(QStringLiteral("Tipo SOAP não registrado: %1").arg(QString::fromUtf8(type.name)));
}

bool isNilElement(const QXmlStreamReader& xml) {
    // The attribute is looked up by namespace, so the prefix used in the document does not matter.
    // A missing attribute yields an empty value and counts as not nil; "true" and "1" are both
    // spellings of a true XML Schema boolean.
    const auto nil = xml.attributes().value(xmlSchemaInstanceNamespace(), QStringLiteral("nil"));
    return nil == u"true" || nil == u"1";
}

// The QVariant's XML Schema type name and lexical text.
QPair<QString, QString> variantText(const QVariant& v) {
    // The names returned here are those readValue recognises in xsi:type, so the listed types
    // survive a round trip. Any other type travels as a string: an unsigned 5 becomes {"string",
    // "5"} and is read back as text.
    switch (v.typeId()) {
    case QMetaType::Bool: return {QStringLiteral("boolean"), v.toBool() ? QStringLiteral("true") : QStringLiteral("false")};
    case QMetaType::Int: return {QStringLiteral("int"), QString::number(v.toInt())};
    case QMetaType::LongLong: return {QStringLiteral("long"), QString::number(v.toLongLong())};
    case QMetaType::Double: return {QStringLiteral("double"), doubleText(v.toDouble())};
    case QMetaType::QDateTime:
        return {QStringLiteral("dateTime"), soap::XSDateTime::fromDateTime(v.toDateTime()).toString()};
    default: return {QStringLiteral("string"), v.toString()};
    }
}

// Copies a DOM subtree to the stream by recursion. Node types other than elements, CDATA sections
// and text, such as comments, are dropped.
void writeDomNode(QXmlStreamWriter& xml, const QDomNode& node) {
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        // Without a namespace the tag name is used, because localName() is empty for DOM elements
        // created without namespace support.
        if (e.namespaceURI().isEmpty())
            xml.writeStartElement(e.tagName());
        else
            xml.writeStartElement(e.namespaceURI(), e.localName());
        // Attributes come before the children, since the stream writer closes the start tag as
        // soon as content follows.
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            if (a.namespaceURI().isEmpty())
                xml.writeAttribute(a.name(), a.value());
            else
                xml.writeAttribute(a.namespaceURI(), a.localName(), a.value());
        }
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
            writeDomNode(xml, c);
        xml.writeEndElement();
    } else if (node.isCDATASection()) {
        xml.writeCDATA(node.toCDATASection().data());
    } else if (node.isText()) {
        xml.writeCharacters(node.toText().data());
    }
}

}  // namespace

SoapValueForm SoapValueForm::of(const soap::PropertyInfo& property) {
    // The item name stays empty here because the property table does not hold it;
    // writeRecordContent fills it in from the registry.
    return SoapValueForm{property.kind, property.type, property.flags, {}};
}

// ---------------------------------------------------------------------------------------------
// Writer

SoapXmlWriter::SoapXmlWriter(QXmlStreamWriter& xml, const soap::RemotableTypeRegistry& types)
    : xml_(xml), types_(types) {}

QString SoapXmlWriter::namespaceOf(const TypeInfo& type) const {
    return registeredEntry(types_, type).namespaceUri;
}

void SoapXmlWriter::writeObject(const Remotable& object) {
    // The entry is fetched before anything is written, so an unregistered class throws without
    // leaving a half-open element in the stream.
    const soap::TypeEntry entry = registeredEntry(types_, object.soapClassInfo());
    xml_.writeStartElement(entry.namespaceUri, entry.xmlName());
    writeRecordContent(object, entry.namespaceUri);
    xml_.writeEndElement();
}

// Writes one child per specified property, in table order, into the element the caller has already
// opened. An empty `ns` makes all the children unqualified, which is how encoded records are
// written.
void SoapXmlWriter::writeRecordContent(const Remotable& object, const QString& ns) {
    const ClassInfo& info = object.soapClassInfo();
    // Where the descriptor names a separate data class, array item names are looked up under that
    // class. The properties still come from `info`, because the object's accessors use its own
    // indexes.
    const ClassInfo& dataClass = info.dataClass ? *info.dataClass : info;
    // This lookup may come back empty without an error; the only loss is the registered item
    // names, and itemNameOf then falls back to the item type.
    const auto entry = types_.entryOf(dataClass);
    for (int i = 0; i < info.propertyCount; ++i) {
        if (!object.isSpecified(i))
            continue;
        const soap::PropertyInfo& p = info.properties[i];
        const QString name = QString::fromUtf8(p.name);
        SoapValueForm form = SoapValueForm::of(p);
        if (entry && soap::isItemArray(p.kind))
            form.itemName = entry->arrayItemName(name);
        // All three views of the property are passed, and writeValue uses the one that fits the
        // kind: `object` for a record, `objects` for a record array, `value` for the rest.
        const SoapValueRef ref{&object.valueAt(i), object.objectAt(i), &object.objectsAt(i)};
        writeValue(p.flags & soap::flags::Unqualified ? QString() : ns, name, form, ref);
    }
}

// "prefix:name" of the type's registered XML identity, its namespace declared on the open element.
QString SoapXmlWriter::qualifiedTypeName(const TypeInfo& type) {
    const soap::TypeEntry entry = registeredEntry(types_, type);
    const bool schema = entry.namespaceUri == soap::xmlSchemaNamespace();
    // The envelope declares "xsd"; encoded values travel only inside one.
    if (schema)
        return QStringLiteral("xsd:") + entry.xmlName();
    // The declaration applies to the start tag still open, so this must run after
    // writeStartElement and before any text or child. Called later, it would land on the next
    // element instead.
    xml_.writeNamespace(entry.namespaceUri, QStringLiteral("typens"));
    return QStringLiteral("typens:") + entry.xmlName();
}

void SoapXmlWriter::writeTypeOf(const TypeInfo* type) {
    // Needs the element's start tag to be still open. Outside encoded mode, or with no descriptor,
    // nothing is written.
    if (encoded_ && type)
        xml_.writeAttribute(xmlSchemaInstanceNamespace(), QStringLiteral("type"), qualifiedTypeName(*type));
}

void SoapXmlWriter::writeNil(const QString& ns, const QString& name) {
    xml_.writeStartElement(ns, name);
    xml_.writeAttribute(xmlSchemaInstanceNamespace(), QStringLiteral("nil"), QStringLiteral("true"));
    xml_.writeEndElement();
}

QString SoapXmlWriter::itemNameOf(const SoapValueForm& form) const {
    // Names are tried from the most to the least specific: the one registered for the property,
    // the item type's registry name, the XML name in its descriptor, and finally "item".
    if (!form.itemName.isEmpty())
        return form.itemName;
    const TypeInfo* item = soap::itemTypeOf(form.type);
    // Arrays of builtin values may come without a descriptor, so the item type is derived from the
    // kind: IntArray leads to the builtin type of Int.
    if (!item)
        item = soap::builtinTypeOf(itemKindOf(form.kind));
    if (item) {
        if (const auto e = types_.entryOf(*item))
            return e->xmlName();
        if (item->kind == TypeKind::Class)
            return QString::fromUtf8(static_cast<const ClassInfo*>(item)->xmlName);
        if (item->kind == TypeKind::Enumeration)
            return QString::fromUtf8(static_cast<const EnumInfo*>(item)->xmlName);
    }
    return QStringLiteral("item");
}

QString SoapXmlWriter::itemNamespaceOf(const SoapValueForm& form, const QString& fallback) const {
    // The array type's own namespace wins over that of its item type. Builtin items are passed
    // over, so an array of integers with no registered array type takes the caller's namespace.
    if (form.type && form.type->kind == TypeKind::Array) {
        if (const auto e = types_.entryOf(*form.type))
            return e->namespaceUri;
    }
    if (const TypeInfo* item = soap::itemTypeOf(form.type); item && item->kind != TypeKind::Builtin) {
        if (const auto e = types_.entryOf(*item))
            return e->namespaceUri;
    }
    return fallback;
}

// Expects an open element and a value whose stored alternative matches `form.kind`; on a mismatch
// std::get throws std::bad_variant_access.
void SoapXmlWriter::writeScalarText(const SoapValueForm& form, const ScalarValue& value) {
    switch (form.kind) {
    case PropertyKind::String:
    case PropertyKind::WideString:
        xml_.writeCharacters(std::get<QString>(value));
        break;
    case PropertyKind::Int: xml_.writeCharacters(QString::number(std::get<qint32>(value))); break;
    case PropertyKind::Long: xml_.writeCharacters(QString::number(std::get<qint64>(value))); break;
    case PropertyKind::Short: xml_.writeCharacters(QString::number(std::get<qint16>(value))); break;
    case PropertyKind::UnsignedByte:
        xml_.writeCharacters(QString::number(std::get<quint8>(value)));
        break;
    case PropertyKind::Boolean:
        xml_.writeCharacters(std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case PropertyKind::Double: xml_.writeCharacters(doubleText(std::get<double>(value))); break;
    case PropertyKind::DateTime:
        xml_.writeCharacters(std::get<soap::XSDateTime>(value).toString());
        break;
    case PropertyKind::Decimal:
        xml_.writeCharacters(std::get<soap::XSDecimal>(value).toString());
        break;
    case PropertyKind::Enumeration:
        xml_.writeCharacters(enumName(form.type, std::get<qint32>(value)));
        break;
    case PropertyKind::ByteArray:
        // Base64 output is pure ASCII, so the Latin-1 conversion loses nothing.
        xml_.writeCharacters(QString::fromLatin1(std::get<QByteArray>(value).toBase64()));
        break;
    case PropertyKind::Variant: {
        const auto [type, text] = variantText(std::get<QVariant>(value));
        // A variant's type is known only at run time, so it carries xsi:type in both modes, and
        // the reader depends on it. The "xsd" prefix is declared on this very element because a
        // plain document has no envelope to declare it. Both lines must precede the text.
        xml_.writeNamespace(soap::xmlSchemaNamespace(), QStringLiteral("xsd"));
        xml_.writeAttribute(xmlSchemaInstanceNamespace(), QStringLiteral("type"),
                            QStringLiteral("xsd:") + type);
        xml_.writeCharacters(text);
        break;
    }
    case PropertyKind::XmlDocument: {
        // Only the root element is copied, without the document's prolog. A document with no root
        // leaves the enclosing element empty.
        const QDomElement root = std::get<QDomDocument>(value).documentElement();
        if (!root.isNull())
            writeDomNode(xml_, root);
        break;
    }
    default:
        break;
    }
}

void SoapXmlWriter::writeItems(const SoapValueForm& form, const SoapValueRef& value,
                               const QString& ns, const QString& itemName) {
    // Items are marked nillable whatever the array's own flags say, so a null entry becomes a nil
    // element instead of vanishing. A list of record, null, record gives three elements, which
    // keeps positions and agrees with the count in arrayType.
    const SoapValueForm itemForm{itemKindOf(form.kind), soap::itemTypeOf(form.type),
                                 soap::flags::Nillable, {}};
    if (form.kind == PropertyKind::RecordArray) {
        for (const Remotable* item : *value.objects)
            writeValue(ns, itemName, itemForm, SoapValueRef{nullptr, item, nullptr});
        return;
    }
    forEachItem(*value.value, [&](const ScalarValue& item) {
        writeValue(ns, itemName, itemForm, SoapValueRef{&item, nullptr, nullptr});
    });
}

void SoapXmlWriter::writeValue(const QString& ns, const QString& name, const SoapValueForm& form,
                               const SoapValueRef& value) {
    const bool nillable = form.flags & soap::flags::Nillable;
    // Records go first because they live in `value.object`; `value.value` may be null for them.
    if (form.kind == PropertyKind::Record) {
        if (!value.object) {
            if (nillable)
                writeNil(ns, name);
            return;
        }
        // The class is taken from the object itself and not from `form.type`. Its namespace is
        // resolved before the start tag, so a missing registry entry throws before this element is
        // opened.
        const ClassInfo& info = value.object->soapClassInfo();
        const ClassInfo& dataClass = info.dataClass ? *info.dataClass : info;
        const QString typeNs = namespaceOf(dataClass);
        xml_.writeStartElement(ns, name);
        writeTypeOf(&dataClass);
        // In encoded mode the children are unqualified; otherwise they lie in the record type's
        // namespace, which may differ from the `ns` of the element around them.
        writeRecordContent(*value.object, encoded_ ? QString() : typeNs);
        xml_.writeEndElement();
        return;
    }
    if (soap::isItemArray(form.kind)) {
        const QString itemName = itemNameOf(form);
        // An unbounded array has no wrapper, so its items take the property's own name and
        // namespace: [1, 2] under the name "a" gives two "a" elements, and an empty list gives no
        // element at all.
        if (form.flags & soap::flags::Unbounded) {
            writeItems(SoapValueForm{form.kind, form.type, 0, {}}, value, ns, name);
            return;
        }
        xml_.writeStartElement(ns, name);
        if (encoded_) {
            // The item count goes into arrayType before the items are written, so a plain list is
            // walked once just to count it. Three items give the suffix "[3]".
            qsizetype count = 0;
            if (form.kind == PropertyKind::RecordArray)
                count = value.objects->size();
            else
                forEachItem(*value.value, [&](const ScalarValue&) { ++count; });
            const TypeInfo* item = soap::itemTypeOf(form.type);
            // If the lookup gives back the form's own type, that descriptor names no separate item
            // type, so the builtin type for the item kind is used. With neither available, the
            // array is declared as xsd:anyType.
            if (!item || item == form.type)
                item = soap::builtinTypeOf(itemKindOf(form.kind));
            xml_.writeNamespace(soapEncodingNamespace(), QStringLiteral("soapenc"));
            xml_.writeAttribute(xmlSchemaInstanceNamespace(), QStringLiteral("type"), QStringLiteral("soapenc:Array"));
            xml_.writeAttribute(soapEncodingNamespace(), QStringLiteral("arrayType"),
                                (item ? qualifiedTypeName(*item) : QStringLiteral("xsd:anyType"))
                                    + QStringLiteral("[%1]").arg(count));
            writeItems(form, value, QString(), QStringLiteral("item"));
        } else {
            writeItems(form, value, itemNamespaceOf(form, ns), itemName);
        }
        xml_.writeEndElement();
        return;
    }

    const ScalarValue& v = *value.value;
    // Only these four kinds have a null state. Each std::get runs only after its kind test has
    // passed, which keeps it from throwing. An empty string is not null and is written as an empty
    // element.
    const bool isNull = (form.kind == PropertyKind::DateTime && std::get<soap::XSDateTime>(v).isNull())
        || (form.kind == PropertyKind::Decimal && std::get<soap::XSDecimal>(v).isNull())
        || (form.kind == PropertyKind::Variant && std::get<QVariant>(v).isNull())
        || (form.kind == PropertyKind::XmlDocument && std::get<QDomDocument>(v).isNull());
    if (isNull) {
        if (nillable)
            writeNil(ns, name);
        return;
    }
    xml_.writeStartElement(ns, name);
    // A variant writes its own xsi:type in writeScalarText, and a second one here would duplicate
    // the attribute. An XML document carries none.
    if (form.kind != PropertyKind::Variant && form.kind != PropertyKind::XmlDocument)
        writeTypeOf(form.kind == PropertyKind::Enumeration ? form.type : soap::builtinTypeOf(form.kind));
    writeScalarText(form, v);
    xml_.writeEndElement();
}

// ---------------------------------------------------------------------------------------------
// Reader

SoapXmlReader::SoapXmlReader(const soap::RemotableTypeRegistry& types) : types_(types) {}

const ClassInfo& SoapXmlReader::classOf(const SoapValueForm& form) {
    // Serves both Record and RecordArray forms, as itemTypeOf is expected to lead to the class in
    // either case; anything other than a class throws before the downcast.
    const TypeInfo* t = soap::itemTypeOf(form.type);
    if (!t || t->kind != TypeKind::Class)
        throw Error(QStringLiteral("Registro sem descrição de tipo"));
    return *static_cast<const ClassInfo*>(t);
}

std::unique_ptr<Remotable> SoapXmlReader::readObject(QXmlStreamReader& xml, const ClassInfo& cls) {
    // Skipping moves the reader to the end tag, where readInto also leaves it, so callers can go
    // on in the same way after a null result.
    if (isNilElement(xml)) {
        xml.skipCurrentElement();
        return nullptr;
    }
    // The unique_ptr owns the object before parsing starts, so a value that throws in readInto
    // does not leak it.
    std::unique_ptr<Remotable> object(cls.create());
    readInto(xml, *object);
    return object;
}

std::unique_ptr<Remotable> SoapXmlReader::readObject(QXmlStreamReader& xml) {
    const QString ns = xml.namespaceUri().toString();
    const QString name = xml.name().toString();
    const TypeInfo* type = types_.typeByXml(ns, name);
    if (!type || type->kind != TypeKind::Class)
        throw Error(QStringLiteral("Tipo SOAP não registrado: {%1}%2").arg(ns, name));
    return readObject(xml, *static_cast<const ClassInfo*>(type));
}

void SoapXmlReader::readInto(QXmlStreamReader& xml, Remotable& object) {
    const ClassInfo& info = object.soapClassInfo();
    // The loop ends at the parent's end tag and also on malformed XML, without throwing. Each
    // branch must consume its child completely, or the next call would step into that child's
    // content.
    while (xml.readNextStartElement()) {
        // Matching is by local name alone: the element's namespace is not checked, and the
        // children may come in any order.
        const int index = object.propertyIndex(xml.name());
        if (index < 0) {
            xml.skipCurrentElement();
            continue;
        }
        const soap::PropertyInfo& p = info.properties[index];
        const SoapValueForm form = SoapValueForm::of(p);

        if ((p.flags & soap::flags::Unbounded) && soap::isItemArray(p.kind)) {
            // One element per item, without an enclosing element.
            const SoapValueForm itemForm{itemKindOf(p.kind), soap::itemTypeOf(p.type),
                                         soap::flags::Nillable, {}};
            // Each element adds one item to what the property already holds, so values 1, 2 and 3
            // build up [1], [1, 2] and [1, 2, 3], even if other elements stand between them.
            SoapValue item = readValue(xml, itemForm);
            if (p.kind == PropertyKind::RecordArray) {
                QList<Remotable*> items = object.objectsAt(index);
                items.append(item.object.get());
                object.setObjectsAt(index, items);
                // The unique_ptr gives up the item only after the object has been handed the new
                // list, so an exception before that point still frees it. The record and record
                // array cases below follow the same order.
                item.object.release();
            } else {
                ScalarValue all = object.valueAt(index);
                appendItem(all, item.value);
                object.setValueAt(index, std::move(all));
            }
            continue;
        }

        SoapValue v = readValue(xml, form);
        switch (p.kind) {
        case PropertyKind::Record:
            // A nil element arrives here as a null pointer and is stored as such.
            object.setObjectAt(index, v.object.get());
            v.object.release();
            break;
        case PropertyKind::RecordArray: {
            QList<Remotable*> items;
            for (const auto& item : v.objects)
                items.append(item.get());
            object.setObjectsAt(index, items);
            for (auto& item : v.objects)
                item.release();
            break;
        }
        case PropertyKind::String:
        case PropertyKind::WideString:
            // Strings are stored even when nil, with the default value that readValue has filled
            // in, unlike the kinds handled below.
            object.setValueAt(index, std::move(v.value));
            break;
        default:
            // A nil value leaves the property unspecified.
            if (!v.nil)
                object.setValueAt(index, std::move(v.value));
            break;
        }
    }
}

ScalarValue SoapXmlReader::parseScalar(const SoapValueForm& form, const QString& text,
                                       const QString& where) const {
    const auto invalid = [&] {
        return Error(QStringLiteral("Valor inválido em %1: \"%2\"").arg(where, text));
    };
    bool ok = true;
    // White space is part of a string's value but only padding around other kinds: " 42 " parses
    // as the integer 42, while a string keeps both blanks.
    const QString t = form.kind == PropertyKind::String || form.kind == PropertyKind::WideString
        ? text
        : text.trimmed();
    switch (form.kind) {
    case PropertyKind::String:
    case PropertyKind::WideString:
        return t;
    case PropertyKind::Int: {
        const qint32 v = t.toInt(&ok);
        if (!ok) throw invalid();
        return v;
    }
    case PropertyKind::Long: {
        const qint64 v = t.toLongLong(&ok);
        if (!ok) throw invalid();
        return v;
    }
    case PropertyKind::Short: {
        const qint16 v = t.toShort(&ok);
        if (!ok) throw invalid();
        return v;
    }
    case PropertyKind::UnsignedByte: {
        // Parsed in a wider type and then limited to a byte: 255 passes, 256 fails the range test,
        // and 70000 already fails in toUShort.
        const ushort v = t.toUShort(&ok);
        if (!ok || v > 255) throw invalid();
        return static_cast<quint8>(v);
    }
    case PropertyKind::Boolean:
        if (t == u"true" || t == u"1") return true;
        if (t == u"false" || t == u"0") return false;
        throw invalid();
    case PropertyKind::Double: {
        if (t == u"INF") return std::numeric_limits<double>::infinity();
        if (t == u"-INF") return -std::numeric_limits<double>::infinity();
        if (t == u"NaN") return std::numeric_limits<double>::quiet_NaN();
        const double v = QLocale::c().toDouble(t, &ok);
        if (!ok) throw invalid();
        return v;
    }
    case PropertyKind::DateTime: {
        const auto v = soap::XSDateTime::fromString(t);
        if (!v) throw invalid();
        return *v;
    }
    case PropertyKind::Decimal: {
        const auto v = soap::XSDecimal::fromString(t);
        if (!v) throw invalid();
        return *v;
    }
    case PropertyKind::Enumeration: {
        const EnumInfo& e = enumOf(form.type);
        const QByteArray utf8 = t.toUtf8();
        // The inverse of enumName: the text must equal a member name exactly, including case, and
        // its position is the result. For members A, B and C, "C" gives 2.
        for (int i = 0; i < e.memberCount; ++i) {
            if (utf8 == e.members[i])
                return qint32(i);
        }
        throw invalid();
    }
    case PropertyKind::ByteArray: {
        auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) throw invalid();
        return *decoded;
    }
    default:
        // Kinds without a plain text form end here; readValue handles records, arrays, variants
        // and XML documents itself.
        throw invalid();
    }
}

SoapValue SoapXmlReader::readValue(QXmlStreamReader& xml, const SoapValueForm& form) {
    SoapValue out;
    // The default also selects the right alternative of the variant: appendItem needs an empty
    // list of the proper type to add to, and a nil element returns this value as it stands.
    out.value = soap::defaultValueOf(form.kind);
    // The name is copied because it is needed for error messages after the reader has moved on.
    const QString where = xml.name().toString();
    if (isNilElement(xml)) {
        out.nil = true;
        xml.skipCurrentElement();
        return out;
    }
    switch (form.kind) {
    case PropertyKind::Record:
        out.object = readObject(xml, classOf(form));
        return out;
    case PropertyKind::RecordArray: {
        const ClassInfo& item = classOf(form);
        while (xml.readNextStartElement())
            out.objects.push_back(readObject(xml, item));
        return out;
    }
    case PropertyKind::IntArray:
    case PropertyKind::EnumArray:
    case PropertyKind::StringArray:
    case PropertyKind::VariantArray: {
        const SoapValueForm itemForm{itemKindOf(form.kind), soap::itemTypeOf(form.type), 0, {}};
        while (xml.readNextStartElement())
            appendItem(out.value, readValue(xml, itemForm).value);
        return out;
    }
    case PropertyKind::Variant: {
        // The attributes must be read before the text, since readElementText moves the reader to
        // the end tag. Only the part after the last colon counts: "xsd:int" and "int" both give
        // "int".
        const QString type = xml.attributes()
                                 .value(xmlSchemaInstanceNamespace(), QStringLiteral("type"))
                                 .toString()
                                 .section(u':', -1);
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        const auto typed = [&](PropertyKind k) {
            // No descriptor is needed, because the kinds requested below are all builtin. Text
            // that does not fit its declared type throws, naming the element.
            return parseScalar(SoapValueForm{k, nullptr, 0, {}}, text, where);
        };
        if (type == u"int")
            out.value = QVariant(std::get<qint32>(typed(PropertyKind::Int)));
        else if (type == u"long")
            out.value = QVariant(std::get<qint64>(typed(PropertyKind::Long)));
        else if (type == u"boolean")
            out.value = QVariant(std::get<bool>(typed(PropertyKind::Boolean)));
        else if (type == u"double")
            out.value = QVariant(std::get<double>(typed(PropertyKind::Double)));
        else if (type == u"dateTime")
            out.value = QVariant(std::get<soap::XSDateTime>(typed(PropertyKind::DateTime)).toDateTime());
        else
            out.value = QVariant(text);
        return out;
    }
    case PropertyKind::XmlDocument: {
        QDomDocument doc;
        while (xml.readNextStartElement()) {
            // The first child element becomes the document and later ones are skipped. The loop
            // still runs on, so that the reader reaches the end tag of the enclosing element.
            if (!doc.documentElement().isNull()) {
                xml.skipCurrentElement();
                continue;
            }
            // Namespace processing is switched on so that the DOM nodes carry the namespace URIs
            // and local names that writeDomNode relies on.
            doc.setContent(readElementXml(xml), true);
        }
        out.value = doc;
        return out;
    }
    default:
        out.value = parseScalar(form, xml.readElementText(QXmlStreamReader::SkipChildElements), where);
        return out;
    }
}

// ---------------------------------------------------------------------------------------------

QString readElementXml(QXmlStreamReader& xml) {
    QString text;
    QXmlStreamWriter out(&text);
    int depth = 0;
    // Depth counts the open elements, starting with the one the reader stands on: for an element
    // with one empty child it runs 1, 2, 1, 0. The break comes before readNext, which leaves the
    // reader on the matching end tag; a stream error ends the loop with the text gathered so far.
    do {
        if (xml.tokenType() == QXmlStreamReader::StartElement)
            ++depth;
        else if (xml.tokenType() == QXmlStreamReader::EndElement)
            --depth;
        out.writeCurrentToken(xml);
        if (depth == 0)
            break;
        xml.readNext();
    } while (!xml.atEnd());
    return text;
}

QByteArray writeObjectDocument(const Remotable& object, const soap::RemotableTypeRegistry& types) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // The writer is used in its default, unencoded mode, so only variants carry an xsi:type.
    SoapXmlWriter(xml, types).writeObject(object);
    xml.writeEndDocument();
    return out;
}

std::unique_ptr<Remotable> readObjectDocument(const QByteArray& document,
                                              const soap::RemotableTypeRegistry& types) {
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement())
        throw Error(QStringLiteral("Documento XML sem elemento"));
    auto object = SoapXmlReader(types).readObject(xml);
    // The reading loops simply stop on malformed XML, so a truncated document would otherwise come
    // back as a partly filled object. This check turns it into an exception. A nil root element
    // passes and gives a null result.
    if (xml.hasError())
        throw Error(QStringLiteral("XML inválido: %1").arg(xml.errorString()));
    return object;
}

}  // namespace platform::net
