/*
 * Turns unit summaries, the interface registry and the type registry into tab-separated text and
 * saves such text to a file. registryDump passes one DumpWriter through the units, then the
 * interfaces, then the types, and each line is appended to the same byte buffer. Interface lines
 * combine the registered entry with the declaration it points to, and the types they mention are
 * looked up in the type registry for their printed names. Saving is a separate step, so the text
 * can be had without a file.
 */
#include "platform/soap/registry_dump.h"

#include "core/file_output.h"

#include <QSaveFile>
#include <QStringList>

namespace platform::soap {

namespace {

// A null name gives an empty field.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Collects the lines of one dump. It keeps a reference to the type registry, which must outlive
// it.
class DumpWriter {
public:
    explicit DumpWriter(const RemotableTypeRegistry& types) : types_(types) {}

    // Empty fields still get their tabs, so later columns keep their place.
    void line(const QStringList& fields) { out_ += fields.join(u'\t').toUtf8() + '\n'; }
    QByteArray result() const { return out_; }

    QString typeName(const TypeInfo* type) const {
        // Without a type the field stays empty.
        if (!type)
            return {};
        const auto entry = types_.entryOf(*type);
        if (!entry)
            return u'?' + text(type->name);
        // This test comes before the general form, so a schema type gets the short prefix instead
        // of its full namespace.
        if (entry->namespaceUri == xmlSchemaNamespace())
            return QStringLiteral("xs:") + entry->xmlName();
        return u'{' + entry->namespaceUri + u'}' + entry->internalName;
    }
    QString typeName(PropertyKind kind, const TypeInfo* type) const {
        // A given type wins; without one, the kind selects the standard type.
        return typeName(type ? type : builtinTypeOf(kind));
    }

    void writeInterface(const InterfaceEntry& e) {
        line({QStringLiteral("INTERFACE"), e.name, e.unitName, e.guid, e.namespaceUri, e.wsdlEncoding,
              e.isDocumentStyle() ? QStringLiteral("document") : QString(),
              e.hasDefaultSOAPAction ? QStringLiteral("1") : QStringLiteral("0"), e.soapAction});
        for (qsizetype i = 0; i < e.methods.size(); ++i) {
            const MethodEntry& m = e.methods[i];
            // Pairs entry and declaration by index, which works because declared methods come
            // first and in order. With 3 declared methods and 4 entries, the entry at i = 3 gets
            // null, and its index, result and parameters stay empty.
            const MethodInfo* declared = e.type && i < e.type->methodCount ? &e.type->methods[i] : nullptr;
            QString result, params;
            if (declared) {
                // A method without a result leaves the field empty.
                if (declared->hasResult)
                    result = typeName(declared->resultKind, declared->resultType);
                QStringList list;
                for (int p = 0; p < declared->paramCount; ++p) {
                    const ParamInfo& param = declared->params[p];
                    // A Var parameter Total is written as "var Total:" and its type; passing modes
                    // other than Var and Out get no prefix.
                    const QString passing = param.passing == ParamPassing::Var   ? QStringLiteral("var ")
                                          : param.passing == ParamPassing::Out ? QStringLiteral("out ")
                                                                               : QString();
                    list << passing + text(param.name) + u':' + typeName(param.kind, param.type);
                }
                params = list.join(QStringLiteral(", "));
            }
            line({QStringLiteral("METHOD"), e.name, declared ? QString::number(i + 1) : QString(), m.name, result,
                  params, m.externalName, m.returnName, QString::number(m.returnFlags)});
            // These are the registered parameters, which may differ in number from the declared
            // ones in the METHOD line.
            for (const ParamEntry& p : m.params)
                line({QStringLiteral("PARAM"), e.name, m.name, p.name, p.externalName, p.attributeText,
                      QString::number(p.flags)});
        }
    }

    void writeType(int n, const TypeEntry& e) {
        // The detail lines repeat this number, which ties them to their TYPE line.
        const QString number = QString::number(n);
        line({QStringLiteral("TYPE"), number, kindName(*e.type), e.namespaceUri, e.internalName, e.externalName,
              e.scalar ? QStringLiteral("1") : QStringLiteral("0"), multiRefName(e.multiRef)});
        for (const PropertyNameEntry& p : e.propertyNames)
            line({QStringLiteral("PROPNAME"), number, p.property, p.attributeText});
        switch (e.type->kind) {
        case TypeKind::Class: {
            // The kind tells which description structure this is, so each cast must stay under its
            // own case.
            const auto& cls = static_cast<const ClassInfo&>(*e.type);
            // A class that points to a data class is the one kindName calls "element"; it gets no
            // PROP lines.
            if (cls.dataClass)
                break;
            for (int i = 0; i < cls.propertyCount; ++i) {
                const PropertyInfo& p = cls.properties[i];
                line({QStringLiteral("PROP"), number, QString::number(i + 1), text(p.name), typeName(p.kind, p.type),
                      QString::number(p.flags), p.hasSpecified ? QStringLiteral("S") : QStringLiteral("-")});
            }
            break;
        }
        case TypeKind::Enumeration: {
            const auto& en = static_cast<const EnumInfo&>(*e.type);
            // Written from 0, since the position is the ordinal; properties above count from 1.
            for (int i = 0; i < en.memberCount; ++i)
                line({QStringLiteral("MEMBER"), number, QString::number(i), text(en.members[i])});
            break;
        }
        case TypeKind::Array: {
            const auto& array = static_cast<const ArrayInfo&>(*e.type);
            line({QStringLiteral("ITEM"), number, typeName(array.itemKind, array.itemType)});
            break;
        }
        // Standard types and named strings have no detail lines.
        default:
            break;
        }
    }

private:
    static QString kindName(const TypeInfo& type) {
        switch (type.kind) {
        case TypeKind::Builtin: return QStringLiteral("standard");
        case TypeKind::Class:
            return static_cast<const ClassInfo&>(type).dataClass ? QStringLiteral("element") : QStringLiteral("class");
        case TypeKind::Enumeration: return QStringLiteral("enum");
        case TypeKind::Array: return QStringLiteral("array");
        case TypeKind::NamedString: return QStringLiteral("string");
        }
        // Reached only by a kind that has no case above.
        return {};
    }
    static QString multiRefName(MultiRefOption option) {
        switch (option) {
        case MultiRefOption::Inline: return QStringLiteral("inline");
        case MultiRefOption::MultiRef: return QStringLiteral("multiref");
        // Leaves the switch for the shared return below, which also serves a value outside the
        // cases.
        case MultiRefOption::Default: break;
        }
        return QStringLiteral("default");
    }

    const RemotableTypeRegistry& types_;
    QByteArray out_;
};

}  // namespace

QByteArray registryDump(const QList<UnitSummary>& units, const InvokableRegistry& interfaces,
                        const RemotableTypeRegistry& types) {
    DumpWriter w(types);
    for (const UnitSummary& u : units)
        w.line({QStringLiteral("UNIT"), u.name, QString::number(u.counter), QString::number(u.interfaces),
                QString::number(u.types), QString::number(u.itemNames)});
    // entries() returns a copy, so the registry is not locked while the lines are written.
    for (const InterfaceEntry& e : interfaces.entries())
        w.writeInterface(e);
    int n = 0;
    // The number is raised before use, so the first type gets 1.
    for (const TypeEntry& e : types.entries())
        w.writeType(++n, e);
    return w.result();
}

void writeRegistryDump(const QString& path, const QByteArray& dump) {
    QSaveFile file(path);
    // The order matters: QSaveFile writes to a temporary file and replaces the target only in
    // commit(). A failed open or a short write skips the commit and leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(dump) != dump.size() || !file.commit())
        throw fileWriteError(path, file.errorString());
}

}  // namespace platform::soap
