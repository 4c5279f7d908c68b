/*
 * Lists the companies' parameter rows in a read-only grid and hands inserting, changing and
 * deleting to a record editor that works on the same MainTable. Each of those three handlers
 * creates the editor, publishes it through the global pointer while it is in use, and leaves its
 * removal to a scope guard. When MainTable posts, that pointer decides whether the save checks run
 * through the editor or through a context without one. Opening the table also sets up the fields
 * and the grid's columns, so a reread repeats that work.
 */
#include "U_ParametrosVenda.h"

#include "U_ParametrosVendaDetalhe.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"
#include "jobs_parametros.h"

#include "ui/handler_guard.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace {

// The company parameter is filled by the BeforeOpen handler from the current row of MainTable.
constexpr auto kObservacaoBloqueioDevolucao = R"(SELECT CODIGO_EMPRESA, ID_SETOR_INDUSTRIA, ID_MOTIVO_BLOQUEIO, OBSERVACAO
  FROM TARVO_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

}  // namespace

TF_ParametrosVenda::TF_ParametrosVenda(QWidget* parent)
    : TCF_EntryGridXE(parent), Q_ObservacaoBloqueioDevolucao(MainTable.session()) {
    // The observation query above shares MainTable's session, which exists by then because the
    // base class is constructed before the members.
    setObjectName(QStringLiteral("F_ParametrosVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Módulo de Vendas"));
    btnFiltro->setVisible(false);
    btnImprime->setVisible(false);

    MainTable.SQL().setText(catalogo_parametros::sqlConsulta());
    MainTable.setUpdateTable(QStringLiteral("tarvo_ven.parametros"));
    MainTable.setCachedUpdates(true);
    MainTable.BeforePost = [this](Query&) { MainTableBeforePost(); };
    MainTable.AfterInsert = [this](platform::db::Query& q) { MainTableAfterInsert(q); };
    // A deleted company's jobs go with it, in the delete's transaction.
    MainTable.BeforeDelete = [](Query& q) {
        // The company code is read while the row to be deleted is still the current one.
        excluiJobsDaEmpresa(*q.session(), q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    };

    Q_ObservacaoBloqueioDevolucao.SQL().setText(QString::fromUtf8(kObservacaoBloqueioDevolucao));
    Q_ObservacaoBloqueioDevolucao.setUpdateTable(QStringLiteral("tarvo_ven.parametros"));
    Q_ObservacaoBloqueioDevolucao.setKeyFields({QStringLiteral("CODIGO_EMPRESA")});
    Q_ObservacaoBloqueioDevolucao.BeforeOpen = [this](platform::db::Query& q) { Q_ObservacaoBloqueioDevolucaoBeforeOpen(q); };

    cxGridParametros = new QTableView(areaCliente());
    cxGridParametros->setObjectName(QStringLiteral("cxGridParametros"));
    cxGridParametrosDBTV.setObjectName(QStringLiteral("cxGridParametrosDBTV"));
    cxGridParametrosDBTV.setQuery(&MainTable);
    cxGridParametros->setModel(&cxGridParametrosDBTV);
    // Cells are not edited in place; a double click opens the record editor instead.
    cxGridParametros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridParametros->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridParametros->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The buttons act on the current row of MainTable, so the grid's selection and the query's
    // cursor have to move together.
    platform::ui::followQueryCursor(*cxGridParametros, cxGridParametrosDBTV);
    (new QVBoxLayout(areaCliente()))->addWidget(cxGridParametros);

    connect(btnLocaliza, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnLocalizaClick(); }));
    connect(btnNovo, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnNovoClick(); }));
    connect(btnAltera, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnAlteraClick(); }));
    connect(btnExclui, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnExcluiClick(); }));
    connect(cxGridParametros, &QTableView::doubleClicked, this, platform::ui::guarded(this, [this] { btnAlteraClick(); }));
}

void TF_ParametrosVenda::FormShow() {
    TCF_EntryGridXE::FormShow();
    // The list is loaded as the form is shown, without waiting for the search button.
    btnLocalizaClick();
}

void TF_ParametrosVenda::btnLocalizaClick() {
    // Closing first makes Open run the query again, so rows changed elsewhere are read.
    MainTable.Close();
    MainTable.Open();
}

void TF_ParametrosVenda::MainTableAfterOpen(platform::db::Query& DataSet) {
    TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    SetFlagKey(DataSet, {QStringLiteral("CODIGO_EMPRESA")});
    SetFlagField(DataSet, catalogo_parametros::nomesColunasExibidas(), {});
    for (const auto& coluna : catalogo_parametros::colunasLinha())
        if (*coluna.formato && coluna.naConsulta)
            DataSet.FieldByName(QLatin1String(coluna.nome)).setDisplayFormat(QString::fromUtf8(coluna.formato));
    // The model takes the new columns first; hiding and captions then address them by name.
    cxGridParametrosDBTV.reload();
    cxGridParametrosDBTV.hideAllBut({QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL")});
    cxGridParametrosDBTV.setCaption(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"));
    cxGridParametrosDBTV.setCaption(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"));
    platform::ui::fitColumns(*cxGridParametros, platform::ui::ColumnFit::ToWidth);
    auto* titulos = cxGridParametros->horizontalHeader();
    // The widths 103 and 747 of the two columns, fitted to the view.
    if (titulos->count() == 2) {
        titulos->setSectionResizeMode(QHeaderView::Interactive);
        // The two widths add up to 850. A viewport of 1000 gives the first column 1000 * 103 / 850
        // = 121 pixels; one narrower than 850 counts as 850 and gives 103. The second column takes
        // what is left.
        const int largura = qMax(cxGridParametros->viewport()->width(), 850);
        titulos->resizeSection(0, largura * 103 / 850);
        titulos->setSectionResizeMode(1, QHeaderView::Stretch);
    }
}

void TF_ParametrosVenda::MainTableAfterInsert(platform::db::Query& DataSet) {
    for (const auto& [coluna, valor] : catalogo_parametros::valoresPadrao())
        DataSet.FieldByName(coluna).setValue(valor);
}

void TF_ParametrosVenda::Q_ObservacaoBloqueioDevolucaoBeforeOpen(platform::db::Query& DataSet) {
    // MainTable must be open and on the wanted row when this query opens.
    DataSet.setParam(QStringLiteral("CODIGO_EMPRESA"), MainTable.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
}

void TF_ParametrosVenda::btnNovoClick() {
    F_ParametrosVendaDetalhe = new TF_ParametrosVendaDetalhe(MainTable, this);
    // The guard runs on return and on an exception alike, so the global pointer does not outlive
    // the editor. The reread then shows the stored rows, also after an abandoned insert.
    const auto fim = qScopeGuard([this] {
        delete F_ParametrosVendaDetalhe;
        F_ParametrosVendaDetalhe = nullptr;
        MainTable.Close();
        MainTable.Open();
    });
    F_ParametrosVendaDetalhe->NovoRegistro(MainTable);
}

void TF_ParametrosVenda::btnAlteraClick() {
    F_ParametrosVendaDetalhe = new TF_ParametrosVendaDetalhe(MainTable, this);
    // The pointer is cleared before the reread, so nothing run by the reopening sees a deleted
    // editor.
    const auto fim = qScopeGuard([this] {
        delete F_ParametrosVendaDetalhe;
        F_ParametrosVendaDetalhe = nullptr;
        btnLocalizaClick();
    });
    F_ParametrosVendaDetalhe->AlteraRegistro(MainTable);
}

void TF_ParametrosVenda::btnExcluiClick() {
    F_ParametrosVendaDetalhe = new TF_ParametrosVendaDetalhe(MainTable, this);
    // Unlike the other two handlers, this one does not reread the table afterwards.
    const auto fim = qScopeGuard([] {
        delete F_ParametrosVendaDetalhe;
        F_ParametrosVendaDetalhe = nullptr;
    });
    F_ParametrosVendaDetalhe->ExcluiRegistro(MainTable, true);
}

void TF_ParametrosVenda::MainTableBeforePost() {
    // The leading :: is needed because this member hides the free function of the same name.
    if (F_ParametrosVendaDetalhe) {
        ::MainTableBeforePost(*F_ParametrosVendaDetalhe);
        return;
    }
    // With no editor open, the same checks run on a context made from the session and the row
    // alone.
    ContextoSemEditor semEditor(*MainTable.session(), MainTable);
    ::MainTableBeforePost(semEditor);
}

bool TF_ParametrosVenda::Fn_CalculoFaturamentoMetodoM() { return calculoFaturamentoMetodoM(*MainTable.session()); }
