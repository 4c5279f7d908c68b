// Tab "Crédito e Cobrança": blocking and unblocking of clients, greatest accumulation and greatest
// exposure, collection follow-up and the due-date reminder; the server jobs of a save.
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheParticipaCreditoCobranca.h"
#include "U_ParametrosVendaDetalheReprocessar.h"
#include "abas_editor.h"
#include "jobs_parametros.h"
#include "mensagens_editor.h"

#include "C_PesquisaGlobalXE.h"
#include "biblioteca_xe.h"
#include "core/error.h"
#include "db/session.h"
#include "ui/data_controls.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Used both as the page of the tab's descriptor and as the parent of the inner page control, so
// the two stay in step through this one constant.
const QString kAba = QStringLiteral("TabSheet9");
// Written into ROTINA_BLOQUEIO_INADIMPLENCIA when the routine edit is found empty; a routine
// already typed there is left alone.
const QString kRotinaPadrao = QStringLiteral("TARVO_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA");

// Shared by the four situation lookups through situacao(). The literal holds accented aliases, so
// it has to be turned into a QString with fromUtf8, not as Latin-1.
constexpr auto kSituacoes = R"(SELECT CODIGO_SITUACAO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.SITUACAO_CLIENTE)";

// The filter on ID_PROCESSO_NOTIFICACAO has to match the condicao of the autoTexto lookup below.
// If the two differed, the search could offer a text that the check on the typed code then
// rejects.
constexpr auto kAutoTextos = R"(SELECT ID_AUTO_TEXTO AS "Código", NOME AS "Descrição", ASSUNTO AS "Assunto"
  FROM TARVO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = 1
 ORDER BY ID_AUTO_TEXTO)";

// DBA_USERS is an Oracle dictionary view, so the session's account needs the right to read it.
// Locked or expired accounts, and those with another default tablespace, are not offered.
constexpr auto kUsuariosBanco = R"(SELECT USERNAME AS "Usuário"
  FROM DBA_USERS
 WHERE ACCOUNT_STATUS = 'OPEN'
   AND DEFAULT_TABLESPACE = 'USERS')";

// The collection users have no key of their own: a row is its ROWID.
constexpr auto kUsuariosCobranca = R"(SELECT ROWID LINHA, U.*
  FROM TARVO_VEN.PARAMETROS_USUARIO_COBRANCA U
 WHERE U.CODIGO_EMPRESA = :CODIGO_EMPRESA)";
// Takes the company from the editor and the user name from the search; the new row's ROWID becomes
// known when the list is reopened.
constexpr auto kIncluiUsuario = R"(INSERT INTO TARVO_VEN.PARAMETROS_USUARIO_COBRANCA (CODIGO_EMPRESA, USUARIO)
VALUES (:CODIGO_EMPRESA, :USUARIO))";
// LINHA is the ROWID read with the list, so the statement hits exactly the row shown and needs no
// company or user name in its condition.
constexpr auto kExcluiUsuario = R"(DELETE FROM TARVO_VEN.PARAMETROS_USUARIO_COBRANCA WHERE ROWID = :LINHA)";

// The list's query is fetched by this name when it is set up, when it is opened on show, and when
// a user is added or removed. All of them must get the same query, hence one constant.
const QString kUsuariosCobrancaDataset = QStringLiteral("QParametroUsuarioCobranca");

// Builds the lookup of one situation field. The fields differ in column, edit, button and label,
// while search, table and key are the same for all. The key is the code the user types,
// CODIGO_SITUACAO; the internal id is filled in later, on save, by idSituacao().
DescritorLookup situacao(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                         const QString& descricao) {
    // Designated initializers must follow the order in which DescritorLookup declares its members,
    // so a new one cannot be put just anywhere in this list.
    return {.coluna = coluna, .edit = edit, .botao = botao, .rotulo = rotulo, .colunaDescricao = descricao,
            .pesquisa = QString::fromUtf8(kSituacoes), .operadorPadrao = 1,
            .tabela = QStringLiteral("TARVO_FIN.SITUACAO_CLIENTE"), .campo = QStringLiteral("DESCRICAO"),
            .chave = QStringLiteral("CODIGO_SITUACAO")};
}

// The service group of a job: its number, last and next run, and the hour edit.
QList<DescritorCampo> servico(const QString& grupo, const QString& sufixo, const QString& numero, const QString& ultima,
                              const QString& proxima, const QString& edtHora, const QString& textoHora,
                              const QString& colunaHora, bool horaHabilitada) {
    // The suffix makes the label names unique per job: "Pontualidade" gives lblIdJobPontualidade,
    // lblUltimaExecucaoPontualidade and lblProximaExecucaoPontualidade. The hour edit gets its
    // full name instead, because the names in use follow no common pattern (edtHoraPontualidade,
    // edtHrExec). It also takes two columns, one for the text of the hour and one for the hour
    // itself.
    return {
        campo(grupo, QStringLiteral("ID Job"), QStringLiteral("lblIdJob") + sufixo, numero, TipoCampo::Rotulo),
        campo(grupo, QStringLiteral("Última Execução"), QStringLiteral("lblUltimaExecucao") + sufixo, ultima, TipoCampo::Rotulo),
        campo(grupo, QStringLiteral("Próxima Execução"), QStringLiteral("lblProximaExecucao") + sufixo, proxima, TipoCampo::Rotulo),
        hora(grupo, QStringLiteral("Horário Execução"), edtHora, textoHora, colunaHora, horaHabilitada),
    };
}

// The descriptor comes in by value, so the change is made to a copy that is handed back. This lets
// the call wrap campo() or marcador() directly inside an initializer list.
DescritorCampo desabilitado(DescritorCampo c) {
    // This is just the starting state; the rules in a.regras switch the control on when the box
    // that governs it is checked.
    c.habilitado = false;
    return c;
}

// The parent must already have a layout, since the button is added through pai->layout() without a
// test for null. The parent also owns the button, so callers need not delete it. The object name
// matters: the enabling rules refer to the buttons by it.
QToolButton* botao(QWidget* pai, const QString& nome, const QString& caption, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(dica);
    // Starts off, like the fields made with desabilitado(), until a rule finds its box checked.
    b->setEnabled(false);
    pai->layout()->addWidget(b);
    return b;
}

// Creates the sub-form, shows it modally and releases it, also when an error interrupts.
template <class Form>
void mostra(TF_ParametrosVendaDetalhe& ed, const std::function<void(Form&)>& prepara = {}) {
    // The editor is the form's parent, but the form is not left to it: without the guard below,
    // each opening would leave one more hidden form alive until the editor closes.
    auto* f = new Form(&ed);
    // Runs on return and when prepara or showModal throws. Deleting a child also takes it off its
    // parent's list, so the editor will not delete it again.
    const auto libera = qScopeGuard([f] { delete f; });
    // An empty std::function tests false, so forms that need no preparation are opened by leaving
    // the argument out.
    if (prepara)
        prepara(*f);
    // The form has to stay alive until the modal call is over, and the guard releases it only
    // after that.
    dialogs().showModal(*f);
}

// Adds the chosen database user to the collection users of the current company. The row is written
// straight through the session, not through the list's query, so the list has to be read again
// afterwards.
void incluiUsuarioCobranca(TF_ParametrosVendaDetalhe& ed) {
    const QVariant usuario = F_PesquisaGlobalXE->Open(QString::fromUtf8(kUsuariosBanco), 1, 1, 2, pgWordSearch, {});
    // A null result means no user was chosen; the table is left untouched and the list is not
    // reopened.
    if (usuario.isNull())
        return;
    ed.sessao().execute(QString::fromUtf8(kIncluiUsuario),
                        {{QStringLiteral("CODIGO_EMPRESA"), ed.empresa()}, {QStringLiteral("USUARIO"), usuario}});
    // Reopening fires the AfterOpen set in monta, which reloads the grid with the new row and its
    // ROWID.
    ed.reabreComEmpresa(ed.detalhe(kUsuariosCobrancaDataset));
}

// Removes the row under the list's cursor. It relies on the grid and the query being kept on the
// same row, which monta arranges with followQueryCursor.
void excluiUsuarioCobranca(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kUsuariosCobrancaDataset);
    // With the query closed or the list empty there is no current row whose ROWID could be read,
    // so the button does nothing and asks nothing.
    if (!q.Active() || q.IsEmpty())
        return;
    // Asked before the delete is executed, so a refusal leaves both the table and the position in
    // the list as they were.
    if (!dialogs().confirm(mensagens::ExcluirUsuarioCobranca))
        return;
    // LINHA is hidden in the grid but still part of the query; dropping it from the SELECT would
    // break this delete.
    ed.sessao().execute(QString::fromUtf8(kExcluiUsuario),
                        {{QStringLiteral("LINHA"), q.FieldByName(QStringLiteral("LINHA")).Value()}});
    // The deleted row is still in the query's result until it is read again, and a second click
    // would otherwise use its old ROWID.
    ed.reabreComEmpresa(q);
}

// The auto-text of the due-date reminder: 0 or empty clears its name; one of another process
// counts as not found.
void saiAutoTextoLembrete(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // The code is read from the row, not from the edit. Null and 0 are treated alike as "no text
    // chosen": the description column is emptied and no query is run.
    const auto codigo = ed.linha().FieldByName(d.coluna);
    if (codigo.IsNull() || codigo.AsFloat() == 0) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    // The outer optional tells whether a row was found, the inner QVariant holds its name. A text
    // that exists with a null name is therefore found and does not lead to the warning. Table,
    // field, key and condition come from the descriptor, so the filter on the process applies here
    // too.
    const std::optional<QVariant> nome =
        primeiraLinha(ed.sessao(), consultaPorChave(d.tabela, d.campo, d.chave, d.condicao), codigo.Value(), ed.empresa());
    if (!nome) {
        // Clears the label itself and does not write to the row, so the name of the previous text
        // no longer stands beside a code that was not found.
        ed.controle<QLabel>(d.rotulo)->clear();
        dialogs().warning(mensagens::AtencaoAutoTextoNaoLocalizado);
        // Throwing after the warning keeps the last step from running: nome holds no value here
        // and must not be dereferenced.
        throw platform::Abort();
    }
    ed.escreve(d.colunaDescricao, *nome);
}

// A situation code typed on the tab becomes the stored situation id.
Verificacao idSituacao(const QString& codigo, const QString& id) {
    // The tab shows codes, but the parameters store ids. The query looks in situacao_cliente for
    // the row whose codigo_situacao equals the typed code and takes its
    // sequencial_situacao_cliente into the id column. For the overdue block, that means from
    // CODIGO_SITUACAO to SITUACAO_CLIENTE_AUTO_BLOQUEIO.
    const Verificacao v = idPorConsulta(codigo, QStringLiteral("tarvo_fin.situacao_cliente"), QStringLiteral("codigo_situacao"),
                                        QStringLiteral("sequencial_situacao_cliente"), id);
    // The inner check is passed over when the row being saved has no such code column, leaving the
    // stored id as it is. Both captures are copies because the returned function outlives this
    // call.
    return [v, codigo](EditorContext& ctx) {
        if (ctx.linha().HasField(codigo))
            v(ctx);
    };
}

}  // namespace

// Describes the tab without touching a form: it fills an AbaEditor with containers, fields,
// lookups and rules, plus functions that receive the editor when they are run. Those functions are
// called after this one has returned, so they must capture its locals by value.
AbaEditor abaCreditoCobranca() {
    // These names are given as parents again and again below; a field or group placed under a name
    // that no container has would have nowhere to go.
    const QString paginas = QStringLiteral("pgCreditoCobranca");
    const QString bloqueio = QStringLiteral("TabSheet29");
    const QString acumulo = QStringLiteral("tbsMaiorAcumulo");
    const QString cobranca = QStringLiteral("TabSheet30");
    const QString lembrete = QStringLiteral("TabSheet31");

    AbaEditor a;
    a.pagina = kAba;
    a.secao = 8;
    // The nesting is page control, page, group, service group, each pointing to its parent by
    // name, and a parent is listed before its children. Entries without a type rely on the
    // descriptor's default. An empty caption is used for groups whose first field is the box that
    // activates them.
    a.containers = {
        {.nome = paginas, .pai = kAba, .tipo = DescritorContainer::Paginas},
        {bloqueio, QStringLiteral("Bloqueio / Desbloqueio Cliente"), paginas, DescritorContainer::Pagina},
        {acumulo, QStringLiteral("Maior Acúmulo (CISP) / Maior Exposição Cliente"), paginas, DescritorContainer::Pagina},
        {QStringLiteral("tbsAnaliseCredito"), QStringLiteral("Análise Crédito"), paginas, DescritorContainer::Pagina},
        {cobranca, QStringLiteral("Acompanhamento de Cobrança"), paginas, DescritorContainer::Pagina},
        {lembrete, QStringLiteral("Lembrete Vencimento"), paginas, DescritorContainer::Pagina},
        {QStringLiteral("gbPontualidade"), {}, bloqueio},
        {QStringLiteral("gbServicoPontualidade"), QStringLiteral(" Serviço"), QStringLiteral("gbPontualidade")},
        {QStringLiteral("gbInadimplencia"), {}, bloqueio},
        {QStringLiteral("gbServicoInadimplencia"), QStringLiteral(" Serviço"), QStringLiteral("gbInadimplencia")},
        {QStringLiteral("gbInatividade"), {}, bloqueio},
        {QStringLiteral("gbServicoInatividade"), QStringLiteral(" Serviço"), QStringLiteral("gbInatividade")},
        {QStringLiteral("gbDesbloqueio"), {}, bloqueio},
        {QStringLiteral("gbOutrosControles"), QStringLiteral(" Outros Controles"), bloqueio},
        {QStringLiteral("gbMaiorAcumulo"), {}, acumulo},
        {QStringLiteral("gbServicoMaiorAcumulo"), QStringLiteral(" Serviço"), QStringLiteral("gbMaiorAcumulo")},
        {QStringLiteral("gbMaiorExposicao"), {}, acumulo},
        {QStringLiteral("gbServicoMaiorExposicao"), QStringLiteral(" Serviço"), QStringLiteral("gbMaiorExposicao")},
        {QStringLiteral("gbComentarios"), QStringLiteral("Comentários"), cobranca},
    };

    // Short names for the groups that hold fields directly. The service groups are named in the
    // servico() calls, and the collection and reminder boxes sit on their pages without a group.
    const QString gPont = QStringLiteral("gbPontualidade"), gInad = QStringLiteral("gbInadimplencia"),
                  gInat = QStringLiteral("gbInatividade"), gDesb = QStringLiteral("gbDesbloqueio"),
                  gOutros = QStringLiteral("gbOutrosControles"), gMac = QStringLiteral("gbMaiorAcumulo"),
                  gMec = QStringLiteral("gbMaiorExposicao");
    // The list is built in pieces because servico() returns a whole list, which cannot be placed
    // inside an initializer list of single fields. The pieces keep each service right after the
    // fields of its own group.
    a.campos = {
        marcador(gPont, QStringLiteral("Ativar Controle de Política Pontualidade"), QStringLiteral("chkAtivarControlePontualidade"),
                 QStringLiteral("ATIVA_POLITICA_PONTUALIDADE")),
    };
    // This is the one service whose hour edit is described as enabled from the start. Its rule is
    // still applied on show, so the box decides in the end.
    a.campos += servico(QStringLiteral("gbServicoPontualidade"), QStringLiteral("Pontualidade"),
                        QStringLiteral("NUMERO_JOB_PONTUALIDADE"), QStringLiteral("DESC_ULTIMA_EXEC_PONTUALIDADE"),
                        QStringLiteral("DESC_PROXIMA_EXEC_PONTUALIDADE"), QStringLiteral("edtHoraPontualidade"),
                        QStringLiteral("DESC_HR_EXECUCAO_PONTUALIDADE"), QStringLiteral("HR_EXECUCAO_JOB_PONTUALIDADE"), true);
    // Built apart from the others because it needs one more setting, maiusculas, that campo() is
    // not given here.
    DescritorCampo rotina = desabilitado(campo(gInad, QStringLiteral("Rotina"), QStringLiteral("edtRotinaInadimplencia"),
                                               QStringLiteral("ROTINA_BLOQUEIO_INADIMPLENCIA")));
    rotina.maiusculas = true;
    // The activating box is the one control of the group that starts enabled; the others wait for
    // it, and the situation code waits for "Alterar para" as well.
    a.campos += {
        marcador(gInad, QStringLiteral("Ativar Bloqueio por Inadimplência"), QStringLiteral("chkAtivarBloqueioPorInadimplencia"),
                 QStringLiteral("PROCESSA_BLOQUEIO_AUTOMATICO")),
        desabilitado(marcador(gInad, QStringLiteral("Bloqueio em Rede de Lojas"), QStringLiteral("DBCheckBox10"),
                              QStringLiteral("BLOQUEIO_REDE"))),
        desabilitado(campo(gInad, QStringLiteral("Motivo Bloqueio"), QStringLiteral("edtMotivoBloqueio"),
                           QStringLiteral("MOTIVO_AUTO_BLOQUEIO"))),
        desabilitado(campo(gInad, QStringLiteral("Dias Atraso"), QStringLiteral("edtDiasAtraso"),
                           QStringLiteral("LIMITE_ATRASO_BLOQUEIO"), TipoCampo::Numero)),
        desabilitado(marcador(gInad, QStringLiteral("Alterar para"), QStringLiteral("chkAlteraSituacaoInadimplencia"),
                              QStringLiteral("ALTERAR_SITUACAO_BLOQUEIO_AUT"))),
        desabilitado(campo(gInad, QStringLiteral("Situação do Cliente"), QStringLiteral("DBEdit3"), QStringLiteral("CODIGO_SITUACAO"))),
        desabilitado(marcador(gInad, QStringLiteral("Executa Bloqueio Somente em Dias Úteis"), QStringLiteral("chkDiasUteis"),
                              QStringLiteral("EXECUTA_BLOQUEIO_DIAS_UTEIS"))),
        rotina,
    };
    // Starts with its hour disabled; edtHoraInadimplencia is among the targets of the overdue rule
    // and is switched on together with the rest of the group.
    a.campos += servico(QStringLiteral("gbServicoInadimplencia"), QStringLiteral("Inadimplencia"),
                        QStringLiteral("NUMERO_JOB_INADIMPLENCIA"), QStringLiteral("DESC_ULTIMA_EXEC_INADIMPLE"),
                        QStringLiteral("DESC_PROXIMA_EXEC_INADIMPLE"), QStringLiteral("edtHoraInadimplencia"),
                        QStringLiteral("DESC_HR_EXECUCAO_INADIMPLE"), QStringLiteral("HORA_BLOQUEIO_INADIMPLENCIA"), false);
    // Same pattern as the overdue group, with the two limits that become mandatory on save when
    // this block is active: months since the last purchase and days since the unblocking.
    a.campos += {
        marcador(gInat, QStringLiteral("Ativar Bloqueio por Inatividade"), QStringLiteral("chkAtivarBloqueioInatividade"),
                 QStringLiteral("PROCESSA_BLOQUEIO_INATIVIDADE")),
        desabilitado(marcador(gInat, QStringLiteral("Alterar para"), QStringLiteral("chkAlterarSituacaoInatividade"),
                              QStringLiteral("ALTERAR_SITUACAO_BLOQUEIO_INA"))),
        desabilitado(campo(gInat, QStringLiteral("Situação do Cliente"), QStringLiteral("DBEdit56"),
                           QStringLiteral("CODIGO_SITUACAO_INATIVO"))),
        desabilitado(campo(gInat, QStringLiteral("Ultima Compra realizada a mais de (Mêses)"), QStringLiteral("edtUltimaCompra"),
                           QStringLiteral("ULTIMA_COMPRA_REALIZADA"), TipoCampo::Numero)),
        desabilitado(campo(gInat, QStringLiteral("Desbloqueado a mais de (Dias)"), QStringLiteral("edtDiasDesbloqueado"),
                           QStringLiteral("QUANTIDADE_DIAS_DESBLOQUEADO"), TipoCampo::Numero)),
    };
    // Its hour edit is switched by the inactivity rule, along with the two limits.
    a.campos += servico(QStringLiteral("gbServicoInatividade"), QStringLiteral("Inatividade"),
                        QStringLiteral("NUMERO_JOB_INATIVIDADE"), QStringLiteral("DESC_ULTIMA_EXEC_INATIVIDADE"),
                        QStringLiteral("DESC_PROXIMA_EXEC_INATIVIDADE"), QStringLiteral("edtHoraInatividade"),
                        QStringLiteral("DESC_HR_EXECUCAO_INATIVIDADE"), QStringLiteral("HORA_BLOQUEIO_INATIVIDADE"), false);
    // DBChkValidarExistenciaTitulosVencidos is not wrapped in desabilitado() because it is shown
    // or hidden rather than switched on and off. The two fields under gOutros depend on no box, so
    // no rule lists them.
    a.campos += {
        marcador(gDesb, QStringLiteral("Ativar Desbloqueio por Inadimplência"), QStringLiteral("chkDesbloqueioIndadimplencia"),
                 QStringLiteral("PROCESSA_AUTO_DESBLOQUEIO")),
        desabilitado(marcador(gDesb, QStringLiteral("Desbloqueio em Rede de Lojas"), QStringLiteral("DBCheckBox11"),
                              QStringLiteral("DESBLOQUEIO_REDE"))),
        desabilitado(campo(gDesb, QStringLiteral("Motivo Desbloqueio"), QStringLiteral("edtMotivoDesbloqueio"),
                           QStringLiteral("MOTIVO_AUTO_DESBLOQUEIO"))),
        desabilitado(marcador(gDesb, QStringLiteral("Alterar para"), QStringLiteral("chkAlterarSituacaoDesbloqueio"),
                              QStringLiteral("ALTERAR_SITUACAO_DESBLOQUEIO"))),
        desabilitado(campo(gDesb, QStringLiteral("Situação Cliente"), QStringLiteral("DBEdit8"),
                           QStringLiteral("CODIGO_SITUACAO_DESBLOQUEIO"))),
        marcador(gDesb, QStringLiteral("Validar Existência Títulos Vencidos"), QStringLiteral("DBChkValidarExistenciaTitulosVencidos"),
                 QStringLiteral("VALIDAR_EXISTENCIA_TITULOS_VEN")),
        campo(gOutros, QStringLiteral("Situação Cliente Pré Cadastrado"), QStringLiteral("DBEdit83"),
              QStringLiteral("COD_SIT_CLI_PRECAD")),
        marcador(gOutros, QStringLiteral("Bloquear Cliente na Alteração"), QStringLiteral("DBCheckBox4"),
                 QStringLiteral("BLOQUEIO_CLIENTE_ALTERA")),
        marcador(gMac, QStringLiteral("Ativar Processamento do Maior Acúmulo (CISP)"), QStringLiteral("chkAtivarAcumulo"),
                 QStringLiteral("PROCESSA_MAIOR_ACUMULO")),
    };
    // The name edtHrExec is also used by the rule of this group and by the check in a.grava that
    // refuses an empty hour; renaming it means changing all three.
    a.campos += servico(QStringLiteral("gbServicoMaiorAcumulo"), QStringLiteral("MaiorAcumulo"),
                        QStringLiteral("NUMERO_JOB_MAIOR_ACUMULO"), QStringLiteral("DESC_ULTIMA_EXEC_MAC"),
                        QStringLiteral("DESC_PROXIMA_EXEC_MAC"), QStringLiteral("edtHrExec"), QStringLiteral("DESC_HR_EXECUCAO_MAC"),
                        QStringLiteral("HR_EXECUCAO_MAIOR_ACUMULO"), false);
    a.campos += marcador(gMec, QStringLiteral("Ativar Processamento do Maior Exposição Cliente"),
                         QStringLiteral("chkAtivarAcumuloMEC"), QStringLiteral("PROCESSA_MAIOR_EXPOSICAO"));
    // Mirrors the accumulation service with MEC names. Its hour edit is switched by
    // chkAtivarAcumuloMECClick.
    a.campos += servico(QStringLiteral("gbServicoMaiorExposicao"), QStringLiteral("MaiorExposicao"),
                        QStringLiteral("NUMERO_JOB_MAIOR_EXPOSICAO"), QStringLiteral("DESC_ULTIMA_EXEC_MEC"),
                        QStringLiteral("DESC_PROXIMA_EXEC_MEC"), QStringLiteral("edtHrExecMEC"), QStringLiteral("DESC_HR_EXECUCAO_MEC"),
                        QStringLiteral("HR_EXECUCAO_MAIOR_EXPOSICAO"), false);
    // The comment permissions and the reminder use pages as parents, not groups. Of the two
    // permission boxes, DBPermiteOutroExcluir also governs the buttons of the user list.
    a.campos += {
        marcador(cobranca, QStringLiteral("Permitir exclusão pelo usuário que criou"), QStringLiteral("DBPermiteUsuarioExcluir"),
                 QStringLiteral("BO_PERMITE_USUARIO_EXCLUIR")),
        marcador(cobranca, QStringLiteral("Permitir que outros usuários excluam comentários"),
                 QStringLiteral("DBPermiteOutroExcluir"), QStringLiteral("BO_PERMITE_OUTROS_EXCLUIR")),
        marcador(lembrete, QStringLiteral("Notificar Automaticamente Clientes com Títulos Vencendo no Dia"),
                 QStringLiteral("chkJob"), QStringLiteral("NOTIFICAR_TITULO_VENCENDO")),
        hora(lembrete, QStringLiteral("Horário Notificaçao"), QStringLiteral("edtHoraLembreteTitulo"),
             QStringLiteral("DESC_HORA_NOTIF_LEMBRETE_TIT"), QStringLiteral("HORA_NOTIFICACAO_LEMBRETE_TIT")),
        campo(lembrete, QStringLiteral("Auto Texto"), QStringLiteral("edtAutoTextoLembrete"), QStringLiteral("ID_AUTO_TEXTO"),
              TipoCampo::Numero),
    };

    // Filled member by member instead of through situacao(), as it searches another table and has
    // a condition and a handler of its own.
    DescritorLookup autoTexto;
    autoTexto.coluna = QStringLiteral("ID_AUTO_TEXTO");
    autoTexto.edit = QStringLiteral("edtAutoTextoLembrete");
    autoTexto.botao = QStringLiteral("btnAutoTextoLembrete");
    autoTexto.rotulo = QStringLiteral("txtAutoTextoLembrete");
    autoTexto.colunaDescricao = QStringLiteral("DESC_AUTO_TEXTO_TITULO");
    autoTexto.pesquisa = QString::fromUtf8(kAutoTextos);
    autoTexto.colunaPadrao = 2;
    autoTexto.operadorPadrao = 1;
    autoTexto.tabela = QStringLiteral("TARVO.AUTO_TEXTO");
    autoTexto.campo = QStringLiteral("NOME");
    autoTexto.chave = QStringLiteral("ID_AUTO_TEXTO");
    // Keeps a typed code to the same texts the search offers.
    autoTexto.condicao = QStringLiteral("ID_PROCESSO_NOTIFICACAO = 1");
    autoTexto.soHabilitado = true;
    // The handler gets this descriptor as an argument and builds its query from tabela, campo,
    // chave and condicao, so those must stay filled in even though a custom handler is used.
    autoTexto.tratador = saiAutoTextoLembrete;
    // Each entry ties one code edit to its search button, its label and the column that holds the
    // description. The rules switch edit and button together, except for the pre-registered
    // client, whose lookup has no rule.
    a.lookups = {
        situacao(QStringLiteral("CODIGO_SITUACAO"), QStringLiteral("DBEdit3"), QStringLiteral("B_Situacao"),
                 QStringLiteral("lblDescricaoSituacao"), QStringLiteral("DESCRICAO_SITUACAO")),
        situacao(QStringLiteral("CODIGO_SITUACAO_INATIVO"), QStringLiteral("DBEdit56"), QStringLiteral("btnSituacaoInativo"),
                 QStringLiteral("lblDescricaoSituacaoInativo"), QStringLiteral("DESCRICAO_SITUACAO_INATIVO")),
        situacao(QStringLiteral("CODIGO_SITUACAO_DESBLOQUEIO"), QStringLiteral("DBEdit8"), QStringLiteral("SpeedButton2"),
                 QStringLiteral("lblDescricaoSituacaoDesbloqueio"), QStringLiteral("DESCRICAO_SITUACAO_DESBLOQUEIO")),
        situacao(QStringLiteral("COD_SIT_CLI_PRECAD"), QStringLiteral("DBEdit83"), QStringLiteral("btn_sitcliprecad"),
                 QStringLiteral("lblDescricaoSituacaoPreCadastro"), QStringLiteral("DESC_SIT_CLI_PRECAD")),
        autoTexto,
    };

    // The common rule: the targets follow the checked state of the box that drives them. The name
    // is more than a label, because a.formShow applies rules by it; a rule renamed here must be
    // renamed there too.
    const auto regra = [](const QString& nome, const QString& motor, const QStringList& alvos, bool cores = false) {
        return RegraHabilitacao{.nome = nome,
                                .motor = motor,
                                .teste = [motor](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(motor); },
                                .alvos = alvos,
                                .cores = cores};
    };
    // Checking a group's box leaves its situation off until "Alterar para" is checked.
    const auto situacaoDesligada = [](const QString& nome, const QString& motor, const QStringList& alvos) {
        // The test is false whatever the state of the box, so any click on it switches the targets
        // off. Checking a block thus never opens its situation code by itself.
        return RegraHabilitacao{.nome = nome, .motor = motor, .teste = [](TF_ParametrosVendaDetalhe&) { return false; },
                                .alvos = alvos};
    };
    // Inactivity and unblocking have two rules on the same box. Checking
    // chkAtivarBloqueioInatividade enables the "Alterar para" box, the hour and the limits, while
    // SituacaoInatividadeDesligada keeps DBEdit56 and its button off; checking "Alterar para" then
    // enables those two. The overdue group has no such second rule, as the click handler in monta
    // does that work for DBEdit3 and B_Situacao.
    a.regras = {
        regra(QStringLiteral("chkAtivarControlePontualidadeClick"), QStringLiteral("chkAtivarControlePontualidade"),
              {QStringLiteral("edtHoraPontualidade")}, true),
        regra(QStringLiteral("chkAtivarBloqueioInadimplenciaClick"), QStringLiteral("chkAtivarBloqueioPorInadimplencia"),
              {QStringLiteral("DBCheckBox10"), QStringLiteral("edtMotivoBloqueio"), QStringLiteral("edtDiasAtraso"),
               QStringLiteral("edtHoraInadimplencia"), QStringLiteral("chkAlteraSituacaoInadimplencia"),
               QStringLiteral("chkDiasUteis"), QStringLiteral("edtRotinaInadimplencia")}),
        regra(QStringLiteral("chkAlteraSituacaoInadimplenciaClick"), QStringLiteral("chkAlteraSituacaoInadimplencia"),
              {QStringLiteral("DBEdit3"), QStringLiteral("B_Situacao")}),
        regra(QStringLiteral("chkAtivarBloqueioInatividadeClick"), QStringLiteral("chkAtivarBloqueioInatividade"),
              {QStringLiteral("chkAlterarSituacaoInatividade"), QStringLiteral("edtHoraInatividade"),
               QStringLiteral("edtUltimaCompra"), QStringLiteral("edtDiasDesbloqueado")}),
        situacaoDesligada(QStringLiteral("SituacaoInatividadeDesligada"), QStringLiteral("chkAtivarBloqueioInatividade"),
                          {QStringLiteral("DBEdit56"), QStringLiteral("btnSituacaoInativo")}),
        regra(QStringLiteral("chkAlterarSituacaoInatividadeClick"), QStringLiteral("chkAlterarSituacaoInatividade"),
              {QStringLiteral("DBEdit56"), QStringLiteral("btnSituacaoInativo")}),
        regra(QStringLiteral("chkDesbloqueioIndadimplenciaClick"), QStringLiteral("chkDesbloqueioIndadimplencia"),
              {QStringLiteral("DBCheckBox11"), QStringLiteral("edtMotivoDesbloqueio"),
               QStringLiteral("chkAlterarSituacaoDesbloqueio")}),
        situacaoDesligada(QStringLiteral("SituacaoDesbloqueioDesligada"), QStringLiteral("chkDesbloqueioIndadimplencia"),
                          {QStringLiteral("DBEdit8"), QStringLiteral("SpeedButton2")}),
        regra(QStringLiteral("chkAlterarSituacaoDesbloqueioClick"), QStringLiteral("chkAlterarSituacaoDesbloqueio"),
              {QStringLiteral("DBEdit8"), QStringLiteral("SpeedButton2")}),
        regra(QStringLiteral("validarBotaoMaiorAcumulo"), QStringLiteral("chkAtivarAcumulo"),
              {QStringLiteral("btn_Empresas"), QStringLiteral("btn_Reprocessar"), QStringLiteral("edtHrExec")}),
        regra(QStringLiteral("chkAtivarAcumuloMECClick"), QStringLiteral("chkAtivarAcumuloMEC"),
              {QStringLiteral("btn_EmpresasMEC"), QStringLiteral("btn_ReprocessarMEC"), QStringLiteral("edtHrExecMEC")}),
        regra(QStringLiteral("DBPermiteOutroExcluirClick"), QStringLiteral("DBPermiteOutroExcluir"),
              {QStringLiteral("btn_Add_Usuario"), QStringLiteral("btn_Del_Usuario")}),
        regra(QStringLiteral("chkJobClick"), QStringLiteral("chkJob"),
              {QStringLiteral("edtHoraLembreteTitulo"), QStringLiteral("edtAutoTextoLembrete"),
               QStringLiteral("btnAutoTextoLembrete")},
              true),
    };

    // Adds what the descriptors cannot express. It looks up groups, edits and boxes by name and
    // uses them at once, so they must have been created before it runs.
    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // The buttons of the two services and the collection users' list.
        for (const bool exposicao : {false, true}) {
            // The first pass serves the accumulation with an empty suffix and gives btn_Empresas;
            // the second serves the exposure and gives btn_EmpresasMEC. These are the names the
            // two rules list as targets.
            QWidget* grupo = ed.controle(exposicao ? QStringLiteral("gbMaiorExposicao") : QStringLiteral("gbMaiorAcumulo"));
            const QString sufixo = exposicao ? QStringLiteral("MEC") : QString();
            auto* empresas = botao(grupo, QStringLiteral("btn_Empresas") + sufixo, QStringLiteral("Empresas"),
                                   QStringLiteral("Incluir Empresas que participam do Crédito/Cobrança"));
            auto* reprocessar =
                botao(grupo, QStringLiteral("btn_Reprocessar") + sufixo, QStringLiteral("Reprocessar"),
                      exposicao ? QStringLiteral("Reprocessar Maior Exposição Cliente") : QStringLiteral("Reprocessar Maior Acúmulo"));
            QObject::connect(empresas, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] {
                                 // Both buttons open the same form for the participating
                                 // companies; abre() is run on it before it is shown.
                                 mostra<TF_ParametrosVendaDetalheParticipaCreditoCobranca>(
                                     ed, [](TF_ParametrosVendaDetalheParticipaCreditoCobranca& f) { f.abre(); });
                             }));
            // exposicao is captured by value, so each button keeps the choice of its own pass. A
            // reference would point to a loop variable that no longer exists when the button is
            // clicked.
            QObject::connect(reprocessar, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, exposicao] {
                                 if (exposicao)
                                     mostra<TF_ParametrosVendaDetalheReprocessarMaiorExposicao>(ed);
                                 else
                                     mostra<TF_ParametrosVendaDetalheReprocessarMaiorAcumulo>(ed);
                             }));
        }

        // Only the text is set here. The query is opened in step 8 of a.formShow through
        // reabreComEmpresa, by which time the grid and AfterOpen are in place.
        Query& usuarios = ed.detalhe(kUsuariosCobrancaDataset);
        usuarios.SQL().setText(QString::fromUtf8(kUsuariosCobranca));
        auto* grupo = ed.controle(QStringLiteral("gbComentarios"));
        auto* grade = new QTableView(grupo);
        grade->setObjectName(QStringLiteral("gridUsuariosCobranca"));
        // The grid is for choosing a row; changes to the list go through the + and - buttons.
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The grid owns the model, and the model reads from the editor's query without copying its
        // SQL.
        auto* modelo = new platform::ui::QueryGridModel(grade);
        modelo->setQuery(&usuarios);
        grade->setModel(modelo);
        // Needed by the delete: excluiUsuarioCobranca takes the ROWID from the query's current
        // row, which therefore has to be the row selected in the grid.
        platform::ui::followQueryCursor(*grade, *modelo);
        // Runs after every opening, including those that follow an insert or a delete. It holds
        // plain pointers to the model and the grid, so the query must not be opened once they are
        // destroyed.
        usuarios.AfterOpen = [modelo, grade](Query&) {
            modelo->reload();
            // The query selects U.*, so the columns are not fixed here. Hiding everything except
            // USUARIO also covers columns added to the table later, and keeps LINHA out of sight
            // but available.
            for (const QString& campo : modelo->shownFields())
                modelo->setHidden(campo, campo != QLatin1String("USUARIO"));
            modelo->setCaption(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
            grade->setColumnWidth(0, 180);
        };
        auto* h = new QHBoxLayout(grupo);
        h->addWidget(grade, 1);
        auto* botoes = new QWidget(grupo);
        // Must come before the two botao() calls, which add to the layout of their parent.
        new QVBoxLayout(botoes);
        auto* inclui = botao(botoes, QStringLiteral("btn_Add_Usuario"), QStringLiteral("+"), QStringLiteral("Inclui Usuário"));
        auto* exclui = botao(botoes, QStringLiteral("btn_Del_Usuario"), QStringLiteral("-"), QStringLiteral("Exclui Usuário"));
        // The expanding spacer comes last and pushes both buttons to the top. It is added with
        // addItem because layout() returns a plain QLayout, which has no addStretch.
        botoes->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        h->addWidget(botoes);
        QObject::connect(inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { incluiUsuarioCobranca(ed); }));
        QObject::connect(exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { excluiUsuarioCobranca(ed); }));

        // The default routine fills an empty routine edit, on the box's click and on entering the edit.
        auto* edtRotina = ed.controle<platform::ui::DataEdit>(QStringLiteral("edtRotinaInadimplencia"));
        // Tests the text in the edit but writes through the editor to the column. Since it acts on
        // an empty edit alone, running it repeatedly does no harm.
        const auto rotinaPadrao = [&ed, edtRotina] {
            if (edtRotina->text().isEmpty())
                ed.escreve(QStringLiteral("ROTINA_BLOQUEIO_INADIMPLENCIA"), kRotinaPadrao);
        };
        auto* inadimplencia = ed.controle<QAbstractButton>(QStringLiteral("chkAtivarBloqueioPorInadimplencia"));
        // Does what the rule of this box does not: it supplies the default routine and keeps the
        // situation code off. While the editor is loading it does neither, so loading a record
        // does not alter it.
        QObject::connect(inadimplencia, &QAbstractButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, inadimplencia, rotinaPadrao] {
                             if (ed.carregando())
                                 return;
                             // Comes before the test of the box, so an empty routine is filled on
                             // unchecking as well as on checking.
                             rotinaPadrao();
                             if (inadimplencia->isChecked())
                                 for (const QString& c : {QStringLiteral("DBEdit3"), QStringLiteral("B_Situacao")})
                                     ed.controle(c)->setEnabled(false);
                         }));
        // A line edit has no signal for gaining focus, so the application-wide one is used and
        // filtered by the widget that receives it. With edtRotina as the context object, the
        // connection ends when the edit is destroyed.
        QObject::connect(qApp, &QApplication::focusChanged, edtRotina, [edtRotina, rotinaPadrao](QWidget*, QWidget* novo) {
            // guarded() returns a callable; the second pair of parentheses runs it right away.
            if (novo == edtRotina)
                platform::ui::guarded(edtRotina, rotinaPadrao)();
        });

        // DBCheckBox10Click: the overdue-titles check shows only with network unblocking.
        for (const QString& rede : {QStringLiteral("DBCheckBox10"), QStringLiteral("DBCheckBox11")})
            QObject::connect(ed.controle<QAbstractButton>(rede), &QAbstractButton::clicked, &ed, [&ed] {
                // Both network boxes lead here, but only DBCheckBox11, the unblocking one,
                // decides. A click on DBCheckBox10 just sets the same visibility again.
                ed.controle(QStringLiteral("DBChkValidarExistenciaTitulosVencidos"))
                    ->setVisible(ed.marcado(QStringLiteral("DBCheckBox11")));
            });
    };

    // Reads the flag from the row instead of from the check box, which is what the show steps
    // below want: 1 gives true, 0 gives false.
    const auto coluna1 = [](TF_ParametrosVendaDetalhe& ed, const char* coluna) {
        return ed.linha().FieldByName(QString::fromLatin1(coluna)).AsFloat() == 1;
    };
    // Each entry pairs a step number with its action. The steps bring the controls in line with
    // the loaded record, since the rules otherwise act when a box is clicked.
    a.formShow = {
        {2, [](TF_ParametrosVendaDetalhe& ed) { ed.controle<QTabWidget>(QStringLiteral("pgCreditoCobranca"))->setCurrentIndex(0); }},
        {3, [coluna1](TF_ParametrosVendaDetalhe& ed) {
             // Passes the state explicitly instead of leaving it to the rule's own test. With
             // PROCESSA_MAIOR_ACUMULO at 1, btn_Empresas, btn_Reprocessar and edtHrExec are
             // enabled; with 0 they are disabled.
             ed.aplica(QStringLiteral("validarBotaoMaiorAcumulo"), coluna1(ed, "PROCESSA_MAIOR_ACUMULO"));
             ed.aplica(QStringLiteral("chkAtivarAcumuloMECClick"), coluna1(ed, "PROCESSA_MAIOR_EXPOSICAO"));
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) { ed.reabreComEmpresa(ed.detalhe(kUsuariosCobrancaDataset)); }},
        {9, [coluna1](TF_ParametrosVendaDetalhe& ed) {
             // Without this the + and - buttons would stay disabled, as botao() creates them, even
             // for a record that lets other users delete comments.
             ed.aplica(QStringLiteral("DBPermiteOutroExcluirClick"), coluna1(ed, "BO_PERMITE_OUTROS_EXCLUIR"));
         }},
        {14, [coluna1](TF_ParametrosVendaDetalhe& ed) {
             // Gives the first state of what the click handler in monta maintains later, here
             // taken from the column and not from the box.
             ed.controle(QStringLiteral("DBChkValidarExistenciaTitulosVencidos"))->setVisible(coluna1(ed, "DESBLOQUEIO_REDE"));
         }},
        {21, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(QStringLiteral("chkJobClick")); }},
        {22, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(QStringLiteral("chkAtivarControlePontualidadeClick")); }},
        {31, [coluna1](TF_ParametrosVendaDetalhe& ed) {
             // Applies the main rules of the two blocks.
             ed.aplica(QStringLiteral("chkAtivarBloqueioInadimplenciaClick"), coluna1(ed, "PROCESSA_BLOQUEIO_AUTOMATICO"));
             ed.aplica(QStringLiteral("chkAtivarBloqueioInatividadeClick"), coluna1(ed, "PROCESSA_BLOQUEIO_INATIVIDADE"));
         }},
    };
    a.grava = {
        {4, [](TF_ParametrosVendaDetalhe& ed) {
             // Strips whitespace, colons and the underscores of an edit mask, so a mask without
             // digits counts as empty: "__:__" becomes "" and stops the save, while "08:30"
             // becomes "0830" and passes. Being static, the expression is compiled once.
             static const QRegularExpression semDigito(QStringLiteral("[\\s:_]"));
             if (ed.texto(QStringLiteral("edtHrExec")).remove(semDigito).isEmpty()) {
                 dialogs().message(MessageKind::Information, mensagens::InformeUmaHora, {platform::ui::Button::Ok});
                 // The save must not go on after the message, and the exception is what stops it.
                 throw platform::Abort();
             }
         }},
    };

    // Shared condition of the two mandatory fields: they may stay empty as long as the inactivity
    // block is off.
    const auto inatividade = igual(QStringLiteral("PROCESSA_BLOQUEIO_INATIVIDADE"), 1);
    // The step numbers may be fractional, as 11.2 shows. By number, the mandatory fields come
    // first, then the situation codes are turned into ids, and the jobs follow from step 30 on.
    a.gravacao = {
        // Steps 2 and 3: the null hours and the default routine.
        {2, iniciaJobs},
        {5, obrigatorioQuando(inatividade, {QStringLiteral("QUANTIDADE_DIAS_DESBLOQUEADO")},
                              {.mensagem = mensagens::PreenchaDesbloqueado})},
        {5, obrigatorioQuando(inatividade, {QStringLiteral("ULTIMA_COMPRA_REALIZADA")},
                              {.mensagem = mensagens::PreenchaUltimaCompra})},
        {11.2, idSituacao(QStringLiteral("CODIGO_SITUACAO"), QStringLiteral("SITUACAO_CLIENTE_AUTO_BLOQUEIO"))},
        {11.2, idSituacao(QStringLiteral("CODIGO_SITUACAO_DESBLOQUEIO"), QStringLiteral("SITUACAO_CLIENTE_DESBLOQUEADO"))},
        {11.2, idSituacao(QStringLiteral("CODIGO_SITUACAO_INATIVO"), QStringLiteral("SITUACAO_CLIENTE_INATIVO"))},
        {11.2, idSituacao(QStringLiteral("COD_SIT_CLI_PRECAD"), QStringLiteral("SITUACAO_CLIENTE_PRECADASTRADO"))},
        {30, jobLembreteTitulo},
        {31, [](EditorContext& ctx) { jobCompartilhado(ctx, jobParametro(QStringLiteral("CANCELAR_AUT_PEDIDOS"))); }},
        {33,
         [](EditorContext& ctx) {
             // Each flag column serves as the key from which jobParametro gets the description of
             // its job, and the four are handled in the same way by jobCompartilhado.
             for (const char* chave : {"ATIVA_POLITICA_PONTUALIDADE", "PROCESSA_BLOQUEIO_INATIVIDADE",
                                       "PROCESSA_BLOQUEIO_AUTOMATICO", "PROCESSA_MAIOR_ACUMULO"})
                 jobCompartilhado(ctx, jobParametro(QString::fromLatin1(chave)));
             // The exposure job has a function of its own and so is not in the list above,
             // although its fields on the tab look just like those of the accumulation.
             jobMaiorExposicao(ctx);
         }},
    };
    return a;
}
