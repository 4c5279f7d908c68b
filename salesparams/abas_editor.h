#pragma once
// What a tab of the parameter editor declares. Each tab is one file (aba_*.cpp) with one function
// that returns its AbaEditor, listed once in abas_editor.cpp; the editor builds the declared
// containers and controls, ties the lookups and lists, and runs the declared steps in order.
// Irregular pieces (grids, vertical grids, special handlers) are hand code in `monta`.

#include "gravacao_parametros.h"

#include "ui/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QColor;
class TF_ParametrosVendaDetalhe;

// A container of controls inside a tab: a group box, a page control, or a page of one.
struct DescritorContainer {
    enum Tipo { Grupo, Paginas, Pagina };
    QString nome{};
    QString caption{};
    QString pai{};  // the tab page or another container
    Tipo tipo = Grupo;
    bool abaixo = false;  // placed after the tab's fields instead of before them
};

// Inteiro: a whole number with up and down arrows.
enum class TipoCampo { Texto, Numero, Inteiro, Marcador, Opcoes, Memo, Hora, Data, Rotulo };

// A bound control, built in declaration order inside `local`.
struct DescritorCampo {
    QString local{};     // tab page or container
    QString caption{};   // label before the control; a check box's or radio group's own caption
    QString nome{};      // object name
    QString coluna{};
    TipoCampo tipo = TipoCampo::Texto;
    QStringList itens{};     // radio captions
    QVariantList valores{};  // radio values; a check box's checked and unchecked values ({} = "1"/"0")
    QString mascara{};       // display mask of a label
    int tamanho = 0;       // max length of a text edit (0: free)
    bool maiusculas = false;
    int colunas = 1;       // radio group columns
    QString dica{};
    bool habilitado = true;
    // An hour edit ("HH:MM" over its display column): the stored hour it keeps. Leaving the edit
    // turns its mask blanks into zeros, refuses an hour above 23 or minutes above 59 and writes
    // the stored hour (a fraction of a day) when it differs.
    QString colunaHora{};
    QString sufixo{};  // a caption after the control ("%", "Dias")
};

inline DescritorCampo campo(const QString& local, const QString& caption, const QString& nome, const QString& coluna,
                            TipoCampo tipo = TipoCampo::Texto) {
    return {.local = local, .caption = caption, .nome = nome, .coluna = coluna, .tipo = tipo};
}
inline DescritorCampo hora(const QString& local, const QString& caption, const QString& nome, const QString& coluna,
                           const QString& colunaHora, bool habilitado = true) {
    return {.local = local, .caption = caption, .nome = nome, .coluna = coluna, .tipo = TipoCampo::Hora,
            .habilitado = habilitado, .colunaHora = colunaHora};
}
inline DescritorCampo marcador(const QString& local, const QString& caption, const QString& nome, const QString& coluna) {
    return campo(local, caption, nome, coluna, TipoCampo::Marcador);
}
inline DescritorCampo opcoes(const QString& local, const QString& caption, const QString& nome, const QString& coluna,
                             const QStringList& itens, const QVariantList& valores, int colunas = 1) {
    return {.local = local, .caption = caption, .nome = nome, .coluna = coluna, .tipo = TipoCampo::Opcoes,
            .itens = itens, .valores = valores, .colunas = colunas};
}

// The exit variants of a code edit; LimpaVazio and Estrita combine. SemSaida: the edit has no exit
// handler (its label shows the description read with the row).
enum SaidaLookup { Simples = 0, IgnoraNulo = 1, LimpaVazio = 2, Estrita = 4, SemSaida = 8 };

// A code edit with its search button and description: F3 clicks the button; the button focuses
// the edit and opens the search; a chosen value goes to `coluna` and the exit handler runs.
struct DescritorLookup {
    QString coluna{};
    QString edit{}, botao{};
    QString rotulo{}, colunaDescricao{};  // label and the row's description column ("" none)
    QString pesquisa{};                  // search SQL; :EMPRESA is bound with the row's company
    int colunaResultado = 1, colunaPadrao = 2, operadorPadrao = 1;
    int saida = Simples;
    // The description: SELECT campo FROM tabela WHERE chave = :VALOR [AND (condicao)]; a
    // condition may name :EMPRESA.
    QString tabela{}, campo{}, chave{}, condicao{};
    // Further columns fetched by the same key: {table column, row column}.
    QList<std::pair<QString, QString>> extras{};
    // Strict: the message and its kind; whether the code is cleared too.
    QString mensagem{};
    platform::ui::MessageKind tipoMensagem = platform::ui::MessageKind::Warning;
    bool limpaCodigo = true;
    // Entity check after a description was found: ID_ENTIDADE of `tabela` by `chave`; an inactive
    // entity shows `mensagem` (as `tipoMensagem`) and keeps the code and the focus.
    bool verificaEntidade = false;
    // The button acts only while enabled.
    bool soHabilitado = false;
    // A named handler instead of the variants.
    std::function<void(TF_ParametrosVendaDetalhe&, const DescritorLookup&)> tratador{};
    // Before the search: may refuse it (platform::Abort), bind further values on the dialog's
    // query, and give the statement to run ("" keeps `pesquisa`).
    std::function<QString(TF_ParametrosVendaDetalhe&, const DescritorLookup&)> preparaPesquisa{};
    // A chosen value instead of writing it and running the exit handler.
    std::function<void(TF_ParametrosVendaDetalhe&, const DescritorLookup&, const QVariant&)> aposPesquisa{};
};

// A lookup with its description: SELECT campo FROM tabela WHERE chave = :VALOR [AND condicao].
inline DescritorLookup lookup(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                              const QString& colunaDescricao, const QString& pesquisa, int saida, const QString& tabela,
                              const QString& campo, const QString& chave, const QString& condicao = {}) {
    return {.coluna = coluna, .edit = edit, .botao = botao, .rotulo = rotulo, .colunaDescricao = colunaDescricao,
            .pesquisa = pesquisa, .saida = saida, .tabela = tabela, .campo = campo, .chave = chave, .condicao = condicao};
}

// An enabling routine: `teste` on, the targets enabled; off, disabled (or read-only edits with
// button-face colour when `somenteLeitura`), and in edit or insert `limpa` cleared. `motor`
// names the check box whose user click runs the routine.
struct RegraHabilitacao {
    QString nome{};
    QString motor{};
    std::function<bool(TF_ParametrosVendaDetalhe&)> teste{};
    QStringList alvos{};
    QStringList limpa{};
    bool cores = false;          // edits take window colour on, button-face colour off
    bool somenteLeitura = false; // edits turn read-only instead of disabled
};

// A per-company user list written at once: the dataset, its table and key with the sequence that
// fills it, the user column, and (when `local` is set) the grid with its add and remove buttons.
struct DescritorListaUsuarios {
    QString dataset{};
    QString tabela{}, chave{}, sequencia{}, colunaUsuario = QStringLiteral("USUARIO");
    QString local{}, caption{}, grupo{}, grade{}, botaoInclui{}, botaoExclui{};
    // Staff users without a row in the list for the company (:EMPRESA bound).
    QString pesquisa{};
    QString pergunta = QStringLiteral("Deseja excluir registro?");
};

// Steps of FormShow and of "Grava", numbered as the handlers number them; equal numbers run in
// list order. A FormShow step can run twice ("Novo" shows the form again).
struct PassoEditor {
    double passo = 0;
    std::function<void(TF_ParametrosVendaDetalhe&)> executa{};
};

struct AbaEditor {
    QString pagina{};  // the main tab's object name (TabSheet2 ...)
    int secao = 0;   // place of the tab's section among the save checks
    QList<DescritorContainer> containers{};
    QList<DescritorCampo> campos{};
    QList<DescritorLookup> lookups{};
    QList<RegraHabilitacao> regras{};
    QList<DescritorListaUsuarios> listas{};
    QList<PassoEditor> formShow{};
    // B_GravaClick steps; `emTodoCaminho` ones (steps 1-3, 6, 7) run on every path that saves.
    QList<PassoEditor> grava{};
    QList<PassoEditor> gravaEmTodoCaminho{};
    QList<RegraGravacao> gravacao{};
    // Hand code run once after the declared controls are built (FormCreate).
    std::function<void(TF_ParametrosVendaDetalhe&)> monta{};
    // PageControl1Change: runs on every change of the main tab.
    std::function<void(TF_ParametrosVendaDetalhe&)> aoMudarAba{};
    // FormCloseQuery: false keeps the editor open (the hook shows why).
    std::function<bool(TF_ParametrosVendaDetalhe&)> podeFechar{};
    // "Novo" inside the editor, after the base operation (save, insert, FormShow).
    std::function<void(TF_ParametrosVendaDetalhe&)> aposNovo{};
    // FormClose after the base question; `respondeuNao` when the user answered "No".
    std::function<void(TF_ParametrosVendaDetalhe&, bool respondeuNao)> aoFechar{};
};

// Every tab's declaration, in the order of abas_editor.cpp.
const QList<AbaEditor>& abasEditor();

// The editor's own steps (U_ParametrosVendaDetalhe.cpp) and one function per tab (aba_*.cpp).
AbaEditor abaQuadroEditor();
AbaEditor abaParametrosGerais();
AbaEditor abaEstoque();
AbaEditor abaPedido();
AbaEditor abaFaturamento();
// The invoice pages of "Faturamento" (aba_faturamento_notas.cpp), after abaFaturamento().
AbaEditor abaFaturamentoNotas();
AbaEditor abaFrete();
AbaEditor abaExpedicao();
AbaEditor abaRecepcaoProdutos();
AbaEditor abaIcms();
AbaEditor abaCreditoCobranca();
// The sub-tab "Análise Crédito" of "Crédito e Cobrança" (its page is declared by the tab).
AbaEditor abaAnaliseCredito();
AbaEditor abaCertificadoInspecao();
AbaEditor abaDevolucaoNotaSaida();
AbaEditor abaIntegracao();

// The layout rule of the tab "Integração": which route-planner panels and monitoring sub-tabs
// show; also run by the freight-modality drop-down.
void cbxLayoutIntegracaoCloseUp(TF_ParametrosVendaDetalhe& ed);

// Faturamento, pages "Nota Fiscal Eletrônica" and "Fundeinfra".
AbaEditor abaFaturamentoNfe();
// The six Fundeinfra edits and their search buttons on or off, the edits in `cor`; `limpa` clears
// the six columns (the row put into edit); the six description labels are emptied.
void HabilitaFundeinfra(TF_ParametrosVendaDetalhe& ed, bool habilitado, const QColor& cor, bool limpa);
// Entering "Fundeinfra" while the row is inserted chooses periodic collection.
void aoEntrarPaginaFundeinfra(TF_ParametrosVendaDetalhe& ed);
