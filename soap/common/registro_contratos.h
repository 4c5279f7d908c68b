#pragma once
// Start-up and shut-down of the SOAP contract units that a library carries. The library calls
// RegistraContratosSoap once at load, before anything uses the registries, and
// FinalizaContratosSoap at unload. Each unit registers under its own initialisation counter, so a
// second run registers nothing; unloading removes nothing from the registries.

#include "soap/common/namespaces_soap.h"

#include "platform/soap/invokable_registry.h"
#include "platform/soap/registry_dump.h"
#include "platform/soap/remotable_registry.h"

#include <QStringList>

// Where a contract unit registers, and the namespaces it names.
struct RegistrosSoap {
    platform::soap::InvokableRegistry& interfaces = platform::soap::InvRegistry();
    platform::soap::RemotableTypeRegistry& tipos = platform::soap::RemClassRegistry();
    const NamespacesSoap& namespaces = namespacesSoap();
};

// Takes the namespaces from the deployment's settings, then runs the units' registrations in the
// order the libraries load them: Ravex, SafeTrace, loads, NF-e, CT-e, MDF-e, NF-e query, the
// maker's NF-e service, PamCard, insurance endorsement, postal code, Visilog routes.
void RegistraContratosSoap();
// Runs the units' finalisations in the reverse order.
void FinalizaContratosSoap();

// The units, in load order.
QStringList unidadesSoap();
// One unit's registration into `registros`, outside its counter. Throws platform::Error for a
// unit this library does not carry.
void RegistraUnidadeSoap(const QString& unidade, const RegistrosSoap& registros);
// Per unit: its counter and what it added when it first registered in this library.
QList<platform::soap::UnitSummary> resumoUnidadesSoap();
// Writes this library's registries to `arquivo`, whole or not at all. Throws platform::Error.
void GravaRegistrosSoap(const QString& arquivo);
// The body of a library's SoapRegistryDump export: `inicia` (the library's start-up), then
// GravaRegistrosSoap with the UTF-8 path; 0 when written, 1 when anything failed.
int exportaRegistrosSoap(const char* arquivo, void (*inicia)());
