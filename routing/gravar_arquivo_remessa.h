#pragma once
// Writes the generic planner's fixed-width files and the Visilog workbooks from lists of entries,
// into the export folder of the company's parameter row. No widget in here: questions and messages
// go through the dialog service, progress through the screen's progress interface.

#include "progresso.h"
#include "remessa_entradas.h"

#include <QDateTime>
#include <optional>

// Raised after a refusal that showed its own message: the run ends without a further one.
struct ExecucaoInterrompida {};

// "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o ..." for an empty folder: shown, then the
// run stops (ExecucaoInterrompida).
void verificaPastaExportacao(const QString& Pasta);

struct DestinoRemessa {
    QString pasta;           // CAMINHO_GRAVACAO_ARQUIVO_EXP, as stored
    QDateTime dataServidor;  // the stamp of the names
    Progresso& progresso;
};

// "ddmmyyyy_hhnnss", without the time at exactly midnight.
QString carimboRemessa(const QDateTime& DataServidor);

// Each writes one file and gives its name (without the folder), after the common start (folder
// check, progress). Text files: a file that cannot be written whole is removed and the error
// goes on. Workbooks: nothing when the user would not replace an existing file or the save
// failed ("Erro ao Salvar o arquivo no caminho ..." shown); the caller records none of its entries.
QString gravarArquivoRemessa(const ListaRemessa<TPedidoRoteirizador>& Lista, const DestinoRemessa& Destino);    // "PED....txt"
QString gravarArquivoRemessa(const ListaRemessa<TClienteRoteirizador>& Lista, const DestinoRemessa& Destino);   // "CLI....txt"
std::optional<QString> gravarArquivoRemessa(const ListaRemessa<TPedidoRastreador>& Lista, const DestinoRemessa& Destino);   // "PED....xls"
std::optional<QString> gravarArquivoRemessa(const ListaRemessa<TClienteRastreador>& Lista, const DestinoRemessa& Destino);  // "CLI....xls"
