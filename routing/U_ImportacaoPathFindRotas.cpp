/*
 * Runs a planner's import and shows the inconsistencies it found in one shared grid. Each derived
 * window prepares its importer, runs it and passes the result through mostra or mostraGravadas,
 * which fill the grid and give the same number back to the route screen. PathFind and Roadnet rows
 * come from the importer's memory, Visilog rows from the database. The importer is a member of its
 * window, so its list lasts as long as the window does.
 */
#include "U_ImportacaoPathFindRotas.h"

#include "U_Datamodule_Library.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_RotinasBanco.h"

#include "ui/handler_guard.h"
#include "ui/memory_table.h"
#include "ui/query_grid_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TF_ImportacaoPathFindRotas* F_ImportacaoPathFindRotas = nullptr;
TF_ImportacaoRoadnetRotas* F_ImportacaoRoadnetRotas = nullptr;
TF_ImportacaoVisilogRotas* F_ImportacaoVisilogRotas = nullptr;

namespace {

// The ids to show are read from CLAUSULA_IN under CHAVE 1, so they must be there before this runs.
// The three columns are selected in the order lista reads them by position; a change here needs
// the same change there.
constexpr auto kInconsistenciasGravadas = R"(
    SELECT SEQUENCIAL_PEDIDO, PLACA, DESCRICAO_INCONSISTENCIA
      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS
     WHERE ID_INCONSISTENCIA IN (SELECT NUMERO FROM TARVO.CLAUSULA_IN WHERE CHAVE = 1)
     ORDER BY SEQUENCIAL_PEDIDO, ID_INCONSISTENCIA)";

}  // namespace

ImportacaoRotasForm::ImportacaoRotasForm(const QString& nome, const QString& titulo, QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(nome);
    setWindowTitle(titulo);
    resize(760, 420);
    using platform::db::FieldType;
    // The list reads the first 250 characters of a text.
    qryInconsistencias = new platform::ui::MemoryTable({{QStringLiteral("SEQUENCIAL_PEDIDO"), FieldType::Integer},
                                                        {QStringLiteral("PLACA"), FieldType::String},
                                                        {QStringLiteral("DESCRICAO_INCONSISTENCIA"), FieldType::String, 250}},
                                                       this);

    auto* corpo = new QVBoxLayout(areaCliente());
    cxGridPendentes = new QTableView(areaCliente());
    cxGridPendentes->setObjectName(QStringLiteral("cxGridPendentes"));
    aplicaEstiloGrade(*cxGridPendentes);
    modelo_ = new platform::ui::QueryGridModel(cxGridPendentes);
    modelo_->setCaption(QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"));
    modelo_->setCaption(QStringLiteral("PLACA"), QStringLiteral("Placa"));
    modelo_->setCaption(QStringLiteral("DESCRICAO_INCONSISTENCIA"), QStringLiteral("Mensagem"));
    modelo_->setDisplayFormat(QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("0"));
    modelo_->setTable(qryInconsistencias);
    cxGridPendentes->setModel(modelo_);
    cxGridPendentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridPendentes->verticalHeader()->hide();
    cxGridPendentes->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(cxGridPendentes, 1);

    btnExportarExcel = new QPushButton(QStringLiteral("Exportar"), areaCliente());
    btnExportarExcel->setObjectName(QStringLiteral("btnExportarExcel"));
    btnExportarExcel->setToolTip(QStringLiteral("Exportar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnExportarExcel);
    botoes->addStretch();
    corpo->addLayout(botoes);
    connect(btnExportarExcel, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { btnExportarExcelClick(); }));
}

void ImportacaoRotasForm::btnExportarExcelClick() { ExportaGridExcel(*cxGridPendentes); }

// Refills the grid even when the importer listed nothing, so rows of an earlier run in the same
// window do not remain.
double ImportacaoRotasForm::mostra(const ImportadorRotas& importador, double resultado) {
    QList<QVariantList> linhas;
    // The values go in the order Pedido, Placa, Mensagem, because lista takes them by index and
    // not by name.
    for (const Inconsistencia& i : importador.inconsistencias())
        linhas << QVariantList{i.SEQUENCIAL_PEDIDO, i.PLACA, i.DESCRICAO_INCONSISTENCIA};
    lista(linhas);
    return resultado;
}

// Any result other than kRetornoInconsistente skips the database read and leaves the grid as it
// was.
double ImportacaoRotasForm::mostraGravadas(double resultado) {
    if (resultado == kRetornoInconsistente)
        lista(DataBase().run(QString::fromUtf8(kInconsistenciasGravadas)).rows);
    return resultado;
}

void ImportacaoRotasForm::lista(const QList<QVariantList>& linhas) {
    // The table is emptied first, so each call replaces the list. A row shorter than three values
    // gives invalid variants for the rest, since value() does not fail on a missing index.
    qryInconsistencias->EmptyTable();
    for (const QVariantList& l : linhas)
        qryInconsistencias->Append({{QStringLiteral("SEQUENCIAL_PEDIDO"), l.value(0)},
                                    {QStringLiteral("PLACA"), l.value(1)},
                                    {QStringLiteral("DESCRICAO_INCONSISTENCIA"), l.value(2)}});
    cxGridPendentes->resizeColumnsToContents();
    cxGridPendentes->horizontalHeader()->setStretchLastSection(true);
}

// FRETE_PADRAO comes from the route screen's parameter row, which stays open while the import runs.
void ImportacaoRotasForm::prepara(ImportadorRotas& importador) {
    // Has to be set before the import starts, as the importer reports through this window while it
    // runs.
    importador.contextoErros = this;
    // The route screen may not exist, or its parameter row may be closed or empty; the importer
    // then keeps the fretePadrao it already had.
    if (F_IntegracaoPedidosRoteirizacao && F_IntegracaoPedidosRoteirizacao->Q_Parametros.Active() &&
        !F_IntegracaoPedidosRoteirizacao->Q_Parametros.IsEmpty())
        importador.fretePadrao = F_IntegracaoPedidosRoteirizacao->Q_Parametros.FieldByName(QStringLiteral("FRETE_PADRAO")).Value();
}

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(QWidget* parent)
    : ImportacaoRotasForm(QStringLiteral("F_ImportacaoPathFindRotas"), QStringLiteral("Importação Pathfind Inconsistências"),
                          parent) {}

double TF_ImportacaoPathFindRotas::processaRetorno(const QString& caminho, int codigo_empresa) {
    prepara(importador_);
    importador_.idTipoDespesaPedagio = idTipoDespesaPedagio;
    // The importer is passed by reference and its list is read inside mostra, after the import in
    // the second argument has finished, so the grid shows this run's rows.
    return mostra(importador_, importador_.processaRetorno(caminho, codigo_empresa));
}

double TF_ImportacaoPathFindRotas::processaRetorno14_6(const QString& caminho, int codigo_empresa) {
    prepara(importador_);
    importador_.idTipoDespesaPedagio = idTipoDespesaPedagio;
    // Differs from processaRetorno only in the reader it calls; the route screen chooses between
    // the two from its parameter row.
    return mostra(importador_, importador_.processaRetorno14_6(caminho, codigo_empresa));
}

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(QWidget* parent)
    : ImportacaoRotasForm(QStringLiteral("F_ImportacaoRoadnetRotas"), QStringLiteral("Importação Roadnet Inconsistências"),
                          parent) {}

double TF_ImportacaoRoadnetRotas::processaRetorno(const QString& caminho, int codigo_empresa) {
    prepara(importador_);
    return mostra(importador_, importador_.processaRetorno(caminho, codigo_empresa));
}

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(QWidget* parent)
    : ImportacaoRotasForm(QStringLiteral("F_ImportacaoVisilogRotas"), QStringLiteral("Importação de Rotas Visilog"), parent) {}

double TF_ImportacaoVisilogRotas::processaRetorno(const QString& arquivoJSon, int codigo_empresa) {
    prepara(importador_);
    // The importer is not asked for a list here: its result alone decides whether the stored rows
    // are read.
    return mostraGravadas(importador_.processaRetorno(arquivoJSon, codigo_empresa));
}
