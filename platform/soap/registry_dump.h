#pragma once
// A library's two SOAP registries as text, to check them from outside: metadata only, never a
// value of a data object. UTF-8, LF, fields separated by one tab, an empty field for an empty value:
//
//   UNIT      unit, counter, interfaces, type entries and item names it added at load
//   INTERFACE name, unit, GUID, namespace, encoding, "document" or empty, default-action mark 1/0,
//             action text
//   METHOD    interface, index in the declaration from 1 (empty beyond it), method, declared result
//             type, declared parameters ("name:type" joined by ", ", "var "/"out " before a name),
//             external name, return-name attribute, return flags
//   PARAM     interface, method, parameter, external name, attribute text, flags
//   TYPE      n, kind (standard, class, element, enum, array, string), namespace, internal name,
//             external name, scalar 0/1, multi-reference option
//   PROPNAME  n, property, attribute text
//   PROP      n, index from 1, property, type, flags, "S" (Specified flag) or "-"   (data classes)
//   MEMBER    n, ordinal, wire name                                                 (enumerations)
//   ITEM      n, item type                                                          (arrays)
//
// Units come first in load order; each interface is followed by its methods, each method by its
// parameters; each type (numbered from 1 in registration order, the standard types first) by its
// lines. A type is written "{namespace}internal-name" of its entry, "xs:name" for an XML Schema
// type and "?name" when it has no entry.

#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::soap {

struct UnitSummary {
    QString name;
    int counter = 0;
    int interfaces = 0;
    int types = 0;
    int itemNames = 0;
};

QByteArray registryDump(const QList<UnitSummary>& units, const InvokableRegistry& interfaces,
                        const RemotableTypeRegistry& types);

// Writes `dump` over `path` whole or not at all; throws platform::fileWriteError.
void writeRegistryDump(const QString& path, const QByteArray& dump);

}  // namespace platform::soap
