#pragma once
// The Roadnet remittance files: clients in the PathFind client layout, products, orders and their
// items as ";"-separated lines, in the PathFind writers' frame (folder, names, code page, CR LF,
// progress, errors). No widget in here.

#include "progresso.h"

#include "db/query.h"

// The PathFind client file with "," for "." in LATITUDE and LONGITUDE; ends with "Arquivo gerado
// com sucesso!". Gives the full path; empty after an error, which was shown.
QString gerarRemessaClientesRoadnet(const QString& Pasta, int Empresa, platform::db::Query& Clientes,
                                    Progresso& progresso);
// CODIGO_PRODUTO ";" DESCRICAO ";" as the query gives them. Modo 0 sets CODIGO_EMPRESA, any other
// opens the query as prepared; ends with "Arquivo gerado com sucesso!".
QString gerarRemessaProdutosRoadnet(const QString& Pasta, int Empresa, int Modo, platform::db::Query& Produtos,
                                    Progresso& progresso);
// "Pedido" and "Produto" written together, each named on its own; the items numbered over the
// whole file. Gives the full path of the "Pedido" file; after an error both files are removed and
// the path is empty. Ends with "Arquivos gerados com sucesso!".
QString gerarRemessaPedidosRoadnet(const QString& Pasta, int Empresa, platform::db::Query& Pedidos,
                                   platform::db::Query& Itens, Progresso& progresso);
