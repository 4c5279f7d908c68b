#pragma once
// Start-up and shut-down of the SOAP contract units that a library carries. The library calls
// RegistraContratosSoap once at load, before anything uses the registries, and
// FinalizaContratosSoap at unload. Each unit registers under its own initialisation counter, so a
// second run registers nothing; unloading removes nothing from the registries.

// Runs the units' registrations in the order the libraries load them: Ravex, SafeTrace, loads,
// NF-e, CT-e, MDF-e, NF-e query, the maker's NF-e service, PamCard, insurance endorsement.
void RegistraContratosSoap();
// Runs the units' finalisations in the reverse order.
void FinalizaContratosSoap();
