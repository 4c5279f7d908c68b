#pragma once
// "Detalhes Parâmetros Módulo de Vendas": the record editor of one parameter row. The tabs are
// declared (abas_editor.h) and built here: containers, bound controls, lookups, enabling rules,
// user lists; FormShow, "Grava" and the row's save run the tabs' steps in order. The editor is
// the EditorContext through which the save's checks read it and move the focus.

#include "C_DetailGridXE.h"
#include "abas_editor.h"
#include "contexto_editor.h"

#include "ui/data_controls.h"

#include <QHash>
#include <map>
#include <memory>

class QTabWidget;
class QToolButton;
class TF_ParametrosVendaDetalheAgente;
namespace platform::ui {
class QueryGridModel;
}

class TF_ParametrosVendaDetalhe : public TCF_DetailGridXE, public EditorContext {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalhe(platform::db::Query& MTable, QWidget* parent = nullptr);
    ~TF_ParametrosVendaDetalhe() override;

    QWidget* Panel4 = nullptr;
    platform::ui::DataLookupCombo* DBLookupComboBox1 = nullptr;
    QTabWidget* PageControl1 = nullptr;

    platform::db::Query Q_Empresa;
    platform::db::Query Q_Parametros;
    platform::db::Query Q_Permissao_Agente;

    bool vValidaObjetoCustoDaContaContabil = false;
    int plano_contas_unificado = 0;
    int permite_enderecar_camara = 0;
    QString nomeTerminal;

    // ---- What tabs use.

    // A control of the form by object name; throws when there is none or it has another type.
    template <class T = QWidget>
    T* controle(const QString& nome) const {
        T* c = findChild<T*>(nome);
        if (!c)
            semControle(nome);
        return c;
    }
    // A detail dataset of the editor on the library's connection, made on first use.
    platform::db::Query& detalhe(const QString& nome);
    // Datasets the editor uses but does not own (the list's), visible to the save's checks by name.
    QHash<QString, platform::db::Query*> outrosDatasets;
    // Closes the dataset, sets `parametro` to the row's company and opens it.
    void reabreComEmpresa(platform::db::Query& q, const QString& parametro = QStringLiteral("CODIGO_EMPRESA"));
    // Runs an enabling routine by name (its test decides), or with the state given.
    void aplica(const QString& regra);
    void aplica(const QString& regra, bool ligado);
    // True while FormShow runs: handlers of user changes do nothing then.
    bool carregando() const { return carregando_; }
    // Writes a value into the row, putting it into edit first.
    void escreve(const QString& coluna, const QVariant& valor);
    QVariant empresa();
    // The base FormShow (focus on the first control), the base "Grava" without the editor's own
    // checks again, and VISUALIZAR_TIPO_AGENTE from Q_Permissao_Agente.
    void formShowBase();
    void gravaEFecha();
    void atualizaVisualizarTipoAgente();

    // ---- Handlers.
    void DBLookupComboBox1CloseUp();
    void PageControl1Change();
    void b_almoxarifadoClick();
    void b_add_permissaoClick();
    void b_modifica_permissaoClick();
    void b_exclui_permissaoClick();
    void Q_Permissao_AgenteAfterInsert();
    void Q_Permissao_AgenteBeforePost();
    // Leaving an hour edit (DescritorCampo::colunaHora).
    void saiHora(const QString& edit, const QString& colunaHora);
    // The search button of a declared lookup, and its edit's exit handler.
    void pesquisaLookup(const DescritorLookup& d);
    void saiLookup(const DescritorLookup& d);
    // The declared exit variant of a lookup whose handler adds to it.
    void saiComoDeclarado(const DescritorLookup& d);
    // The folder chooser of a path edit: while `botao` is enabled and the row is edited or
    // inserted, the folder dialog starts at the edit's trimmed text (the program's folder when
    // empty); a chosen folder goes to `coluna`.
    void escolhePasta(const QString& botao, const QString& edit, const QString& coluna);
    // A read-only grid over `q` with its add (+) and remove (-) buttons beside it, inside `grupo`.
    struct Grade {
        platform::ui::QueryGridModel* modelo;
        QToolButton* inclui;
        QToolButton* exclui;
    };
    Grade montaGrade(QWidget* grupo, platform::db::Query& q, const QString& grade, const QString& inclui,
                     const QString& exclui);
    // Add and remove of a declared user list.
    void incluiUsuario(const DescritorListaUsuarios& d);
    void excluiUsuario(const DescritorListaUsuarios& d);

    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    // The editor's own checks, then the base save.
    void Grava() override;

    // ---- EditorContext.
    platform::db::Query& linha() override { return *MainTable; }
    platform::db::Session& sessao() override;
    platform::db::Query* dataset(const QString& nome) override;
    QString texto(const QString& controle) const override;
    bool marcado(const QString& controle) const override;
    QString controleFocado() const override;
    int planoContasUnificado() const override { return plano_contas_unificado; }
    void selecionaAba(const QString& aba) override;
    void foca(const QString& controle, const QString& linhaGrade = {}) override;

protected:
    bool FormClose() override;

private:
    [[noreturn]] void semControle(const QString& nome) const;
    void montaAbas();
    // Each tab's blocks side by side where the width holds them, the rest scrolling in the tab.
    void dispoeAbas();
    void montaContainer(const DescritorContainer& c);
    void montaCampo(const DescritorCampo& c);
    void montaBotaoLookup(const DescritorLookup& l);
    void ligaLookup(const DescritorLookup& d);
    void montaLista(const DescritorListaUsuarios& d);
    void ligaRegra(const RegraHabilitacao& r);
    void executaPassos(const QList<PassoEditor>& passos);

    std::map<QString, std::unique_ptr<platform::db::Query>> detalhes_;
    QHash<QString, RegraHabilitacao> regras_;
    QList<PassoEditor> formShow_, grava_, gravaEmTodoCaminho_;
    QList<std::function<void(TF_ParametrosVendaDetalhe&)>> aoMudarAba_;
    QList<std::function<void(TF_ParametrosVendaDetalhe&, bool)>> aoFechar_;
    QList<std::function<bool(TF_ParametrosVendaDetalhe&)>> podeFechar_;
    QList<std::function<void(TF_ParametrosVendaDetalhe&)>> aposNovo_;
    bool carregando_ = false;
    bool verificado_ = false;
};
extern TF_ParametrosVendaDetalhe* F_ParametrosVendaDetalhe;
// Writes a detail dataset's cached change in a short transaction of its own, then reads it again
// (the lists the editor writes at once).
void gravaLista(platform::db::Query& q);
// "S" right after a billing-grid lookup showed its not-found message.
extern QString vMensagemLookupExibida;
