#pragma once
// One trip-monitoring operation as data: what the shared call template needs to build the
// request, judge the answer, write the outside id back and report. Operations are added as
// descriptions, never as copies of the template.

#include "json_campos.h"
#include "progress_log.h"

#include "db/params.h"
#include "net/url_encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace monitoring {

// How the catalogue address (URL + STORED_PROCEDURE) becomes the request's address. Every value
// travels percent-encoded as one path segment, or form-encoded in the query.
struct RegraEndereco {
    enum class Tipo { Inalterado, Anexar, Substituir, Consulta };
    Tipo tipo = Tipo::Inalterado;
    QString valor;                                 // Anexar
    QList<std::pair<QString, QString>> trocas;     // Substituir: placeholder, value (every occurrence)
    platform::net::NameValuePairs consulta;        // Consulta: appended as "name=value&..."

    static RegraEndereco anexar(QString v) { return {Tipo::Anexar, std::move(v), {}, {}}; }
    static RegraEndereco substituir(QList<std::pair<QString, QString>> t) { return {Tipo::Substituir, {}, std::move(t), {}}; }
    static RegraEndereco comConsulta(platform::net::NameValuePairs c) { return {Tipo::Consulta, {}, {}, std::move(c)}; }
};

// When an answer counts as a success.
struct TesteSucesso {
    enum class Tipo {
        Ravex,          // status 200 and "success" "true"
        StatusExato,    // one of `status`
        IdNaoVazio,     // `campo` (first match anywhere) not empty
        StatusTopo,     // one of `status`, or the top-level "status" member one of `valores`
    };
    Tipo tipo = Tipo::Ravex;
    QList<int> status;
    QString campo;
    QStringList valores;
};

// The write-back of a success: `sql` (an UPDATE with bound values) runs with `params` and, bound
// as `parametroResposta` when one is named, the answer's `campoResposta` (first match,
// getCamposJsonString). `avulsa`: runs on its own before the log row, outside its transaction.
struct GravacaoRetorno {
    QString sql{};
    platform::db::Params params{};
    QString campoResposta{};
    QString parametroResposta{};
    bool avulsa = false;
    QStringList maisSql{};  // run after `sql`, in order, with the same values
};

// An answer whose top-level "status" is a text that `TesteSucesso::valores` lacks.
enum class OutroStatus {
    Falha,      // the failure path
    Pendente,   // `mensagemPendente` in the highlight colour; true, no row
    Recusada,   // red "statuscode: " + status + " error: " + answer; true, no row
};

// An answer that fails the success test otherwise (a search that finds nothing, a refused send).
enum class Recusa {
    Falha,            // the failure path
    Aviso,            // `mensagemRecusa` in the highlight colour; true, no row
    Resposta,         // the answer text in red; true, no row
    RespostaFalse,    // the same only when its "success" is "false", else nothing; true, no row
};

// An answer as an operation's own reading sees it: status, answer text, the request's address and
// body text.
struct RespostaChamada {
    int status = 0;
    QString texto;
    QString endereco;
    QString corpo;
};

struct Operacao {
    QString recurso;                 // catalogue resource name
    QString recursoRegistro;         // vRecurso of the call record; empty: `recurso`
    QString recursoFalha;            // vRecurso of a failure after the request; empty: as above
    QString mensagemInicio;          // black, first line of the call
    QByteArray metodo = QByteArrayLiteral("POST");
    RegraEndereco endereco;
    std::optional<Json> corpo;       // none: "{}" in the log, and no body on the wire for a GET
    std::optional<QString> corpoTexto;  // the body as a fixed text, instead of `corpo`
    bool envioEndereco = false;      // log rows record the address as the request ("Apenas url: " + it on a failure)
    bool trafegus = false;           // carries X-App-Trafegus
    TesteSucesso sucesso;
    std::optional<GravacaoRetorno> gravacao;
    QString mensagemSucesso;         // none when empty
    Cor corSucesso = Cor::Verde;
    OutroStatus outroStatus = OutroStatus::Falha;
    QString mensagemPendente;
    // Runs on a success before the write-back and the log row; anything it throws takes the
    // failure path of this call, with this call's status and answer.
    std::function<void(const QString& resposta)> aoSucesso;
    bool registraSucesso = true;     // a success writes its log row
    QString descricaoLog;            // log row of a success
    QString campoDescricao;          // the row's description is this answer member instead
    QString chave;                   // CHAVE of that row
    bool chaveRetornada = false;     // CHAVE is the written-back id instead
    QString campoChave;              // CHAVE is this answer member (first match) instead
    bool semSucessoRetornaFalso = false;  // an answer that fails the test returns false: no line, no row
    QString textoPendente;           // vIdentificador of a failure
    QString prefixoFalha;
    QString sufixoFalha = QStringLiteral(", verifique no console de integração");
    bool abortaNaFalha = true;       // else returns false
    // A failure that returns false writes its own log row (key `chaveFalha`); one that ends the
    // run leaves its row to the entry run.
    bool registraFalha = false;
    QString chaveFalha;
    Recusa recusa = Recusa::Falha;
    QString mensagemRecusa;
    bool erroNaRecusa = false;       // a refusal sets vErro
    bool erroNaFalha = false;        // the failure path sets vErro
    // A missing login or resource shows its messages, sets vErro and returns false instead of
    // ending the run; nothing is sent either way.
    bool pendenciaSemAbortar = false;
    bool envioVazioNaFalha = false;  // vJsonEnvio of a failure stays empty
    bool recursoPendenteLevanta = false;  // a resource missing from the catalogue raises its text, not shown in red
    // Reads an answer (JSON object or no JSON) before the success test: a value ends the call with
    // it; nullopt leaves the answer to the test. A database error in it takes the failure path.
    std::function<std::optional<bool>(const RespostaChamada&)> leitura;
};

}  // namespace monitoring
