#pragma once
// The PathFind remittance files (clients, products, orders with their items, vehicles): fixed-width
// Windows-1252 lines ending CR LF, from datasets the route screen prepares. No widget in here.

#include "progresso.h"

#include "db/query.h"

#include <QStringList>
#include <functional>

// A fixed-width field: the value trimmed; "A" blanks after it, "N" zeros in front; then cut to
// `Tamanho` keeping the leftmost characters. Throws for an "N" value that cannot be represented:
// negative, or with more digits before its decimal mark than the field holds.
QString formatarCampo(const QString& Valor, int Tamanho, QChar Tipo);

// "<Nome>-dd-mm-yyyy.txt" in `Pasta` ("REMESSA_CLIENTE", "Pedido"...), or with "_1", "_2" ... before
// ".txt" while that name exists: an existing file is never replaced.
QString nomeArquivoRemessa(const QString& Pasta, const QString& Nome, const QDate& Data);

// The writers' frame, shared with the Roadnet writers. Each line of a file is written through this.
class LinhasRemessa {
public:
    virtual ~LinhasRemessa() = default;
    // Appends `Linha` and CR LF, in Windows-1252, to the file `Arquivo` (index into the names).
    virtual void escreve(int Arquivo, const QString& Linha) = 0;
};
// Closes `q`, opens it through `Abre`, creates the folder with its parents, names and creates one
// new file per entry of `Nomes`, and calls `PorRegistro` on each record of `q`; gives the full paths.
// On any error every file is removed, "Não foi possível gerar o arquivo de remessa para <Assunto>!
// ..." is shown and the list is empty. `q` is closed at the end.
QStringList gravaArquivosRemessa(const QString& Pasta, const QStringList& Nomes, const QString& Assunto,
                                 platform::db::Query& q, Progresso& progresso, const std::function<void()>& Abre,
                                 const std::function<void(LinhasRemessa&)>& PorRegistro);
// The client line (237 characters) of the record `Clientes` stands on; Roadnet takes its
// coordinates with "," for ".".
QString linhaClientePathFind(const platform::db::Query& Clientes, bool CoordenadasComVirgula);

// Each writer opens its query (setting CODIGO_EMPRESA where it takes a company), creates the
// folder with its parents, writes its file and gives its full path. A writer that fails shows
// "Não foi possível gerar o arquivo de remessa para ...", removes its file and gives an empty text.
QString gerarRemessaClientesPathFind(const QString& Pasta, int Empresa, platform::db::Query& Clientes,
                                     Progresso& progresso);
// Modo 0 (export) sets CODIGO_EMPRESA; modo 1 (initial load) opens the query as prepared and ends
// with "Arquivo gerado com sucesso!".
QString gerarRemessaProdutosPathFind(const QString& Pasta, int Empresa, int Modo, platform::db::Query& Produtos,
                                     Progresso& progresso);
// One line per order: its part, then one part per item of `Itens`, reopened per order with
// CODIGO_EMPRESA and SEQUENCIAL_PEDIDO. Ends with "Arquivos gerados com sucesso!".
QString gerarRemessaPedidosPathFind(const QString& Pasta, int Empresa, platform::db::Query& Pedidos,
                                    platform::db::Query& Itens, Progresso& progresso);
QString gerarRemessaVeiculosPathFind(const QString& Pasta, platform::db::Query& Veiculos, Progresso& progresso);
