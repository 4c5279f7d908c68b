#pragma once
// The invokable-interface registry: per interface its namespace, encoding, invoke options and
// default SOAPAction, and per operation the method and parameter entries a SOAP client needs.
// Registrations for an interface without an entry are ignored; registering an interface again
// leaves its entry unchanged. Each library that links this code keeps its own registry.

#include "platform/soap/type_info.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <optional>
#include <vector>

namespace platform::soap {

enum InvokeOption : quint8 {
    ioDocument = 1,
    ioLiteral = 2,
};

struct ParamEntry {
    QString name;
    QString externalName;
    QString attributeText;
    quint8 flags = 0;
};

struct MethodEntry {
    QString name;
    QString externalName;
    QString returnName;  // the return-name attribute text, e.g. [ReturnName="XResult"]
    quint8 returnFlags = 0;
    QList<ParamEntry> params;

    // Matched without regard to case.
    const ParamEntry* param(const QString& paramName) const;
};

struct InterfaceEntry {
    const InterfaceInfo* type = nullptr;
    QString name;
    QString unitName;
    QString guid;
    QString namespaceUri;
    QString wsdlEncoding;
    QString documentation;
    QString externalName;
    quint8 invokeOptions = 0;
    bool hasDefaultSOAPAction = false;
    QString soapAction;
    // One entry per method of the declaration, in its order, then any registered beyond it.
    QList<MethodEntry> methods;

    bool isDocumentStyle() const { return invokeOptions & ioDocument; }
    // Matched without regard to case.
    const MethodEntry* method(const QString& methodName) const;
    // The default SOAPAction with "%operationName%" replaced by `operation`.
    QString soapActionFor(const QString& operation) const;
};

class InvokableRegistry {
public:
    InvokableRegistry() = default;
    InvokableRegistry(const InvokableRegistry&) = delete;
    InvokableRegistry& operator=(const InvokableRegistry&) = delete;

    // An empty namespace becomes "urn:" + unit name + "-" + interface name.
    void RegisterInterface(const InterfaceInfo& iface, const QString& namespaceUri,
                           const QString& wsdlEncoding = {}, const QString& documentation = {},
                           const QString& externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo& iface, const QString& action);
    void RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option);
    void RegisterMethodInfo(const InterfaceInfo& iface, const QString& method,
                            const QString& externalName, const QString& returnName,
                            quint8 returnFlags = 0);
    void RegisterParamInfo(const InterfaceInfo& iface, const QString& method,
                           const QString& param, const QString& externalParam,
                           const QString& attributeText = {}, quint8 flags = 0);

    std::optional<InterfaceEntry> find(const InterfaceInfo& iface) const;
    // By interface name, exactly.
    std::optional<InterfaceEntry> findByName(const QString& name) const;
    QList<InterfaceEntry> entries() const;
    int count() const;

private:
    InterfaceEntry* entryFor(const InterfaceInfo& iface);
    static MethodEntry& methodFor(InterfaceEntry& entry, const QString& method);

    mutable QMutex mutex_;
    std::vector<InterfaceEntry> entries_;
};

// The registry of this library.
InvokableRegistry& InvRegistry();

}  // namespace platform::soap
