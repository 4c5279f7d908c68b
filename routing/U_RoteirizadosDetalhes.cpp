/*
 * Shows one route return in two grids, its romaneios above and, below, the orders of the romaneio
 * on the current row. Both queries are loaded for the return's id when the window is shown, and
 * the lower grid is narrowed through a filter rather than by a new query. Ticking a romaneio
 * writes its cross-docking state to the database at once: the model's signal leads to a comparison
 * with the last stored marks, and each row that differs is switched on or off. A flag silences
 * that path while the code itself loads or restores marks.
 */
#include "U_RoteirizadosDetalhes.h"

#include "U_Datamodule_Library.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "cross_docking.h"
#include "retornos_roteirizados.h"

#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TF_RoteirizadosDetalhes* F_RoteirizadosDetalhes = nullptr;

namespace {

struct Coluna {
    const char16_t* campo;
    const char16_t* titulo;
};

const Coluna kColunasRomaneios[] = {
    {u"SEQUENCIAL_ROMANEIO", u"Romaneio"}, {u"ID_INTEGRACAO_RAVEX", u"ID Ravex"}, {u"DATA_SAIDA", u"Data Saída"},
    {u"HORA_SAIDA", u"Hora Saída"},         {u"NUMERO_PLACA", u"Placa"},          {u"MODELO", u"Modelo"},
    {u"PROPRIETARIO", u"Proprietário"},
};
const Coluna kColunasPedidos[] = {
    {u"SEQUENCIAL_PEDIDO", u"Pedido"}, {u"ID_INTEGRACAO_RAVEX", u"ID Ravex"}, {u"DATA_EMISSAO", u"Emissão"},
    {u"RAZAO_SOCIAL", u"Cliente"},     {u"VALOR", u"Valor"},                   {u"ORDEM_CARREGAMENTO", u"Ordem"},
};

// Builds a grid and its model and hands the model back through modelo. The model is a child of the
// view, so it is released with it. The caller must still call setModel, because the orders grid
// shows its model through a filter proxy while the romaneios grid takes it directly.
QTableView* grade(QWidget* pai, const char16_t* nome, platform::ui::QueryGridModel*& modelo, platform::db::Query& q,
                  const auto& colunas) {
    auto* view = new QTableView(pai);
    view->setObjectName(QString::fromUtf16(nome));
    aplicaEstiloGrade(*view);
    modelo = new platform::ui::QueryGridModel(view);
    modelo->setQuery(&q);
    for (const Coluna& c : colunas)
        modelo->setCaption(QString::fromUtf16(c.campo), QString::fromUtf16(c.titulo));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    return view;
}

}  // namespace

TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));
    setWindowTitle(QStringLiteral("Pedidos Detalhes"));
    auto* corpo = new QVBoxLayout(areaCliente());
    lblRetorno = new QLabel(QStringLiteral("Retorno: "), areaCliente());
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    corpo->addWidget(lblRetorno);

    auto* divisao = new QSplitter(Qt::Vertical, areaCliente());
    cxGridPedidos = grade(divisao, u"cxGridPedidos", romaneios_, qryRomaneios, kColunasRomaneios);
    romaneios_->setCheckColumn(true, QStringLiteral("CROSS_DOCKING"));
    romaneios_->setCheckCaption(QStringLiteral("Cross Docking"));
    // Hidden from the user but still read from the query by row, to refuse changes to a romaneio
    // whose loading has begun.
    romaneios_->setHidden(QStringLiteral("CARREGAMENTO_INICIADO"));
    romaneios_->setDisplayFormat(QStringLiteral("HORA_SAIDA"), QStringLiteral("hh:nn"));
    cxGridPedidos->setModel(romaneios_);
    platform::ui::followQueryCursor(*cxGridPedidos, *romaneios_);

    cxGridPedidosDetalhe = grade(divisao, u"cxGridPedidosDetalhe", pedidos_, qryPedidos, kColunasPedidos);
    pedidos_->setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("#,0.00"));
    pedidosDaLista_ = new QSortFilterProxyModel(cxGridPedidosDetalhe);
    pedidosDaLista_->setSourceModel(pedidos_);
    // The filter compares the value given for the edit role instead of the proxy's default display
    // text, so display formatting does not affect the match.
    pedidosDaLista_->setFilterRole(Qt::EditRole);
    cxGridPedidosDetalhe->setModel(pedidosDaLista_);
    cxGridPedidosDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    corpo->addWidget(divisao, 1);

    pnlBotoesSelecao = new QFrame(areaCliente());
    pnlBotoesSelecao->setObjectName(QStringLiteral("pnlBotoesSelecao"));
    auto* botoes = new QHBoxLayout(pnlBotoesSelecao);
    const auto botao = [this, botoes](const char16_t* nome, const QString& texto, auto acao) {
        auto* b = new QPushButton(texto, pnlBotoesSelecao);
        b->setObjectName(QString::fromUtf16(nome));
        b->setToolTip(texto);
        botoes->addWidget(b);
        // The buttons and the model signals all go through the guarded wrapper, since the handlers
        // may rethrow database errors.
        connect(b, &QPushButton::clicked, this, platform::ui::guarded(this, acao));
        return b;
    };
    b_SelecionarTodos = botao(u"b_SelecionarTodos", QStringLiteral("Selecionar Todos"), [this] { b_SelecionarTodosClick(); });
    b_DesmarcarTodos = botao(u"b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"), [this] { b_DesmarcarTodosClick(); });
    b_InverterSelecao = botao(u"b_InverterSelecao", QStringLiteral("Inverter Seleção"), [this] { b_InverterSelecaoClick(); });
    botoes->addStretch();
    corpo->addWidget(pnlBotoesSelecao);

    connect(romaneios_, &platform::ui::QueryGridModel::checksChanged, this,
            platform::ui::guarded(this, [this] { marcasMudaram(); }));
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(cxGridPedidos->selectionModel(), &QItemSelectionModel::currentChanged, this,
            platform::ui::guarded(this, [this] { filtraPedidos(); }));
}

// Yields an invalid QVariant when there is no return query, or it is closed or empty. The caption
// then reads just "Retorno: ", and the same empty value is passed on to both loads.
QVariant TF_RoteirizadosDetalhes::idRetorno() const {
    if (!dsrRetorno || !dsrRetorno->Active() || dsrRetorno->IsEmpty())
        return {};
    return dsrRetorno->FieldByName(QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).Value();
}

void TF_RoteirizadosDetalhes::FormShow() {
    TF_Single_Form5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    lblRetorno->setText(QStringLiteral("Retorno: ") + idRetorno().toString());
    // The orders are loaded first because abre ends by filtering them; by then both lists belong
    // to the same return.
    abrePedidos();
    abre();
    int layout = 0;
    bool crossDocking = false;
    // Without an open parameter row the defaults stay, layout 0 and no cross docking, so the Ravex
    // columns, the check column and the selection buttons are all hidden.
    if (F_IntegracaoPedidosRoteirizacao && F_IntegracaoPedidosRoteirizacao->Q_Parametros.Active() &&
        !F_IntegracaoPedidosRoteirizacao->Q_Parametros.IsEmpty()) {
        const platform::db::Query& p = F_IntegracaoPedidosRoteirizacao->Q_Parametros;
        layout = static_cast<int>(p.FieldByName(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).AsInteger());
        crossDocking = p.FieldByName(QStringLiteral("ROTEIRIZACAO_CROSSDOCKING")).AsInteger() == 1;
    }
    const int ravexLista = romaneios_->columnOf(QStringLiteral("ID_INTEGRACAO_RAVEX"));
    const int ravexPedido = pedidos_->columnOf(QStringLiteral("ID_INTEGRACAO_RAVEX"));
    cxGridPedidos->setColumnHidden(ravexLista, layout != 4);
    cxGridPedidosDetalhe->setColumnHidden(ravexPedido, layout != 4);
    cxGridPedidos->setColumnHidden(romaneios_->checkColumn(), !crossDocking);
    pnlBotoesSelecao->setVisible(crossDocking);
}

// Reloads the romaneios and takes a fresh snapshot of their marks. ajustando_ is cleared on the
// failure path too; left set, it would make every later tick be ignored.
void TF_RoteirizadosDetalhes::abre() {
    ajustando_ = true;
    try {
        abreRomaneiosRetorno(qryRomaneios, idRetorno());
    } catch (...) {
        romaneios_->reload();
        ajustando_ = false;
        throw;
    }
    romaneios_->reload();
    ajustando_ = false;
    // "Cross Docking" stands second, after "Romaneio".
    QHeaderView* colunas = cxGridPedidos->horizontalHeader();
    const int romaneio = colunas->visualIndex(romaneios_->columnOf(QStringLiteral("SEQUENCIAL_ROMANEIO")));
    const int marca = colunas->visualIndex(romaneios_->checkColumn());
    if (romaneio >= 0 && marca >= 0)
        colunas->moveSection(marca, marca < romaneio ? romaneio : romaneio + 1);
    // gravadas_ holds one mark per row, in row order, as last known to be stored. It has to be
    // rebuilt with every reload, or its indexes would no longer match the grid.
    gravadas_.clear();
    for (int r = 0; r < romaneios_->rowCount(); ++r)
        gravadas_ << romaneios_->isChecked(r);
    cxGridPedidos->resizeColumnsToContents();
    filtraPedidos();
}

void TF_RoteirizadosDetalhes::abrePedidos() {
    abrePedidosRetorno(qryPedidos, idRetorno());
    pedidos_->reload();
    // The list's number links the orders to it; not shown.
    cxGridPedidosDetalhe->setColumnHidden(pedidos_->columnOf(QStringLiteral("SEQUENCIAL_ROMANEIO")), true);
    cxGridPedidosDetalhe->resizeColumnsToContents();
    filtraPedidos();
}

void TF_RoteirizadosDetalhes::filtraPedidos() {
    int linha = platform::ui::currentQueryRow(*cxGridPedidos);
    if (linha < 0 && qryRomaneios.Active() && !qryRomaneios.IsEmpty())
        linha = qryRomaneios.row();  // the list's cursor, before the view has a current row
    const int coluna = pedidos_->columnOf(QStringLiteral("SEQUENCIAL_ROMANEIO"));
    // A key column of -1 would make the proxy search all columns, so a missing column falls back
    // to 0.
    pedidosDaLista_->setFilterKeyColumn(coluna < 0 ? 0 : coluna);
    const QString romaneio =
        linha < 0 ? QStringLiteral("-")
                  : qryRomaneios.value(linha, qryRomaneios.FieldIndex(QStringLiteral("SEQUENCIAL_ROMANEIO"))).toString();
    // The anchors demand the whole number: romaneio 12 must not also bring in the orders of 112 or
    // 120.
    pedidosDaLista_->setFilterRegularExpression(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(romaneio) + QStringLiteral("$")));
}

// The signal is not asked which row changed; the marks are compared with the snapshot instead.
// With stored marks 0,1,0 and a tick on the last row, only row 2 differs and is written.
void TF_RoteirizadosDetalhes::marcasMudaram() {
    if (ajustando_)
        return;
    for (int r = 0; r < gravadas_.size(); ++r)
        if (romaneios_->isChecked(r) != gravadas_[r])
            mudaCrossDocking(r, romaneios_->isChecked(r));
}

// A failed block re-reads the lists, so the boxes show what the database holds.
void TF_RoteirizadosDetalhes::mudaCrossDocking(int linha, bool marcado) {
    const int iniciado = qryRomaneios.FieldIndex(QStringLiteral("CARREGAMENTO_INICIADO"));
    if (qryRomaneios.value(linha, iniciado).toLongLong() > 0) {
        // Puts the stored mark back before the warning appears; the flag makes any signal raised
        // by this return at once.
        ajustando_ = true;
        romaneios_->setChecked(linha, gravadas_[linha]);
        ajustando_ = false;
        platform::ui::dialogs().warning(QStringLiteral("Não é possível selecionar um Romaneio com o carregamento já iniciado!"));
        return;
    }
    const qint64 romaneio = qryRomaneios.value(linha, qryRomaneios.FieldIndex(QStringLiteral("SEQUENCIAL_ROMANEIO"))).toLongLong();
    try {
        if (marcado)
            ligarCrossDocking(romaneio);
        else
            desligarCrossDocking(romaneio);
    } catch (...) {
        abre();
        throw;
    }
    // The snapshot follows only after the database call has returned, so a failed change is never
    // taken as stored. The orders are then read again.
    gravadas_[linha] = marcado;
    abrePedidos();
}

// Applies novo to each row whose loading has not begun. Each changed mark takes the same path as a
// click, so rows are written one by one, not as a single block. Started rows are skipped
// beforehand, which avoids a warning for each: inverting 0,1,0 with row 1 started gives 1,1,1.
void TF_RoteirizadosDetalhes::percorre(bool (*novo)(bool marcado)) {
    const int iniciado = qryRomaneios.FieldIndex(QStringLiteral("CARREGAMENTO_INICIADO"));
    for (int r = 0; r < romaneios_->rowCount(); ++r) {
        if (qryRomaneios.value(r, iniciado).toLongLong() != 0)
            continue;
        platform::ui::setCurrentQueryRow(*cxGridPedidos, r);
        romaneios_->setChecked(r, novo(romaneios_->isChecked(r)));
    }
}

void TF_RoteirizadosDetalhes::b_SelecionarTodosClick() { percorre([](bool) { return true; }); }
void TF_RoteirizadosDetalhes::b_DesmarcarTodosClick() { percorre([](bool) { return false; }); }
void TF_RoteirizadosDetalhes::b_InverterSelecaoClick() { percorre([](bool marcado) { return !marcado; }); }
