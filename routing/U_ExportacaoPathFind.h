#pragma once
// The PathFind remittance files (clients, products, orders with their items, vehicles): fixed-width
// Windows-1252 lines ending CR LF, from datasets the route screen prepares. No widget in here.

#include "progresso.h"

#include "db/query.h"

// A fixed-width field: the value trimmed; "A" blanks after it, "N" zeros in front; then cut to
// `Tamanho` keeping the leftmost characters. Throws for an "N" value that cannot be represented:
// negative, or with more digits before its decimal mark than the field holds.
QString formatarCampo(const QString& Valor, int Tamanho, QChar Tipo);

// "REMESSA_<TIPO>-dd-mm-yyyy.txt" in `Pasta`, or with "_1", "_2" ... before ".txt" while that
// name exists: an existing file is never replaced.
QString nomeArquivoRemessa(const QString& Pasta, const QString& Tipo, const QDate& Data);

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
