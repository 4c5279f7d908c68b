/*
 * Keeps a list of interface entries, each identified by the address of its type description, and
 * answers lookups with copies. RegisterInterface has to run before the other Register calls for
 * the same interface, because those only fill in an entry that exists. Methods and parameters
 * inside an entry are found by name and added when missing. The public calls hold the mutex while
 * they work; entryFor and methodFor take no lock and count on the caller holding it.
 */
#include "platform/soap/invokable_registry.h"

namespace platform::soap {

namespace {

// The entry named `name` without regard to case, or null.
template <class List>
auto namedEntry(List& entries, const QString& name) -> decltype(&*entries.begin()) {
    // The result points into the list, const when the list is const, and holds only until the list
    // changes.
    for (auto& e : entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

}  // namespace

const ParamEntry* MethodEntry::param(const QString& paramName) const {
    return namedEntry(params, paramName);
}

const MethodEntry* InterfaceEntry::method(const QString& methodName) const {
    return namedEntry(methods, methodName);
}

QString InterfaceEntry::soapActionFor(const QString& operation) const {
    // replace() edits in place, so it works on a copy and the stored action keeps its placeholder.
    // "urn:a#%operationName%" with Get gives "urn:a#Get".
    QString action = soapAction;
    return action.replace(QStringLiteral("%operationName%"), operation);
}

InterfaceEntry* InvokableRegistry::entryFor(const InterfaceInfo& iface) {
    for (InterfaceEntry& e : entries_) {
        // Identity is the address, so two descriptions with the same name count as two interfaces.
        if (e.type == &iface)
            return &e;
    }
    return nullptr;
}

MethodEntry& InvokableRegistry::methodFor(InterfaceEntry& entry, const QString& method) {
    if (MethodEntry* m = namedEntry(entry.methods, method))
        return *m;
    // Appending leaves the declared methods at their declaration index, which the registry dump
    // relies on.
    entry.methods.append(MethodEntry{method, {}, {}, 0, {}});
    return entry.methods.back();
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo& iface, const QString& namespaceUri,
                                          const QString& wsdlEncoding,
                                          const QString& documentation,
                                          const QString& externalName) {
    QMutexLocker lock(&mutex_);
    if (entryFor(iface))
        return;
    InterfaceEntry e;
    e.type = &iface;
    e.name = QString::fromUtf8(iface.name);
    e.unitName = QString::fromUtf8(iface.unitName);
    e.guid = QString::fromUtf8(iface.guid);
    // Unit Orders with interface IOrders gives "urn:Orders-IOrders".
    e.namespaceUri = namespaceUri.isEmpty()
        ? QStringLiteral("urn:") + e.unitName + u'-' + e.name
        : namespaceUri;
    e.wsdlEncoding = wsdlEncoding;
    e.documentation = documentation;
    e.externalName = externalName;
    // Entry i belongs to declared method i; later method and parameter registrations fill these
    // entries in.
    for (int i = 0; i < iface.methodCount; ++i)
        e.methods.append(MethodEntry{QString::fromUtf8(iface.methods[i].name), {}, {}, 0, {}});
    entries_.push_back(std::move(e));
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& iface,
                                                  const QString& action) {
    QMutexLocker lock(&mutex_);
    if (InterfaceEntry* e = entryFor(iface)) {
        // The flag tells a registered empty action from none registered.
        e->hasDefaultSOAPAction = true;
        e->soapAction = action;
    }
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option) {
    QMutexLocker lock(&mutex_);
    // Options add up over calls: ioDocument, then ioLiteral, gives 3.
    if (InterfaceEntry* e = entryFor(iface))
        e->invokeOptions |= option;
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo& iface, const QString& method,
                                           const QString& externalName,
                                           const QString& returnName, quint8 returnFlags) {
    QMutexLocker lock(&mutex_);
    InterfaceEntry* e = entryFor(iface);
    if (!e)
        return;
    MethodEntry& m = methodFor(*e, method);
    // A repeated call replaces all three values.
    m.externalName = externalName;
    m.returnName = returnName;
    m.returnFlags = returnFlags;
}

void InvokableRegistry::RegisterParamInfo(const InterfaceInfo& iface, const QString& method,
                                          const QString& param, const QString& externalParam,
                                          const QString& attributeText, quint8 flags) {
    QMutexLocker lock(&mutex_);
    InterfaceEntry* e = entryFor(iface);
    if (!e)
        return;
    // Creates the method when needed, so a parameter may be registered before its method's own
    // information.
    MethodEntry& m = methodFor(*e, method);
    ParamEntry* p = namedEntry(m.params, param);
    if (!p) {
        m.params.append(ParamEntry{param, {}, {}, 0});
        p = &m.params.back();
    }
    // The last call decides the names and attribute text, while flags add up: 1, then 4, gives 5.
    p->externalName = externalParam;
    p->attributeText = attributeText;
    p->flags |= flags;
}

std::optional<InterfaceEntry> InvokableRegistry::find(const InterfaceInfo& iface) const {
    QMutexLocker lock(&mutex_);
    for (const InterfaceEntry& e : entries_) {
        // The copy is made under the lock, so the caller can go on reading it while others
        // register.
        if (e.type == &iface)
            return e;
    }
    return std::nullopt;
}

std::optional<InterfaceEntry> InvokableRegistry::findByName(const QString& name) const {
    QMutexLocker lock(&mutex_);
    for (const InterfaceEntry& e : entries_) {
        if (e.name == name)
            return e;
    }
    return std::nullopt;
}

QList<InterfaceEntry> InvokableRegistry::entries() const {
    QMutexLocker lock(&mutex_);
    return QList<InterfaceEntry>(entries_.begin(), entries_.end());
}

int InvokableRegistry::count() const {
    QMutexLocker lock(&mutex_);
    return static_cast<int>(entries_.size());
}

InvokableRegistry& InvRegistry() {
    // Built on the first call, so registrations that run during static initialization find it
    // ready.
    static InvokableRegistry registry;
    return registry;
}

}  // namespace platform::soap
