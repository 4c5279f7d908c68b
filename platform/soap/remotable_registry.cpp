/*
 * Keeps the entries in a vector in registration order, with a hash from type address to vector
 * index for lookups by type; lookups by XML name scan the vector. The constructor seeds the
 * standard schema types, and later registrations go through the same private insert step.
 * Registration and lookup calls hold a mutex, and lookups hand out copies of entries, so a caller
 * can keep its result while other threads register more.
 */
#include "platform/soap/remotable_registry.h"

#include "platform/soap/attribute_text.h"

namespace platform::soap {

QString xmlSchemaNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}

QString TypeEntry::arrayItemName(const QString& property) const {
    for (const PropertyNameEntry& e : propertyNames) {
        if (e.property == property)
            return attributeValue(e.attributeText, QStringLiteral("ArrayItemName"));
    }
    return {};
}

RemotableTypeRegistry::RemotableTypeRegistry() {
    const struct {
        const TypeInfo* type;
        const char* xmlName;
    } standard[] = {
        {&builtin::String, "string"},       {&builtin::WideString, "string"},
        {&builtin::Int, "int"},             {&builtin::Long, "long"},
        {&builtin::Short, "short"},         {&builtin::UnsignedByte, "unsignedByte"},
        {&builtin::Boolean, "boolean"},     {&builtin::Double, "double"},
        {&builtin::DateTime, "dateTime"},   {&builtin::Decimal, "decimal"},
        {&builtin::Variant, "anyType"},
    };
    // Both string types carry the XML name "string"; findByXml scans in order, so String, listed
    // first, is the one found for it, while entryOf still finds each by its own type.
    for (const auto& s : standard) {
        const QString internal = QString::fromUtf8(s.type->name);
        add(*s.type, xmlSchemaNamespace(), internal, QString::fromUtf8(s.xmlName), true,
            MultiRefOption::Default);
    }
    standardCount_ = static_cast<int>(entries_.size());
}

// Expects the caller to hold the mutex; the constructor needs none, as no other thread can reach
// the object yet. The entry stores the address of the type, so the type must outlive the registry.
void RemotableTypeRegistry::add(const TypeInfo& type, const QString& namespaceUri,
                                const QString& internalName, const QString& externalName,
                                bool scalar, MultiRefOption multiRef) {
    if (byType_.contains(&type))
        return;
    TypeEntry e;
    e.type = &type;
    e.namespaceUri = namespaceUri;
    // The internal name is settled first because the external one is compared with it: a type
    // named "Foo" registered with an empty internal name and external name "Foo" keeps no external
    // name, and xmlName() still gives "Foo".
    e.internalName = internalName.isEmpty() ? QString::fromUtf8(type.name) : internalName;
    e.externalName = externalName == e.internalName ? QString() : externalName;
    e.scalar = scalar;
    e.multiRef = multiRef;
    byType_.insert(&type, static_cast<int>(entries_.size()));
    entries_.push_back(std::move(e));
}

void RemotableTypeRegistry::RegisterXSClass(const ClassInfo& cls, const QString& namespaceUri,
                                            const QString& internalName,
                                            const QString& externalName, bool scalar,
                                            MultiRefOption multiRef) {
    QMutexLocker lock(&mutex_);
    add(cls, namespaceUri, internalName, externalName, scalar, multiRef);
}

void RemotableTypeRegistry::RegisterXSInfo(const TypeInfo& type, const QString& namespaceUri,
                                           const QString& internalName,
                                           const QString& externalName) {
    QMutexLocker lock(&mutex_);
    add(type, namespaceUri, internalName, externalName, false, MultiRefOption::Default);
}

void RemotableTypeRegistry::RegisterExternalPropName(const TypeInfo& type, const QString& property,
                                                     const QString& attributeText) {
    QMutexLocker lock(&mutex_);
    const auto it = byType_.constFind(&type);
    if (it == byType_.constEnd())
        return;
    // The hash holds an index rather than a pointer, as the vector may move its entries when it
    // grows; this reference is used only under the lock.
    TypeEntry& e = entries_[static_cast<size_t>(*it)];
    for (const PropertyNameEntry& p : e.propertyNames) {
        if (p.property == property)
            return;
    }
    e.propertyNames.append({property, attributeText});
}

std::optional<TypeEntry> RemotableTypeRegistry::entryOf(const TypeInfo& type) const {
    QMutexLocker lock(&mutex_);
    const auto it = byType_.constFind(&type);
    if (it == byType_.constEnd())
        return std::nullopt;
    return entries_[static_cast<size_t>(*it)];
}

std::optional<TypeEntry> RemotableTypeRegistry::findByXml(const QString& namespaceUri,
                                                          const QString& xmlName) const {
    QMutexLocker lock(&mutex_);
    for (const TypeEntry& e : entries_) {
        if (e.namespaceUri == namespaceUri && e.xmlName() == xmlName)
            return e;
    }
    return std::nullopt;
}

const TypeInfo* RemotableTypeRegistry::typeByXml(const QString& namespaceUri,
                                                 const QString& xmlName) const {
    // findByXml takes the lock itself; the mutex is not recursive, so locking here as well would
    // deadlock.
    const auto e = findByXml(namespaceUri, xmlName);
    return e ? e->type : nullptr;
}

QList<TypeEntry> RemotableTypeRegistry::entries() const {
    QMutexLocker lock(&mutex_);
    return QList<TypeEntry>(entries_.begin(), entries_.end());
}

int RemotableTypeRegistry::count() const {
    QMutexLocker lock(&mutex_);
    return static_cast<int>(entries_.size());
}

int RemotableTypeRegistry::propertyNameCount() const {
    QMutexLocker lock(&mutex_);
    int n = 0;
    for (const TypeEntry& e : entries_)
        n += static_cast<int>(e.propertyNames.size());
    return n;
}

RemotableTypeRegistry& RemClassRegistry() {
    // Built on first use, so registrations that run from static initialisers in other source files
    // find it ready; the language makes that first construction thread-safe.
    static RemotableTypeRegistry registry;
    return registry;
}

}  // namespace platform::soap
