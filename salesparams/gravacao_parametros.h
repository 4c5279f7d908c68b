#pragma once
// The save of a parameter row without a screen: MainTableBeforePost runs, in the order of the
// handler's 48 steps, the checks, derived values and jobs that the tabs declare (RegraGravacao).
// A refusal shows its box with OK, selects its tab, focuses its control when it can take the
// focus and aborts the post silently; what earlier steps wrote stays in the row.
//
// A tab adds a rule to its step:
//
//     {15, naoExisteEm(kCategoriaTransferencia, "CATEGORIA_TRANSFERENCIA",
//                      {MessageKind::Error, mensagens::CategoriaSaidaInvalida})},
//
// Rules of one step run in the order of the tabs' sections (AbaEditor::secao), then as declared.

#include "contexto_editor.h"

#include "ui/dialogs.h"

#include <functional>
#include <optional>

using Verificacao = std::function<void(EditorContext&)>;
using Condicao = std::function<bool(EditorContext&)>;

struct Recusa {
    platform::ui::MessageKind tipo = platform::ui::MessageKind::Error;
    QString mensagem{};
    QString aba{};         // tab selected first ("" none)
    QString controle{};    // control focused ("" none)
    QString linhaGrade{};  // row of a vertical grid focused with it
};

// Shows the refusal and aborts silently (platform::Abort).
[[noreturn]] void recusa(EditorContext& ctx, const Recusa& r);

struct RegraGravacao {
    double passo = 0;  // the handler's step; 11.1 ... 11.4 order the parts of a step
    Verificacao executa{};
};

// "SELECT campo FROM tabela WHERE chave = :VALOR [AND (condicao)]".
QString consultaPorChave(const QString& tabela, const QString& campo, const QString& chave, const QString& condicao = {});
// The first column of the first row of `sql`, binding :VALOR and :EMPRESA; nothing when no row.
std::optional<QVariant> primeiraLinha(platform::db::Session& sessao, const QString& sql, const QVariant& valor,
                                      const QVariant& empresa);

// Whether the host's invoicing method is "M" (CONFIG_TARVO.calculo_faturamento).
bool calculoFaturamentoMetodoM(platform::db::Session& sessao);

// The account check of "Grava": POSSUI_CENTRO_CUSTO and CODIGO_CONTA_CONTABIL of the active
// account visible to finance, without children, of the session's company or of a company whose
// branch it is; none found counts as an account without cost centre.
struct ContaContabil {
    bool possuiCentroCusto = false;
    QVariant codigo{};
};
ContaContabil consultaContaContabil(platform::db::Session& sessao, const QVariant& conta);

// The handler's steps, 1 to 48, by what they guard.
const QStringList& passosGravacao();

// ---- Rule kinds. A condition of the row is a Condicao; the value tested is the row's column.

// Column equals a number (its numeric value; Null is 0).
Condicao igual(const QString& coluna, double valor);
// Column equals a text.
Condicao igualTexto(const QString& coluna, const QString& valor);
Condicao nulo(const QString& coluna);
// Null or 0.
Condicao nuloOuZero(const QString& coluna);
Condicao e(Condicao a, Condicao b);
Condicao nao(Condicao a);

// Runs `v` only when `c` holds.
Verificacao quando(Condicao c, Verificacao v);
// Refuses when `quando` holds.
Verificacao recusaQuando(Condicao quando, Recusa r);
// Refuses when `quando` holds and one of `colunas` is null.
Verificacao obrigatorioQuando(Condicao quando, QStringList colunas, Recusa r);
// Refuses when the column is not null and outside [minimo, maximo].
Verificacao faixa(const QString& coluna, double minimo, double maximo, Recusa r);
// Refuses when the column is not null and `sql` (binding :VALOR and :EMPRESA, the row's company)
// returns no row.
Verificacao existeEm(const QString& sql, const QString& coluna, Recusa r);
// Refuses when `sql` (binding :VALOR and :EMPRESA) returns a row.
Verificacao naoExisteEm(const QString& sql, const QString& coluna, Recusa r);
// The entity of the code (ID_ENTIDADE of `tabela` by `chave`) is inactive; runs only for a code
// that is not null and not 0; a code whose entity is missing counts as inactive.
Verificacao entidadeAtiva(const QString& coluna, const QString& tabela, const QString& chave, Recusa r);
// CategoriaPedidoAtiva (which shows its own message) on insert or when the value changed.
Verificacao categoriaPedidoAtiva(const QString& coluna, Recusa focoAoRecusar);
// LayoutEtiquetaAtivo of the column is 0 (not null columns only).
Verificacao layoutAtivo(const QString& coluna, Recusa r);
// An active entry category of TARVO_MAT.CATEGORIA_NOTA_ENTRADA (missing counts as inactive).
Verificacao categoriaEntradaAtiva(const QString& coluna, Recusa r);
// An active commitment of TARVO_GER.EMPENHO (ATIVO 1, TIPO_EMPENHO_FINANCEIRO 1).
Verificacao empenhoAtivo(const QString& coluna, Recusa r);
// The expense type of TARVO_FRO.TIPO_DESPESA by CODIGO_DESPESA: refused when missing or not
// credit ("C"); its SEQUENCIAL_TIPO_DESPESA goes to `colunaId`. A null code clears `colunaId`.
Verificacao despesaCredito(const QString& coluna, const QString& colunaId, Recusa naoEncontrada, Recusa naoCredito);
// `colunaId` := `campo` of `tabela` where `chave` = the column (Null when the column is null or
// nothing is found); `condicao` is a fixed extra condition.
Verificacao idPorConsulta(const QString& coluna, const QString& tabela, const QString& chave, const QString& campo,
                          const QString& colunaId, const QString& condicao = {});
// Clears `colunas` when `ligado` does not hold.
Verificacao limpaQuandoDesligado(Condicao ligado, QStringList colunas);
// Only when the unified chart of accounts is on.
Verificacao comPlanoUnificado(Verificacao v);

// ---- The pipeline.

// Every rule of the tabs, in running order (by step, then section, then declaration).
QList<RegraGravacao> regrasGravacao();
// MainTableBeforePost: the refusal of a second row for the company, then every rule.
void MainTableBeforePost(EditorContext& ctx);
