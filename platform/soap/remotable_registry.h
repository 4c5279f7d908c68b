#pragma once
// The remotable-type registry: which data class, enumeration, array or named string type stands
// for which XML type (namespace and name). One entry per type: a later registration of a type
// already present changes nothing, whatever internal name it carries. A type is found by its
// XML identity, compared exactly; the first entry in registration order wins, so a data class
// registered before its element class is the one found. Each library that links this code keeps
// its own registry.

#include "platform/soap/type_info.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <optional>
#include <vector>

namespace platform::soap {

// "http://www.w3.org/2001/XMLSchema"
QString xmlSchemaNamespace();

enum class MultiRefOption : quint8 { Default, Inline, MultiRef };

struct PropertyNameEntry {
    QString property;
    QString attributeText;
};

struct TypeEntry {
    const TypeInfo* type = nullptr;
    QString namespaceUri;
    QString internalName;
    QString externalName;  // empty when the XML name is the internal name
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
    QList<PropertyNameEntry> propertyNames;

    const QString& xmlName() const { return externalName.isEmpty() ? internalName : externalName; }
    // The registered item name of an array property; empty when none is registered.
    QString arrayItemName(const QString& property) const;
};

class RemotableTypeRegistry {
public:
    // Registers the runtime's standard XML Schema types.
    RemotableTypeRegistry();
    RemotableTypeRegistry(const RemotableTypeRegistry&) = delete;
    RemotableTypeRegistry& operator=(const RemotableTypeRegistry&) = delete;

    // An empty internal name means the class's own name; an external name equal to the internal
    // name is not kept.
    void RegisterXSClass(const ClassInfo& cls, const QString& namespaceUri,
                         const QString& internalName = {}, const QString& externalName = {},
                         bool scalar = false, MultiRefOption multiRef = MultiRefOption::Default);
    // For an enumeration, array or named string type.
    void RegisterXSInfo(const TypeInfo& type, const QString& namespaceUri,
                        const QString& internalName = {}, const QString& externalName = {});
    // Appends the pair to the type's entry; ignored for a type without an entry and for a
    // property that already has one.
    void RegisterExternalPropName(const TypeInfo& type, const QString& property,
                                  const QString& attributeText);

    std::optional<TypeEntry> entryOf(const TypeInfo& type) const;
    std::optional<TypeEntry> findByXml(const QString& namespaceUri, const QString& xmlName) const;
    const TypeInfo* typeByXml(const QString& namespaceUri, const QString& xmlName) const;

    // Every entry, in registration order (the standard types first).
    QList<TypeEntry> entries() const;
    int count() const;
    int standardTypeCount() const { return standardCount_; }
    // Property-name entries of every type.
    int propertyNameCount() const;

private:
    void add(const TypeInfo& type, const QString& namespaceUri, const QString& internalName,
             const QString& externalName, bool scalar, MultiRefOption multiRef);

    mutable QMutex mutex_;
    std::vector<TypeEntry> entries_;
    QHash<const TypeInfo*, int> byType_;
    int standardCount_ = 0;
};

// The registry of this library.
RemotableTypeRegistry& RemClassRegistry();

}  // namespace platform::soap
