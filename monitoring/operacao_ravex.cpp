/*
 * Builds the description of one Ravex call whose answer carries an id to store in the host table.
 * idRavex supplies the write-back, and operacaoRavex joins it to the call's texts, body and log
 * key.
 */
#include "operacao_ravex.h"

using platform::db::Query;

namespace monitoring {

QVariant chave(double valor) { return QVariant(qint64(valor)); }

QString campo(const Query& q, const char16_t* nome) { return q.FieldByName(QString::fromUtf16(nome)).AsString(); }
bool nulo(const Query& q, const char16_t* nome) { return q.FieldByName(QString::fromUtf16(nome)).IsNull(); }

GravacaoRetorno idRavex(const char* tabela, const char* coluna, double valor, const char* campoResposta) {
    // The column name also serves as the bind name, so a coluna of SEQUENCIAL_PEDIDO ends in
    // "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO". Both names go into the statement unescaped
    // and must be constants of the code.
    const QString sql = QStringLiteral("UPDATE %1 SET ID_INTEGRACAO_RAVEX = :ID_INTEGRACAO_RAVEX WHERE %2 = :%2")
                            .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    return {sql, {{QString::fromLatin1(coluna), chave(valor)}}, QString::fromLatin1(campoResposta),
            QStringLiteral("ID_INTEGRACAO_RAVEX")};
}

Operacao operacaoRavex(const TextosOperacao& t, Json corpo, GravacaoRetorno gravacao, const QString& chave) {
    Operacao op;
    op.recurso = QString::fromLatin1(t.recurso);
    op.mensagemInicio = t.inicio;
    op.corpo = std::move(corpo);
    op.sucesso.tipo = TesteSucesso::Tipo::Ravex;
    op.gravacao = std::move(gravacao);
    op.mensagemSucesso = t.sucesso;
    op.descricaoLog = QString::fromUtf8(t.descricaoLog);
    op.chave = chave;
    // With no host key given, the log row is keyed by the id the answer returns.
    op.chaveRetornada = chave.isEmpty();
    op.textoPendente = QString::fromUtf8(t.pendente);
    op.prefixoFalha = QString::fromUtf8(t.prefixoFalha);
    return op;
}

}  // namespace monitoring
