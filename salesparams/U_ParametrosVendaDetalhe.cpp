/*
 * Builds the record editor for one company's parameters from tab descriptions, and runs its
 * showing, saving and closing as numbered steps those descriptions supply. Containers and fields
 * are created first, then lookups and enabling rules are wired by control name, and the collected
 * steps are sorted by number so that tabs can interleave their work. The edited row belongs to the
 * caller's MainTable; the company, agent and detail queries run on the shared connection, which
 * must be open before construction. Two flags steer the flow: one keeps loading from counting as a
 * user's change, the other keeps save checks from running twice.
 */
#include "U_ParametrosVendaDetalhe.h"
#include "listas_detalhe.h"

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalheAgente.h"
#include "U_RotinasBancoXE.h"
#include "biblioteca_xe.h"
#include "jobs_parametros.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "transacao_propria.h"
#include "ui/handler_guard.h"
#include "ui/page_control.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

TF_ParametrosVendaDetalhe* F_ParametrosVendaDetalhe = nullptr;
// Set back to N by step 7 each time the form is shown.
QString vMensagemLookupExibida = QStringLiteral("N");

namespace {

// The companies the user may see, by name: "(" + the code with at least two digits + ") " + the
// name, and the plain name.
constexpr auto kEmpresas = R"(select codigo_empresa,
       '(' || CASE WHEN codigo_empresa BETWEEN 0 AND 9 THEN '0' || TO_CHAR(codigo_empresa) ELSE TO_CHAR(codigo_empresa) END || ') ' || razao_social razao_social,
       razao_social nome
  from tarvo_fis.empresa
 where TARVO.permissao_empresa(codigo_empresa) = 1
 order by nome)";

constexpr auto kParametros = R"(SELECT * FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// DECODE matches NULL with NULL, so a missing flag and 0 both read Não and other values read Sim.
// Q_Permissao_AgenteBeforePost fills the same texts for rows not yet read back.
constexpr auto kPermissaoAgente = R"(SELECT A.*,
       DECODE(A.GERENTE, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_GERENTE,
       DECODE(A.SUPERVISOR, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_SUPERVISOR,
       DECODE(A.VENDEDOR, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_VENDEDOR,
       DECODE(A.REPRESENTANTE, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_REPRESENTANTE,
       DECODE(A.REVENDA, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_REVENDA,
       DECODE(A.SUPLENTE, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_SUPLENTE,
       DECODE(A.PROMOTOR, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_PROMOTOR,
       DECODE(A.DEMONSTRADOR, 0, 'Não', NULL, 'Não', 'Sim') DESCRICAO_DEMONSTRADOR
  FROM TARVO_VEN.PERMISSAO_TIPO_AGENTE A
 WHERE A.ID_PARAMETRO = :id_parametro
 ORDER BY A.ID_PERMISSAO_TIPO_AGENTE)";

constexpr auto kPermiteCamara = R"(SELECT PERMITE_ENDERECAR_CAMARA FROM TARVO_PCP.PARAMETRO_BALANCA
 WHERE ESTACAO = :ESTACAO AND CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// A returned row is the whole answer; the selected 1 is not read.
constexpr auto kEmpresaComParametros = R"(SELECT 1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA)";

// Each name stands for two columns of the agent query: the flag itself and its text under
// DESCRICAO_ plus the name. An entry added here needs both in the SELECT.
const QStringList kTiposAgente{QStringLiteral("GERENTE"),   QStringLiteral("SUPERVISOR"), QStringLiteral("VENDEDOR"),
                               QStringLiteral("REPRESENTANTE"), QStringLiteral("REVENDA"), QStringLiteral("SUPLENTE"),
                               QStringLiteral("PROMOTOR"),  QStringLiteral("DEMONSTRADOR")};

// Page object names, matched by position with the captions below: the two lists must keep the same
// length and order. Descriptors place their controls by these names.
const QStringList kAbas{QStringLiteral("TabSheet2"),   QStringLiteral("tabEstoqueCentralizado"),
                        QStringLiteral("TabSheet7"),   QStringLiteral("TabSheet5"),
                        QStringLiteral("TabSheet6"),   QStringLiteral("TabSheetExp"),
                        QStringLiteral("TabSheet15"),  QStringLiteral("TabSheet8"),
                        QStringLiteral("TabSheet9"),   QStringLiteral("TabSheet10"),
                        QStringLiteral("TabSheet24"),  QStringLiteral("tabRoteirizacao")};
const QStringList kCaptionsAbas{QStringLiteral("Parâmetros Gerais"),
                                QStringLiteral("Estoque"),
                                QStringLiteral("Pedido"),
                                QStringLiteral("Faturamento"),
                                QStringLiteral("Frete"),
                                QStringLiteral("Expedição"),
                                QStringLiteral("Recepção de Produtos"),
                                QStringLiteral("ICMS"),
                                QStringLiteral("Crédito e Cobrança"),
                                QStringLiteral("Certificado Inspeção Sanitária"),
                                QStringLiteral("Devolução Nota de Saída"),
                                QStringLiteral("Integração")};

bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

QVBoxLayout* layoutDe(QWidget* w) {
    // The widget should have no layout yet or a vertical one: Qt does not replace a layout of
    // another kind that is already installed.
    if (auto* l = qobject_cast<QVBoxLayout*>(w->layout()))
        return l;
    return new QVBoxLayout(w);
}

// Window colour (white) or button-face colour behind an edit.
void pintaFundo(QWidget* w, bool janela) {
    QPalette p = w->palette();
    // Base is the palette role Qt paints behind editable text; the button colour comes from the
    // widget's own palette and so follows the theme.
    p.setColor(QPalette::Base, janela ? QColor(Qt::white) : p.color(QPalette::Button));
    w->setPalette(p);
}

}  // namespace

// ---- The editor's own steps.

AbaEditor abaQuadroEditor() {
    AbaEditor a;
    a.secao = 0;
    // Step numbers order this work among the steps of the other tabs. Step 7 is the base class's
    // show: lower numbers prepare for it, higher ones run after it.
    a.formShow = {
        {5, [](TF_ParametrosVendaDetalhe& ed) {
             ed.PageControl1->setCurrentIndex(0);
             const bool inserindo = ed.linha().State() == DataSetState::Insert;
             // The company is the row's key, so it can be picked while inserting and is fixed
             // afterwards.
             ed.DBLookupComboBox1->setEnabled(inserindo);
             if (inserindo) {
                 ed.FirstTabField = ed.DBLookupComboBox1;
                 // Written in step 5 because step 8 filters the detail queries by the row's
                 // company.
                 ed.escreve(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual());
             } else {
                 ed.FirstTabField = ed.controle(QStringLiteral("DBEdit4"));
             }
         }},
        {7, [](TF_ParametrosVendaDetalhe& ed) {
             vMensagemLookupExibida = QStringLiteral("N");
             ed.formShowBase();
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             ed.Q_Empresa.Close();
             ed.Q_Empresa.Open();
             // Moves the company list to the row's company, since saving takes the company name
             // from the record this query stands on.
             ed.Q_Empresa.Locate(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
             ed.reabreComEmpresa(ed.Q_Permissao_Agente, QStringLiteral("id_parametro"));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_PermissoesControleVida")));
             ed.reabreComEmpresa(ed.Q_Parametros);
         }},
        {11, [](TF_ParametrosVendaDetalhe& ed) {
             ed.plano_contas_unificado = ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
         }},
        {26, [](TF_ParametrosVendaDetalhe& ed) {
             ed.nomeTerminal = NomeEstacao();
             Query& q = ed.detalhe(QStringLiteral("Q_PermiteCamara"));
             q.Close();
             // The text must be in place before the parameters are set; reabreComEmpresa then adds
             // the company and opens the query.
             q.SQL().setText(QString::fromUtf8(kPermiteCamara));
             q.setParam(QStringLiteral("ESTACAO"), ed.nomeTerminal);
             ed.reabreComEmpresa(q);
             // A station with no row for this company counts as 0, not permitted.
             ed.permite_enderecar_camara = q.IsEmpty() ? 0 : int(q.Fields(0).AsInteger());
         }},
        {33, [](TF_ParametrosVendaDetalhe& ed) { ed.vValidaObjetoCustoDaContaContabil = true; }},
    };
    // Step 9 is the save itself: lower numbers run before it, and a step that throws keeps the
    // later ones, the save included, from running.
    a.grava = {
        {9, [](TF_ParametrosVendaDetalhe& ed) { ed.gravaEFecha(); }},
    };
    a.gravacao = {
        // A second row for a company: refused before anything is written.
        {0,
         [](EditorContext& ctx) {
             // An existing row would find itself in the query, so the test is limited to inserts.
             if (!ctx.inserindo())
                 return;
             Query q(&ctx.sessao(), QString::fromUtf8(kEmpresaComParametros));
             q.setParam(QStringLiteral("EMPRESA"), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
             q.Open();
             if (!q.IsEmpty())
                 recusa(ctx, {.mensagem = mensagens::EmpresaJaCadastrada, .controle = QStringLiteral("DBLookupComboBox1")});
         }},
        // The company name of the grid: the company the picker stands on.
        {11.1,
         [](EditorContext& ctx) {
             // A context may have no company dataset, or an empty one; the name already in the row
             // is then left alone.
             Query* empresas = ctx.dataset(QStringLiteral("Q_Empresa"));
             if (empresas && empresas->Active() && !empresas->IsEmpty())
                 ctx.campo(QStringLiteral("RAZAO_SOCIAL")).setValue(empresas->FieldByName(QStringLiteral("NOME")).Value());
         }},
    };
    return a;
}

// ---- The form.

TF_ParametrosVendaDetalhe::TF_ParametrosVendaDetalhe(Query& MTable, QWidget* parent)
    : TCF_DetailGridXE(parent),
      Q_Empresa(&Global_Library->DBXConnection()),
      Q_Parametros(&Global_Library->DBXConnection()),
      Q_Permissao_Agente(&Global_Library->DBXConnection()) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Parâmetros Módulo de Vendas"));
    resize(825, 729 + 37);
    // The dataset stays the caller's. It is set before the controls are built because they bind to
    // this pointer.
    MainTable = &MTable;

    // The check goes in before the queries are first opened or written; queries made later by
    // detalhe() get it there.
    for (Query* q : {&Q_Empresa, &Q_Parametros, &Q_Permissao_Agente})
        usaTiposXE(*q);
    Q_Empresa.SQL().setText(QString::fromUtf8(kEmpresas));
    Q_Parametros.SQL().setText(QString::fromUtf8(kParametros));
    Q_Permissao_Agente.SQL().setText(QString::fromUtf8(kPermissaoAgente));
    Q_Permissao_Agente.setUpdateTable(QStringLiteral("TARVO_VEN.PERMISSAO_TIPO_AGENTE"));
    Q_Permissao_Agente.setKeyFields({QStringLiteral("ID_PERMISSAO_TIPO_AGENTE")});
    // Changes to the agent rows are held in the dataset until its updates are applied.
    Q_Permissao_Agente.setCachedUpdates(true);
    // The grid shows the Sim/Não texts and not the numeric flags behind them.
    Q_Permissao_Agente.AfterOpen = [](Query& q) {
        QStringList exibicao;
        for (const QString& t : kTiposAgente)
            exibicao << QStringLiteral("DESCRICAO_") + t;
        SetFlagField(q, exibicao, {});
    };
    Q_Permissao_Agente.AfterInsert = [this](Query&) { Q_Permissao_AgenteAfterInsert(); };
    Q_Permissao_Agente.BeforePost = [this](Query&) { Q_Permissao_AgenteBeforePost(); };

    Panel4 = new QWidget(areaCliente());
    Panel4->setObjectName(QStringLiteral("Panel4"));
    DBLookupComboBox1 = new platform::ui::DataLookupCombo(Panel4);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The list shows the formatted name, such as "(07) " and the name for company 7, and stores
    // the code.
    DBLookupComboBox1->setListSource(&Q_Empresa, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setDataSource(MainTable, QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->OnCloseUp = [this] { DBLookupComboBox1CloseUp(); };
    // Leaving the picker runs the same handler as closing its list, so a choice made by keyboard
    // without opening the list is taken too.
    DBLookupComboBox1->dataLink().OnExit = [this](QWidget*) { DBLookupComboBox1CloseUp(); };
    auto* linhaEmpresa = new QHBoxLayout(Panel4);
    auto* rotuloEmpresa = new QLabel(QStringLiteral("Empresa"), Panel4);
    rotuloEmpresa->setObjectName(QStringLiteral("Label1"));
    linhaEmpresa->addWidget(rotuloEmpresa);
    linhaEmpresa->addWidget(DBLookupComboBox1, 1);

    PageControl1 = new platform::ui::PageControl(areaCliente());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setExpanding(false);
    // The pages must exist before montaAbas, which looks them up by object name.
    for (qsizetype i = 0; i < kAbas.size(); ++i) {
        auto* pagina = new QWidget(PageControl1);
        pagina->setObjectName(kAbas[i]);
        PageControl1->addTab(pagina, kCaptionsAbas[i]);
    }
    auto* corpo = new QVBoxLayout(areaCliente());
    corpo->addWidget(Panel4);
    corpo->addWidget(PageControl1, 1);

    montaAbas();
    // Connected after the building, because adding the first page already emits currentChanged and
    // the tabs' handlers expect finished controls.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            platform::ui::guarded(this, [this] { PageControl1Change(); }));

    // FormCreate: the sub-forms the editor owns.
    F_ParametrosVendaDetalheAgente = new TF_ParametrosVendaDetalheAgente(this);
}

TF_ParametrosVendaDetalhe::~TF_ParametrosVendaDetalhe() {
    // Deleted by hand in the destructor body, while the datasets it works on are still alive:
    // members are destroyed after the body, and child widgets later still. The deletion also takes
    // it off the parent's child list, so it is not freed twice.
    delete F_ParametrosVendaDetalheAgente;
    F_ParametrosVendaDetalheAgente = nullptr;
}

void TF_ParametrosVendaDetalhe::semControle(const QString& nome) const {
    // Stops the work on a wrong name with a readable error; aplica uses it for unknown rule names
    // as well.
    throw platform::Error(QStringLiteral("O editor não tem o controle %1.").arg(nome));
}

platform::db::Session& TF_ParametrosVendaDetalhe::sessao() { return Global_Library->DBXConnection(); }

Query& TF_ParametrosVendaDetalhe::detalhe(const QString& nome) {
    // The query is created on the first request for its name and owned by the map. It sits behind
    // a pointer, so references kept by handlers stay valid while other queries are added.
    auto& q = detalhes_[nome];
    if (!q) {
        q = std::make_unique<Query>(&Global_Library->DBXConnection());
        usaTiposXE(*q);
    }
    return *q;
}

Query* TF_ParametrosVendaDetalhe::dataset(const QString& nome) {
    // A lookup that creates nothing, unlike detalhe(): member queries first, then the detail
    // queries made so far, then outrosDatasets, and null for a name found in none.
    if (nome == QLatin1String("Q_Empresa"))
        return &Q_Empresa;
    if (nome == QLatin1String("Q_Parametros"))
        return &Q_Parametros;
    if (nome == QLatin1String("Q_Permissao_Agente"))
        return &Q_Permissao_Agente;
    const auto it = detalhes_.find(nome);
    return it == detalhes_.end() ? outrosDatasets.value(nome) : it->second.get();
}

QVariant TF_ParametrosVendaDetalhe::empresa() { return MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(); }

void TF_ParametrosVendaDetalhe::reabreComEmpresa(Query& q, const QString& parametro) {
    // The parameter is changed while the query is closed, and Open then reads the rows of the
    // current company.
    q.Close();
    q.setParam(parametro, empresa());
    q.Open();
}

void TF_ParametrosVendaDetalhe::escreve(const QString& coluna, const QVariant& valor) {
    // A row that is only being browsed is put into edit first; one already being edited or
    // inserted keeps its state.
    if (!editando(*MainTable))
        MainTable->Edit();
    MainTable->FieldByName(coluna).setValue(valor);
}

// Lets step 7 reach the base class's version; calling FormShow there would start the steps again.
void TF_ParametrosVendaDetalhe::formShowBase() { TCF_DetailGridXE::FormShow(); }

// ---- Building the declared tabs.

void TF_ParametrosVendaDetalhe::montaAbas() {
    // Collected from all tabs before any field is built, so a lookup may belong to an edit
    // declared in another tab. The stored pointers need abasEditor() to hand out the same lasting
    // list on each call.
    QHash<QString, const DescritorLookup*> lookupsPorEdit;
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorLookup& l : aba.lookups)
            lookupsPorEdit.insert(l.edit, &l);
    for (const AbaEditor& aba : abasEditor()) {
        // Names of the containers that go below the fields.
        QSet<QString> abaixo;
        for (const DescritorContainer& c : aba.containers)
            if (c.abaixo)
                abaixo.insert(c.nome);
        // Called twice: false builds the fields outside the lower containers, true those inside
        // them. A lookup's button follows its edit at once, while the row is still open for more
        // widgets.
        const auto montaCampos = [&](bool dosDeBaixo) {
            for (const DescritorCampo& c : aba.campos) {
                if (abaixo.contains(c.local) != dosDeBaixo)
                    continue;
                montaCampo(c);
                if (const DescritorLookup* l = lookupsPorEdit.value(c.nome))
                    montaBotaoLookup(*l);
            }
        };
        // Layouts append, so creation order is screen order: upper containers, their fields, lower
        // containers, then the fields in those. A container's parent has to be created before it.
        for (const DescritorContainer& c : aba.containers)
            if (!c.abaixo)
                montaContainer(c);
        montaCampos(false);
        for (const DescritorContainer& c : aba.containers)
            if (c.abaixo)
                montaContainer(c);
        montaCampos(true);
        for (const DescritorListaUsuarios& l : aba.listas)
            montaLista(l);
        for (const RegraHabilitacao& r : aba.regras)
            regras_.insert(r.nome, r);
        formShow_.append(aba.formShow);
        grava_.append(aba.grava);
        // These steps enter both lists: the save button runs them among its own steps, and other
        // ways of saving run them through Grava.
        grava_.append(aba.gravaEmTodoCaminho);
        gravaEmTodoCaminho_.append(aba.gravaEmTodoCaminho);
        if (aba.aoMudarAba)
            aoMudarAba_.append(aba.aoMudarAba);
        if (aba.aoFechar)
            aoFechar_.append(aba.aoFechar);
        if (aba.podeFechar)
            podeFechar_.append(aba.podeFechar);
        if (aba.aposNovo)
            aposNovo_.append(aba.aposNovo);
    }
    // A second pass, because lookups and rules name controls that may stand in a later tab. A
    // tab's own monta comes after its wiring and can use controls of any tab.
    for (const AbaEditor& aba : abasEditor()) {
        for (const DescritorLookup& l : aba.lookups)
            ligaLookup(l);
        for (const RegraHabilitacao& r : aba.regras)
            ligaRegra(r);
        if (aba.monta)
            aba.monta(*this);
    }
    // By step number; equal numbers keep the tabs' order.
    for (QList<PassoEditor>* passos : {&formShow_, &grava_, &gravaEmTodoCaminho_})
        std::stable_sort(passos->begin(), passos->end(),
                         [](const PassoEditor& x, const PassoEditor& y) { return x.passo < y.passo; });
}

// The button and the description label beside their edit.
void TF_ParametrosVendaDetalhe::montaBotaoLookup(const DescritorLookup& l) {
    // The edit's parent is the row widget made by montaCampo, whose horizontal layout takes the
    // button and the description.
    QWidget* linhaCampo = controle(l.edit)->parentWidget();
    auto* h = qobject_cast<QHBoxLayout*>(linhaCampo->layout());
    auto* botao = new QToolButton(linhaCampo);
    botao->setObjectName(l.botao);
    botao->setText(QStringLiteral("..."));
    // Clicking does not take the focus from the edit, so the edit's exit check does not run before
    // the search opens.
    botao->setFocusPolicy(Qt::NoFocus);
    h->addWidget(botao);
    if (!l.rotulo.isEmpty()) {
        auto* rotulo = new platform::ui::DataLabel(linhaCampo);
        rotulo->setObjectName(l.rotulo);
        rotulo->setDataSource(MainTable, l.colunaDescricao);
        h->addWidget(rotulo);
    }
    h->addStretch(1);
}

void TF_ParametrosVendaDetalhe::montaContainer(const DescritorContainer& c) {
    QWidget* pai = controle(c.pai);
    QWidget* w = nullptr;
    switch (c.tipo) {
    case DescritorContainer::Grupo:
        w = new QGroupBox(c.caption, pai);
        break;
    case DescritorContainer::Paginas:
        w = new platform::ui::PageControl(pai);
        break;
    case DescritorContainer::Pagina: {
        auto* paginas = qobject_cast<QTabWidget*>(pai);
        // A page can be added to a tab widget only; another kind of parent ends in the error for
        // its name.
        if (!paginas)
            semControle(c.pai);
        w = new QWidget(paginas);
        w->setObjectName(c.nome);
        paginas->addTab(w, c.caption);
        // Returns early because addTab has already placed the page; the other containers go into
        // the parent's vertical layout below.
        return;
    }
    }
    w->setObjectName(c.nome);
    layoutDe(pai)->addWidget(w);
}

void TF_ParametrosVendaDetalhe::montaCampo(const DescritorCampo& c) {
    QWidget* local = controle(c.local);
    auto* linhaCampo = new QWidget(local);
    auto* h = new QHBoxLayout(linhaCampo);
    h->setContentsMargins(0, 0, 0, 0);
    // Check boxes and radio groups show the caption themselves, so a label would print it twice.
    const bool comRotulo = c.tipo != TipoCampo::Marcador && c.tipo != TipoCampo::Opcoes && !c.caption.isEmpty();
    if (comRotulo)
        h->addWidget(new QLabel(c.caption, linhaCampo));
    QWidget* w = nullptr;
    platform::ui::DataControl* dc = nullptr;
    // Keeps the new control under both of its base types: the QWidget for layout and state, the
    // DataControl for binding. The concrete pointer is returned for settings of that type.
    const auto cria = [&](auto* controle) {
        w = controle;
        dc = controle;
        return controle;
    };
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Numero:
    case TipoCampo::Hora: {
        auto* edit = cria(c.tipo == TipoCampo::Hora ? new platform::ui::DataHourEdit(linhaCampo)
                                                    : new platform::ui::DataEdit(linhaCampo));
        // A size of 0 means that no length limit is set.
        if (c.tamanho > 0)
            edit->setMaxLength(c.tamanho);
        edit->setUpperCase(c.maiusculas);
        break;
    }
    case TipoCampo::Inteiro:
        cria(new platform::ui::DataSpinEdit(linhaCampo));
        break;
    case TipoCampo::Data:
        cria(new platform::ui::DataDateEdit(linhaCampo));
        break;
    case TipoCampo::Memo:
        cria(new platform::ui::DataMemo(linhaCampo));
        break;
    case TipoCampo::Marcador: {
        auto* m = cria(new platform::ui::DataCheckBox(linhaCampo));
        m->setText(c.caption);
        // Any count other than two leaves the check box with its default stored values.
        if (c.valores.size() == 2)
            m->setStoredValues(c.valores[0], c.valores[1]);
        break;
    }
    case TipoCampo::Opcoes: {
        auto* g = cria(new platform::ui::DataRadioGroup(linhaCampo));
        g->setTitle(c.caption);
        g->setItems(c.itens, c.valores);
        g->setColumns(c.colunas);
        break;
    }
    case TipoCampo::Rotulo:
        cria(new platform::ui::DataLabel(linhaCampo))->setDisplayFormat(c.mascara);
        break;
    }
    w->setObjectName(c.nome);
    w->setToolTip(c.dica);
    w->setEnabled(c.habilitado);
    dc->setDataSource(MainTable, c.coluna);
    if (!c.colunaHora.isEmpty()) {
        // Copies, because the handler runs long after this call has ended.
        const QString nome = c.nome, colunaHora = c.colunaHora;
        dc->dataLink().OnExit = [this, nome, colunaHora](QWidget*) { saiHora(nome, colunaHora); };
    }
    // Memos and radio groups stretch across the row; other controls keep their own width.
    h->addWidget(w, c.tipo == TipoCampo::Opcoes || c.tipo == TipoCampo::Memo ? 1 : 0);
    if (!c.sufixo.isEmpty())
        h->addWidget(new QLabel(c.sufixo, linhaCampo));
    if (c.tipo != TipoCampo::Opcoes && c.tipo != TipoCampo::Memo && !c.caption.isEmpty() && c.tipo != TipoCampo::Marcador)
        w->setMinimumWidth(80);
    layoutDe(local)->addWidget(linhaCampo);
}

void TF_ParametrosVendaDetalhe::ligaLookup(const DescritorLookup& d) {
    auto* edit = controle<platform::ui::DataEdit>(d.edit);
    auto* botao = controle<QToolButton>(d.botao);
    // The handlers keep this pointer, so the descriptor must live at least as long as the form.
    const DescritorLookup* pd = &d;
    // F3 goes through the button's click, which Qt ignores while the button is disabled, so the
    // key follows the same enabling rules.
    edit->OnKeyDown = [botao](QKeyEvent* k) {
        if (k->key() != Qt::Key_F3)
            return false;
        botao->click();
        return true;
    };
    connect(botao, &QToolButton::clicked, this, platform::ui::guarded(this, [this, pd] { pesquisaLookup(*pd); }));
    edit->dataLink().OnExit = [this, pd](QWidget*) { saiLookup(*pd); };
}

void TF_ParametrosVendaDetalhe::saiHora(const QString& edit, const QString& colunaHora) {
    auto* e = controle<platform::ui::DataEdit>(edit);
    // Unfilled places of the mask count as zeros: "1_:30" becomes "10:30".
    const QString texto = e->displayText().replace(QLatin1Char('_'), QLatin1Char('0'));
    const std::optional<double> hora = horaDoTexto(texto);
    if (!hora) {
        dialogs().error(mensagens::HoraInvalida);
        // The message has been shown; Abort ends the exit before anything is written.
        throw platform::Abort();
    }
    // The completed text is stored if the zeros changed it, so the text column agrees with the
    // time column.
    if (texto != e->displayText() && e->dataLink().field())
        escreve(e->dataLink().fieldName(), texto);
    const auto campo = MainTable->FieldByName(colunaHora);
    // Written only when different, so passing through the edit does not put the row into edit.
    // Null is tested on its own because midnight is 0 as a number.
    if (campo.IsNull() || campo.AsFloat() != *hora)
        escreve(colunaHora, *hora);
}

void TF_ParametrosVendaDetalhe::pesquisaLookup(const DescritorLookup& d) {
    if (d.soHabilitado && !controle(d.botao)->isEnabled())
        return;
    auto* edit = controle<platform::ui::DataEdit>(d.edit);
    // The focus goes to the edit first, so it is there when the search window closes.
    edit->setFocus(Qt::OtherFocusReason);
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), empresa());
    // The hook may supply its own SQL; an empty result falls back to the declared search.
    QString sql = d.preparaPesquisa ? d.preparaPesquisa(*this, d) : QString();
    if (sql.isEmpty())
        sql = d.pesquisa;
    const QVariant valor =
        F_PesquisaGlobalXE->Open(sql, d.colunaResultado, d.colunaPadrao, d.operadorPadrao, pgWordSearch, {});
    // Null means nothing was chosen, and the row stays as it was.
    if (valor.isNull())
        return;
    // The hook takes over completely: neither the code nor the description is written here.
    if (d.aposPesquisa) {
        d.aposPesquisa(*this, d, valor);
        return;
    }
    escreve(d.coluna, valor);
    // The chosen code passes through the same check as a typed one, which also fills the
    // description.
    saiLookup(d);
}

void TF_ParametrosVendaDetalhe::escolhePasta(const QString& botao, const QString& edit, const QString& coluna) {
    // With the row known to be in edit or insert, the field can be set below without going through
    // escreve.
    if (!controle(botao)->isEnabled() || !editando(*MainTable))
        return;
    const QString texto = controle<QLineEdit>(edit)->text().trimmed();
    const QString inicio = texto.isEmpty() ? QCoreApplication::applicationDirPath() : texto;
    // A cancelled dialog gives no value and leaves the field alone.
    if (const std::optional<QString> pasta = dialogs().directory(QString(), inicio))
        MainTable->FieldByName(coluna).setValue(*pasta);
}

void TF_ParametrosVendaDetalhe::saiLookup(const DescritorLookup& d) {
    if (d.saida & SemSaida)
        return;
    // A handler replaces the whole declared check; it can still ask for it through
    // saiComoDeclarado.
    if (d.tratador) {
        d.tratador(*this, d);
        return;
    }
    const auto codigo = MainTable->FieldByName(d.coluna);
    const auto limpaDescricao = [&] {
        if (!d.colunaDescricao.isEmpty())
            escreve(d.colunaDescricao, {});
    };
    // LimpaVazio looks at the text on screen, whereas IgnoraNulo below looks at the stored value
    // and leaves the old description standing.
    if ((d.saida & LimpaVazio) && controle<platform::ui::DataEdit>(d.edit)->text().trimmed().isEmpty()) {
        limpaDescricao();
        return;
    }
    if ((d.saida & IgnoraNulo) && codigo.IsNull())
        return;
    // One query for each wanted column, by the same key, condition and company.
    const auto busca = [&](const QString& campo) {
        return primeiraLinha(sessao(), consultaPorChave(d.tabela, campo, d.chave, d.condicao), codigo.Value(), empresa());
    };
    // No value means no such row; a row whose column is null still counts as found.
    const std::optional<QVariant> descricao = busca(d.campo);
    // Written before the test for a missing row, so an unknown code does not keep the previous
    // description.
    if (!d.colunaDescricao.isEmpty())
        escreve(d.colunaDescricao, descricao.value_or(QVariant()));
    for (const auto& [campo, coluna] : d.extras)
        escreve(coluna, busca(campo).value_or(QVariant()));
    if (!descricao) {
        // A strict lookup refuses an unknown code with its message and Abort; otherwise the code
        // is kept with an empty description.
        if (d.saida & Estrita) {
            dialogs().message(d.tipoMensagem, d.mensagem, {Button::Ok});
            if (d.limpaCodigo)
                escreve(d.coluna, {});
            limpaDescricao();
            throw platform::Abort();
        }
        return;
    }
    if (d.verificaEntidade) {
        if (descricao->toString().isEmpty())
            return;
        bool numero = false;
        const double id = busca(QStringLiteral("ID_ENTIDADE")).value_or(QVariant()).toString().toDouble(&numero);
        // An entity number that cannot be read is passed on as 0. A result of 0 refuses the code
        // with the same message as an unknown one, but leaves the code and description in the row.
        if (EntidadeAtiva(numero ? id : 0) == 0) {
            dialogs().message(d.tipoMensagem, d.mensagem, {Button::Ok});
            throw platform::Abort();
        }
    }
}

void TF_ParametrosVendaDetalhe::saiComoDeclarado(const DescritorLookup& d) {
    // Works on a copy without the handler; with it, a handler calling this method would call
    // itself without end.
    DescritorLookup base = d;
    base.tratador = {};
    saiLookup(base);
}

void TF_ParametrosVendaDetalhe::ligaRegra(const RegraHabilitacao& r) {
    // A rule without a driving control is not wired here and takes effect when code calls aplica.
    if (r.motor.isEmpty())
        return;
    const QString nome = r.nome;
    connect(controle<QAbstractButton>(r.motor), &QAbstractButton::clicked, this,
            platform::ui::guarded(this, [this, nome] {
                // Clicks caused by loading the form are ignored, so filling the check boxes does
                // not apply rules.
                if (!carregando_)
                    aplica(nome);
            }));
}

void TF_ParametrosVendaDetalhe::aplica(const QString& regra) {
    const auto it = regras_.constFind(regra);
    if (it == regras_.constEnd())
        semControle(regra);
    // The rule's own test gives the state; callers that already know it use the other overload.
    aplica(regra, it->teste(*this));
}

void TF_ParametrosVendaDetalhe::aplica(const QString& regra, bool ligado) {
    const auto it = regras_.constFind(regra);
    if (it == regras_.constEnd())
        semControle(regra);
    for (const QString& alvo : it->alvos) {
        QWidget* w = controle(alvo);
        auto* dc = platform::ui::dataControlOf(w);
        const bool edicao = qobject_cast<QLineEdit*>(w) != nullptr;
        // A read-only edit can still be focused and its text copied, which a disabled one does not
        // allow. Controls that are not line edits are disabled even under somenteLeitura.
        if (it->somenteLeitura && dc && edicao)
            dc->setDataReadOnly(!ligado);
        else
            w->setEnabled(ligado);
        // Read-only edits are repainted even without cores, since nothing else would show that
        // they are locked.
        if ((it->cores || it->somenteLeitura) && edicao)
            pintaFundo(w, ligado);
    }
    // Showing the form never changes the stored row: columns are cleared on the user's changes only.
    if (!ligado && editando(*MainTable) && !carregando_)
        for (const QString& coluna : it->limpa)
            MainTable->FieldByName(coluna).Clear();
}

// ---- User lists written at once.

void TF_ParametrosVendaDetalhe::montaLista(const DescritorListaUsuarios& d) {
    Query& q = detalhe(d.dataset);
    // %1 is the key column, %2 the user column and %3 the table. The join leaves the list empty
    // for a company that has no parameter row yet.
    q.SQL().setText(QStringLiteral("SELECT T.%1, T.CODIGO_EMPRESA, T.%2\n"
                                   "  FROM %3 T\n"
                                   " INNER JOIN TARVO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
                                   " WHERE T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                   " ORDER BY T.%1")
                        .arg(d.chave, d.colunaUsuario, d.tabela));
    q.setUpdateTable(d.tabela);
    q.setKeyFields({d.chave});
    q.setCachedUpdates(true);
    // Taken at each opening, so a reopened list follows the company of the current row.
    q.BeforeOpen = [this](Query& ds) { ds.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa()); };
    const QString chave = d.chave, sequencia = d.sequencia;
    q.AfterInsert = [this, chave, sequencia](Query& ds) {
        // Key and company are filled on append; incluiUsuario adds just the user before posting.
        ds.FieldByName(chave).setValue(ProximoSequencial(sequencia));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    };
    // Without a place on the form the dataset is still ready for use, but gets no grid or buttons.
    if (d.local.isEmpty())
        return;
    auto* grupo = new QGroupBox(d.caption, controle(d.local));
    grupo->setObjectName(d.grupo);
    layoutDe(controle(d.local))->addWidget(grupo);
    const auto [modelo, inclui, exclui] = montaGrade(grupo, q, d.grade, d.botaoInclui, d.botaoExclui);
    const QString usuario = d.colunaUsuario;
    q.AfterOpen = [modelo, usuario](Query&) {
        // The columns are reloaded first and then hidden, leaving the user's. Names are compared
        // without case because the dataset may report them in another case than the descriptor.
        modelo->reload();
        for (const QString& campo : modelo->shownFields())
            modelo->setHidden(campo, campo.compare(usuario, Qt::CaseInsensitive) != 0);
        modelo->setCaption(usuario, QStringLiteral("Usuário"));
    };
    const DescritorListaUsuarios* pd = &d;
    connect(inclui, &QToolButton::clicked, this, platform::ui::guarded(this, [this, pd] { incluiUsuario(*pd); }));
    connect(exclui, &QToolButton::clicked, this, platform::ui::guarded(this, [this, pd] { excluiUsuario(*pd); }));
}

TF_ParametrosVendaDetalhe::Grade TF_ParametrosVendaDetalhe::montaGrade(QWidget* grupo, Query& q, const QString& grade,
                                                                      const QString& inclui, const QString& exclui) {
    auto* g = new QTableView(grupo);
    g->setObjectName(grade);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* modelo = new platform::ui::QueryGridModel(g);
    modelo->setQuery(&q);
    g->setModel(modelo);
    // Deleting acts on the query's current row, so the selection has to move the cursor.
    platform::ui::followQueryCursor(*g, *modelo);
    auto* botaoInclui = new QToolButton(grupo);
    botaoInclui->setObjectName(inclui);
    botaoInclui->setText(QStringLiteral("+"));
    auto* botaoExclui = new QToolButton(grupo);
    botaoExclui->setObjectName(exclui);
    botaoExclui->setText(QStringLiteral("-"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(botaoInclui);
    botoes->addWidget(botaoExclui);
    botoes->addStretch(1);
    auto* h = new QHBoxLayout;
    h->addWidget(g, 1);
    h->addLayout(botoes);
    // A group that already has a box layout keeps its content and gets the grid after it; one
    // without a layout takes the grid's row as its layout.
    if (auto* corpo = qobject_cast<QBoxLayout*>(grupo->layout()))
        corpo->addLayout(h);
    else
        grupo->setLayout(h);
    return {modelo, botaoInclui, botaoExclui};
}

// Writes the list's cached change in a short transaction of its own, then reads the list again.
void gravaLista(Query& q) {
    try {
        aplicaAgora(q);
    } catch (...) {
        // After a failure the list is read again, which drops the change that was not written, and
        // the error goes on to the caller.
        q.Close();
        q.Open();
        throw;
    }
    q.Close();
    q.Open();
}

void TF_ParametrosVendaDetalhe::incluiUsuario(const DescritorListaUsuarios& d) {
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), empresa());
    const QVariant usuario = F_PesquisaGlobalXE->Open(d.pesquisa, 1, 1, 1, pgWordSearch, {});
    // Nothing was chosen, so no row is appended and no sequence number is used.
    if (usuario.isNull())
        return;
    Query& q = detalhe(d.dataset);
    q.Append();
    q.FieldByName(d.colunaUsuario).setValue(usuario);
    q.Post();
    gravaLista(q);
}

void TF_ParametrosVendaDetalhe::excluiUsuario(const DescritorListaUsuarios& d) {
    Query& q = detalhe(d.dataset);
    if (!q.Active() || q.IsEmpty() || q.FieldByName(d.chave).IsNull())
        return;
    // Any answer other than Yes, closing the question included, keeps the row.
    if (dialogs().message(MessageKind::Warning, d.pergunta, {Button::Yes, Button::No}) != Button::Yes)
        return;
    q.Delete();
    gravaLista(q);
}

// ---- Handlers.

void TF_ParametrosVendaDetalhe::DBLookupComboBox1CloseUp() {
    // The picker's index is taken as the row position in Q_Empresa, counted from 0: with 5
    // companies, 0 to 4 are accepted. No selection gives -1 and changes nothing.
    const int i = DBLookupComboBox1->currentIndex();
    if (i < 0 || !Q_Empresa.Active() || i >= Q_Empresa.RecordCount())
        return;
    // The query is moved as well as the code written, because the save reads the company name from
    // its current row.
    Q_Empresa.MoveTo(i);
    escreve(QStringLiteral("CODIGO_EMPRESA"), Q_Empresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
}

void TF_ParametrosVendaDetalhe::PageControl1Change() {
    for (const auto& f : aoMudarAba_)
        f(*this);
}

void TF_ParametrosVendaDetalhe::b_almoxarifadoClick() {
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorLookup& l : aba.lookups)
            if (l.coluna == QLatin1String("ALMOXARIFADO_PADRAO")) {
                pesquisaLookup(l);
                return;
            }
}

void TF_ParametrosVendaDetalhe::atualizaVisualizarTipoAgente() {
    // 1 while the company has at least one agent row, 0 once the last is gone; called after adding
    // and after deleting.
    escreve(QStringLiteral("VISUALIZAR_TIPO_AGENTE"), Q_Permissao_Agente.IsEmpty() ? 0 : 1);
}

void TF_ParametrosVendaDetalhe::b_add_permissaoClick() {
    // Agent rows refer to the parameter row, so a new one is saved first and then opened again for
    // changes. This Grava does not come from gravaEFecha and therefore runs the checks of
    // gravaEmTodoCaminho_ itself.
    if (MainTable->State() == DataSetState::Insert) {
        Grava();
        Altera();
    }
    F_ParametrosVendaDetalheAgente->NovoRegistro(Q_Permissao_Agente);
    atualizaVisualizarTipoAgente();
}

void TF_ParametrosVendaDetalhe::b_modifica_permissaoClick() {
    F_ParametrosVendaDetalheAgente->AlteraRegistro(Q_Permissao_Agente);
}

void TF_ParametrosVendaDetalhe::b_exclui_permissaoClick() {
    F_ParametrosVendaDetalheAgente->ExcluiRegistro(Q_Permissao_Agente, true);
    atualizaVisualizarTipoAgente();
}

void TF_ParametrosVendaDetalhe::Q_Permissao_AgenteAfterInsert() {
    Q_Permissao_Agente.FieldByName(QStringLiteral("ID_PERMISSAO_TIPO_AGENTE"))
        .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PERMISSAO_TIPO_AGENTE")));
    // ID_PARAMETRO holds the company code, the value the query filters by.
    Q_Permissao_Agente.FieldByName(QStringLiteral("ID_PARAMETRO")).setValue(empresa());
    for (const QString& t : kTiposAgente)
        Q_Permissao_Agente.FieldByName(t).setValue(0);
}

void TF_ParametrosVendaDetalhe::Q_Permissao_AgenteBeforePost() {
    // The texts are computed by the SELECT and would be stale in a row just changed, so they are
    // set from the flags: 0 gives Não, other numbers Sim.
    for (const QString& t : kTiposAgente)
        Q_Permissao_Agente.FieldByName(QStringLiteral("DESCRICAO_") + t)
            .setValue(Q_Permissao_Agente.FieldByName(t).AsFloat() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

// ---- FormShow, saving, closing.

void TF_ParametrosVendaDetalhe::executaPassos(const QList<PassoEditor>& passos) {
    // In list order; an exception from one step leaves the following ones undone.
    for (const PassoEditor& p : passos)
        p.executa(*this);
}

void TF_ParametrosVendaDetalhe::FormShow() {
    carregando_ = true;
    // Cleared by a guard, so a step that throws does not leave the rules switched off.
    const auto fim = qScopeGuard([this] { carregando_ = false; });
    executaPassos(formShow_);
}

void TF_ParametrosVendaDetalhe::gravaEFecha() {
    // Tells Grava that the save button's steps are already running, so the shared checks are not
    // repeated when the base click saves.
    verificado_ = true;
    const auto fim = qScopeGuard([this] { verificado_ = false; });
    TCF_DetailGridXE::B_GravaClick();
}

// The base class's click is not called here directly; step 9 does it through gravaEFecha.
void TF_ParametrosVendaDetalhe::B_GravaClick() { executaPassos(grava_); }

void TF_ParametrosVendaDetalhe::B_NovoClick() {
    TCF_DetailGridXE::B_NovoClick();
    for (const auto& f : aposNovo_)
        f(*this);
}

void TF_ParametrosVendaDetalhe::Grava() {
    // Saves that do not come through the button still have to pass the shared checks before the
    // base class writes.
    if (!verificado_)
        executaPassos(gravaEmTodoCaminho_);
    TCF_DetailGridXE::Grava();
}

bool TF_ParametrosVendaDetalhe::FormClose() {
    // The tabs may refuse first, before the base class does anything about closing; the first
    // refusal keeps the form open.
    for (const auto& f : podeFechar_)
        if (!f(*this))
            return false;
    if (!TCF_DetailGridXE::FormClose())
        return false;
    // Read after the base class has closed, and passed on so that the tabs can tell a close
    // answered with No from the others.
    const bool respondeuNao = respostaFechamento == Button::No;
    for (const auto& f : aoFechar_)
        f(*this, respondeuNao);
    return true;
}

// ---- EditorContext.

QString TF_ParametrosVendaDetalhe::texto(const QString& nome) const {
    // An unknown name, or a control of another kind, gives an empty text instead of the error
    // controle() raises.
    QWidget* w = findChild<QWidget*>(nome);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

bool TF_ParametrosVendaDetalhe::marcado(const QString& nome) const {
    auto* b = findChild<QAbstractButton*>(nome);
    return b && b->isChecked();
}

QString TF_ParametrosVendaDetalhe::controleFocado() const {
    QWidget* w = focusWidget();
    // The focus may be in an unnamed inner widget, so the search climbs to the nearest named one
    // and stops at the form. With no focus at all the result is empty.
    while (w && w != this && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

void TF_ParametrosVendaDetalhe::selecionaAba(const QString& aba) {
    QWidget* pagina = controle(aba);
    // The page and every page above it.
    for (QWidget* w = pagina; w && w != this; w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner stack, so the tab widget is the page's
        // grandparent, not its parent. Climbing on from there also brings up the outer page of a
        // nested one.
        QWidget* pilha = w->parentWidget();
        auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas && abas->indexOf(w) >= 0)
            abas->setCurrentWidget(w);
    }
}

void TF_ParametrosVendaDetalhe::foca(const QString& nome, const QString& linhaGrade) {
    QWidget* w = findChild<QWidget*>(nome);
    // A control on a page that is not showing counts as invisible, so selecionaAba has to come
    // first.
    if (!w || !w->isEnabled() || !w->isVisible())
        return;
    if (!linhaGrade.isEmpty())
        w->setProperty("focusedRow", linhaGrade);
    w->setFocus(Qt::OtherFocusReason);
}
