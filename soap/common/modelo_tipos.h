#pragma once
// The catalogue of the transport platform's shared data model, as the generator writes it from the
// type descriptions in soap/common/tipos: per group (one description file) its types in order, each
// with the namespace, names and contracts its registration needs.

#include "platform/soap/type_info.h"

#include <span>

enum class PapelNamespace : quint8 {
    DataContract,        // the data-contract base URI followed by the CLR namespace
    SerializacaoArrays,  // arrays of int, string and anyType
    Mensagem,            // StreamBody
    Servico,             // the platform's default service namespace
    SafeTrace,           // the SafeTrace service's own namespace
    PamCard,             // the PamCard service's own namespace
    Ravex,               // the Ravex service's own namespace
    Uri,                 // a namespace given as it is (namespaceClr holds the URI)
};

// The contracts of the transport platform that register the shared types; a type names the
// contracts that register it as a set of these bits.
enum ContratoSoap : quint8 {
    ContratoNFe = 1,
    ContratoCTe = 2,
    ContratoMDFe = 4,
    ContratoCargas = 8,
};

// A type of the transport platform's family is described under the names it takes in a contract
// without another type of its XML name. A contract that has one registers it under its own name
// instead (an enumeration or array its full name, an element class its full name + "Element") with
// the XML name as external name; a data class always has its own name.
struct DescricaoTipo {
    const platform::soap::TypeInfo* tipo;
    PapelNamespace papel;
    const char* namespaceClr;  // PapelNamespace::Uri: the URI itself
    const char* nomeInterno;
    const char* nomeExterno;  // null when the XML name is the internal name
    // Records only: the element class and its names.
    const platform::soap::ClassInfo* classeElemento;
    const char* nomeInternoElemento;
    const char* nomeExternoElemento;
    quint8 contratos;
    // Records: the array properties whose item name is not registered, bit i for property i.
    quint64 semNomeItem = 0;
    bool familia = false;
};

struct GrupoTipos {
    const char* nome;
    std::span<const DescricaoTipo> tipos;
};

// Every group, in the order the registrations run through them.
std::span<const GrupoTipos> gruposModeloComum();
