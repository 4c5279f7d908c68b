#include "soap/common/modelo_comum.h"

#include "platform/soap/attribute_text.h"

using platform::soap::ArrayInfo;
using platform::soap::ClassInfo;
using platform::soap::EnumInfo;
using platform::soap::TypeKind;

namespace {

QString texto(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

}  // namespace

QString nomeItemArray(const platform::soap::PropertyInfo& propriedade) {
    if (!propriedade.type || propriedade.type->kind != TypeKind::Array)
        return {};
    if (propriedade.flags & platform::soap::flags::Unbounded)
        return texto(propriedade.name);
    const platform::soap::TypeInfo* item = static_cast<const ArrayInfo*>(propriedade.type)->itemType;
    switch (item->kind) {
    case TypeKind::Class: return texto(static_cast<const ClassInfo*>(item)->xmlName);
    case TypeKind::Enumeration: return texto(static_cast<const EnumInfo*>(item)->xmlName);
    default: break;
    }
    // XML Schema items.
    if (item == &platform::soap::builtin::Variant)
        return QStringLiteral("anyType");
    if (item == &platform::soap::builtin::WideString)
        return QStringLiteral("string");
    return texto(item->name);
}

void RegistraTipo(const DescricaoTipo& tipo, platform::soap::RemotableTypeRegistry& registro,
                  const NamespacesSoap& namespaces) {
    const QString ns = namespaces.uri(tipo.papel, texto(tipo.namespaceClr));
    if (tipo.tipo->kind != TypeKind::Class) {
        registro.RegisterXSInfo(*tipo.tipo, ns, texto(tipo.nomeInterno), texto(tipo.nomeExterno));
        return;
    }
    const auto& classe = *static_cast<const ClassInfo*>(tipo.tipo);
    registro.RegisterXSClass(classe, ns, texto(tipo.nomeInterno), texto(tipo.nomeExterno));
    // An element class registered apart from its data class brings no item names of its own.
    for (int i = 0; i < classe.propertyCount && !classe.dataClass; ++i) {
        const platform::soap::PropertyInfo& p = classe.properties[i];
        const bool semNome = i < 64 && (tipo.semNomeItem >> i) & 1u;
        if (platform::soap::isItemArray(p.kind) && !semNome)
            registro.RegisterExternalPropName(classe, texto(p.name),
                                              platform::soap::arrayItemNameAttribute(nomeItemArray(p)));
    }
    if (tipo.classeElemento)
        registro.RegisterXSClass(*tipo.classeElemento, ns, texto(tipo.nomeInternoElemento),
                                 texto(tipo.nomeExternoElemento));
}

void RegistraTiposComuns(ContratoSoap contrato, platform::soap::RemotableTypeRegistry& registro,
                         const NamespacesSoap& namespaces) {
    RegistraTiposCatalogo(gruposModeloComum(), contrato, registro, namespaces);
}

void RegistraTiposCatalogo(std::span<const GrupoTipos> catalogo, quint8 contrato,
                           platform::soap::RemotableTypeRegistry& registro, const NamespacesSoap& namespaces) {
    for (const GrupoTipos& grupo : catalogo) {
        for (const DescricaoTipo& tipo : grupo.tipos) {
            if (tipo.contratos & contrato)
                RegistraTipo(tipo, registro, namespaces);
        }
    }
}
