#pragma once
// What the Ravex 2.0 operations share: the description of one call whose returned id is written
// back, and the reads of their datasets' fields.

#include "rest_operation.h"

#include "db/query.h"

#include <QString>
#include <QVariant>

namespace monitoring {

// A host key as the statements bind it.
QVariant chave(double valor);

QString campo(const platform::db::Query& q, const char16_t* nome);
bool nulo(const platform::db::Query& q, const char16_t* nome);

// `tabela`.ID_INTEGRACAO_RAVEX = the answer's `campoResposta` where `coluna` = `valor`.
GravacaoRetorno idRavex(const char* tabela, const char* coluna, double valor, const char* campoResposta = "data");

// The texts of one Ravex operation.
struct TextosOperacao {
    const char* recurso;
    QString inicio, sucesso;
    const char* descricaoLog;
    const char* pendente;
    const char* prefixoFalha;
};

// A Ravex operation: the returned id is written back and is its log row's key unless `chave`.
Operacao operacaoRavex(const TextosOperacao& t, Json corpo, GravacaoRetorno gravacao, const QString& chave = {});

}  // namespace monitoring
