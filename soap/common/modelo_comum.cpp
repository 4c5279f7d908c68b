/*
 * Turns catalogue descriptions of types into calls on the type registry. The catalogue entry
 * points all end in RegistraTiposCatalogos, which walks the same filtered descriptions twice: once
 * to count how often each XML name occurs, then to register each type through RegistraTipo with
 * that verdict. RegistraTipo picks the internal and external names and, for data classes, adds the
 * item names that the helpers at the top derive from the type information. No state is kept here
 * between calls; everything lands in the registry passed in.
 */
#include "soap/common/modelo_comum.h"

#include "platform/soap/attribute_text.h"

#include <QHash>

using platform::soap::ArrayInfo;
using platform::soap::ClassInfo;
using platform::soap::EnumInfo;
using platform::soap::TypeKind;

namespace {

// A null pointer becomes a null QString, so optional names such as `nomeExterno` can be passed
// straight through.
QString texto(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

}  // namespace

QString nomeItemArray(const platform::soap::PropertyInfo& propriedade) {
    // This check also makes the downcast to ArrayInfo below valid; a property without a type, or
    // of another kind, gives an empty name.
    if (!propriedade.type || propriedade.type->kind != TypeKind::Array)
        return {};
    if (propriedade.flags & platform::soap::flags::Unbounded)
        return texto(propriedade.name);
    return nomeXmlItens(*static_cast<const ArrayInfo*>(propriedade.type));
}

QString nomeXmlItens(const platform::soap::ArrayInfo& array) {
    const platform::soap::TypeInfo* item = array.itemType;
    // `kind` decides which downcast is valid. `itemType` is dereferenced at once, so an array
    // description must have one.
    switch (item->kind) {
    case TypeKind::Class: return texto(static_cast<const ClassInfo*>(item)->xmlName);
    case TypeKind::Enumeration: return texto(static_cast<const EnumInfo*>(item)->xmlName);
    default: break;
    }
    // XML Schema items.
    if (item == &platform::soap::builtin::Variant)
        return QStringLiteral("anyType");
    // Built-in types are matched by the address of their descriptor, so another descriptor with
    // the same name falls through to its own `name`.
    if (item == &platform::soap::builtin::WideString)
        return QStringLiteral("string");
    return texto(item->name);
}

// RegistraTiposCatalogos uses this result as its counting key, so a change here also changes which
// types count as sharing a name.
QString nomeXmlTipo(const DescricaoTipo& tipo) {
    return texto(tipo.nomeExterno ? tipo.nomeExterno : tipo.nomeInterno);
}

void RegistraTipo(const DescricaoTipo& tipo, bool nomeProprio, platform::soap::RemotableTypeRegistry& registro,
                  const NamespacesSoap& namespaces) {
    const QString ns = namespaces.uri(tipo.papel, texto(tipo.namespaceClr));
    // Types outside the family keep their described names even when their XML name is shared.
    nomeProprio = nomeProprio && tipo.familia;
    // Under its own name: the type's full name, the XML name as external name.
    const auto proprio = [&](const platform::soap::TypeInfo& t) {
        return std::pair{texto(t.name), nomeXmlTipo(tipo)};
    };
    if (tipo.tipo->kind != TypeKind::Class) {
        const auto [interno, externo] =
            nomeProprio ? proprio(*tipo.tipo) : std::pair{texto(tipo.nomeInterno), texto(tipo.nomeExterno)};
        registro.RegisterXSInfo(*tipo.tipo, ns, interno, externo);
        return;
    }
    // The cast holds because every other kind has returned above.
    const auto& classe = *static_cast<const ClassInfo*>(tipo.tipo);
    // An element class placed apart from its data class has a description of its own.
    const bool elemento = classe.dataClass != nullptr;
    // A data class keeps its described names even when `nomeProprio` is set; only an element class
    // switches to its own name here.
    const auto [interno, externo] = nomeProprio && elemento
        ? proprio(classe)
        : std::pair{texto(tipo.nomeInterno), texto(tipo.nomeExterno)};
    registro.RegisterXSClass(classe, ns, interno, externo);
    // An element class registered apart from its data class brings no item names of its own.
    for (int i = 0; i < classe.propertyCount && !elemento; ++i) {
        const platform::soap::PropertyInfo& p = classe.properties[i];
        // Bit i suppresses property i: a mask of 5 (binary 101) skips properties 0 and 2. The `i <
        // 64` test keeps the shift within the 64-bit mask, so properties from 64 on cannot be
        // suppressed.
        const bool semNome = i < 64 && (tipo.semNomeItem >> i) & 1u;
        if (platform::soap::isItemArray(p.kind) && !semNome)
            registro.RegisterExternalPropName(classe, texto(p.name),
                                              platform::soap::arrayItemNameAttribute(nomeItemArray(p)));
    }
    // The element class comes after its data class and the item names, and shares their namespace.
    if (tipo.classeElemento) {
        const auto [internoElemento, externoElemento] =
            nomeProprio ? proprio(*tipo.classeElemento)
                        : std::pair{texto(tipo.nomeInternoElemento), texto(tipo.nomeExternoElemento)};
        registro.RegisterXSClass(*tipo.classeElemento, ns, internoElemento, externoElemento);
    }
}

void RegistraTiposComuns(ContratoSoap contrato, platform::soap::RemotableTypeRegistry& registro,
                         const NamespacesSoap& namespaces) {
    RegistraTiposCatalogo(gruposModeloComum(), contrato, registro, namespaces);
}

void RegistraTiposCatalogo(std::span<const GrupoTipos> catalogo, quint8 contrato,
                           platform::soap::RemotableTypeRegistry& registro, const NamespacesSoap& namespaces) {
    RegistraTiposCatalogos({&catalogo, 1}, contrato, registro, namespaces);
}

void RegistraTiposCatalogos(std::span<const std::span<const GrupoTipos>> catalogos, quint8 contrato,
                            platform::soap::RemotableTypeRegistry& registro, const NamespacesSoap& namespaces) {
    const auto doContrato = [&](auto&& f) {
        for (std::span<const GrupoTipos> catalogo : catalogos) {
            for (const GrupoTipos& grupo : catalogo) {
                for (const DescricaoTipo& tipo : grupo.tipos) {
                    // `contratos` is a bit set: a value of 3 matches ContratoNFe (1) and
                    // ContratoCTe (2), but not ContratoMDFe (4).
                    if (tipo.contratos & contrato)
                        f(tipo);
                }
            }
        }
    };
    // The XML names the contract has more than one type of; an element class placed apart shares
    // its data class's name and is not counted.
    QHash<QString, int> porNomeXml;
    // The count must be complete before anything registers, since a clash may come from a later
    // group or catalogue. Two enumerations with the same XML name give 2, and both are then passed
    // `nomeProprio` as true, not just the second.
    doContrato([&](const DescricaoTipo& tipo) {
        if (tipo.tipo->kind != TypeKind::Class || !static_cast<const ClassInfo*>(tipo.tipo)->dataClass)
            ++porNomeXml[nomeXmlTipo(tipo)];
    });
    doContrato([&](const DescricaoTipo& tipo) {
        // A name that was never counted, as when only a separate element class carries it, yields
        // 0 and so keeps its described names.
        RegistraTipo(tipo, porNomeXml.value(nomeXmlTipo(tipo)) > 1, registro, namespaces);
    });
}
