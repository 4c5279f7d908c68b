#pragma once
// Registration of the transport platform's shared data model. A contract registers, in its type
// registration, every shared type it names: an enumeration or array with RegisterXSInfo; a record
// as its data class, then the item name of each array property, then its element class. The
// registry keeps the first registration of a type, so the contracts that come later add nothing.

#include "soap/common/gerado/tipos.h"
#include "soap/common/modelo_tipos.h"
#include "soap/common/namespaces_soap.h"
#include "platform/soap/remotable_registry.h"

// `tipo` under the names it is described with, or, for a type of the family, under its own name
// where `nomeProprio` (see DescricaoTipo).
void RegistraTipo(const DescricaoTipo& tipo, bool nomeProprio, platform::soap::RemotableTypeRegistry& registro,
                  const NamespacesSoap& namespaces);

// Every type of `catalogo` that `contrato` names, in catalogue order.
void RegistraTiposCatalogo(std::span<const GrupoTipos> catalogo, quint8 contrato,
                           platform::soap::RemotableTypeRegistry& registro, const NamespacesSoap& namespaces);
// The same over several catalogues, in their order: a type takes its own name where `contrato`
// names another type of its XML name in any of them.
void RegistraTiposCatalogos(std::span<const std::span<const GrupoTipos>> catalogos, quint8 contrato,
                            platform::soap::RemotableTypeRegistry& registro, const NamespacesSoap& namespaces);

// Every shared type that `contrato` names, in catalogue order.
void RegistraTiposComuns(ContratoSoap contrato,
                         platform::soap::RemotableTypeRegistry& registro = platform::soap::RemClassRegistry(),
                         const NamespacesSoap& namespaces = namespacesSoap());

// The XML name of the items of an array property: the XML name of the item type; for an unbounded
// array, whose items repeat without an enclosing element, the property's own name.
QString nomeItemArray(const platform::soap::PropertyInfo& propriedade);
// The XML name of the type a description stands for.
QString nomeXmlTipo(const DescricaoTipo& tipo);
// The XML name of an array type's items.
QString nomeXmlItens(const platform::soap::ArrayInfo& array);
