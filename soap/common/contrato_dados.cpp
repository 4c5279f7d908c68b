/*
 * Registers a data-contract interface from its descriptor tables. It first maps each catalogue
 * type to its namespace URI, then walks the operations, turning each parameter's kind into an
 * optional registry entry with the help of that map. The types themselves are registered last,
 * from the same catalogues.
 */
#include "soap/common/contrato_dados.h"

#include "soap/common/modelo_comum.h"

#include "platform/soap/attribute_text.h"

#include <QHash>

using namespace platform::soap;

namespace {

// Namespace URI of each type of the catalogues.
QHash<const TypeInfo*, QString> namespacesDosTipos(std::span<const std::span<const GrupoTipos>> catalogos,
                                                   const NamespacesSoap& namespaces) {
    QHash<const TypeInfo*, QString> uris;
    for (std::span<const GrupoTipos> catalogo : catalogos) {
        for (const GrupoTipos& grupo : catalogo) {
            // Keys are descriptor addresses, so a lookup succeeds only with the very object the
            // catalogue points to; a repeated descriptor keeps the last URI.
            for (const DescricaoTipo& tipo : grupo.tipos)
                uris.insert(tipo.tipo, namespaces.uri(tipo.papel, QString::fromUtf8(tipo.namespaceClr)));
        }
    }
    return uris;
}

// What the registry should hold for one parameter; while registrada is false the caller skips it
// and the other fields don't matter.
struct EntradaParametro {
    bool registrada = false;
    QString atributos;
    quint8 flags = 0;
};

// A string is nillable; a record, an array or an enumeration names its type's namespace, an array
// also its item name; a record or array is nillable, an enumeration or the byte stream carries no
// flag; a value has an entry only where the service declares it nullable.
EntradaParametro entradaParametro(const ParamInfo& p, const QHash<const TypeInfo*, QString>& uris) {
    // A type in neither catalogue gives an empty URI here, not an error.
    const auto ns = [&] { return uris.value(p.type); };
    switch (p.kind) {
    case PropertyKind::String:
    case PropertyKind::WideString: return {true, {}, flags::Nillable};
    case PropertyKind::Record: return {true, namespaceAttribute(ns()), flags::Nillable};
    case PropertyKind::RecordArray:
    case PropertyKind::IntArray:
    case PropertyKind::StringArray:
    case PropertyKind::VariantArray:
    case PropertyKind::EnumArray:
        // The cast is unchecked: each kind listed above must come with an ArrayInfo descriptor.
        return {true,
                attributeText({{QStringLiteral("Namespace"), ns()}, {QStringLiteral("ArrayItemName"), nomeXmlItens(static_cast<const ArrayInfo&>(*p.type))}}),
                flags::Nillable};
    case PropertyKind::Enumeration:
    case PropertyKind::ByteArray: return {true, namespaceAttribute(ns()), 0};
    // A nullable int gives {true, {}, Nillable}; a plain int gives {false, {}, 0} and so no entry.
    default: return {p.nullable, {}, p.nullable ? flags::Nillable : quint8(0)};
    }
}

}  // namespace

void RegistraContratoDados(const InterfaceInfo& interface, ContratoSoap contrato, const RegistrosSoap& r,
                           std::span<const GrupoTipos> proprios) {
    const std::span<const GrupoTipos> catalogos[] = {gruposModeloComum(), proprios};
    const QString servico = r.namespaces.servico();
    r.interfaces.RegisterInterface(interface, servico, QStringLiteral("utf-8"));
    // No separator is added after the service namespace, so it must bring its own; for ICargas the
    // text ends in "ICargas/%operationName%", with the placeholder left as it is.
    r.interfaces.RegisterDefaultSOAPAction(
        interface, servico + QString::fromUtf8(interface.name) + QStringLiteral("/%operationName%"));
    r.interfaces.RegisterInvokeOptions(interface, ioDocument);

    const QHash<const TypeInfo*, QString> uris = namespacesDosTipos(catalogos, r.namespaces);
    const QString resultado = namespaceAttribute(r.namespaces.sgtWebService());
    for (int m = 0; m < interface.methodCount; ++m) {
        const MethodInfo& metodo = interface.methods[m];
        const QString nome = QString::fromUtf8(metodo.name);
        const QString retorno = nome + QStringLiteral("Result");
        r.interfaces.RegisterMethodInfo(interface, nome, QString(),
                                        attributeText({{QStringLiteral("ReturnName"), retorno}}),
                                        flags::Optional | flags::Nillable);
        for (int p = 0; p < metodo.paramCount; ++p) {
            const EntradaParametro e = entradaParametro(metodo.params[p], uris);
            if (e.registrada)
                r.interfaces.RegisterParamInfo(interface, nome, QString::fromUtf8(metodo.params[p].name), QString(),
                                               e.atributos, e.flags);
        }
        // Uses the same name as ReturnName above, so the two must stay equal: operation "Envia"
        // gives "EnviaResult" in both.
        r.interfaces.RegisterParamInfo(interface, nome, retorno, QString(), resultado, flags::Nillable);
    }
    RegistraTiposCatalogos(catalogos, contrato, r.tipos, r.namespaces);
}
