/*
 * Lists the companies that are not registered as another company's branch and writes a company's
 * credit flag as soon as its check cell changes. abre() rereads the query and calls preenche(),
 * which builds the cells in query order, so a grid row number is also a query row number. The
 * itemChanged connection passes a user's tick to columnIncluirPropertiesEditValueChanged, which
 * finds the company by that number, updates it and calls abre() again. preenchendo_ keeps cells
 * set by code from being taken for ticks.
 */
#include "U_ParametrosVendaDetalheParticipaCreditoCobranca.h"

#include "U_Global_Library.h"
#include "biblioteca_xe.h"

#include "db/session.h"
#include "ui/handler_guard.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The aliases are the names that preenche() passes to FieldByName, so "Razão_Social" must keep its
// accent and underscore in both places.
constexpr auto kEmpresas = R"(SELECT E.CODIGO_EMPRESA AS "Codigo", E.RAZAO_SOCIAL AS "Razão_Social",
       E.NOME_FANTASIA AS "Nome Fantasia", E.CGC AS "CGC", E.PARTICIPA_CREDITO_COBRANCA
  FROM TARVO_FIS.EMPRESA E
 WHERE NOT EXISTS (SELECT 1 FROM TARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)
 ORDER BY E.CODIGO_EMPRESA)";

constexpr auto kParticipa = R"(UPDATE TARVO_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = :PARTICIPA
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The values are grid column positions, so their order must follow the header labels set in the
// constructor.
enum Coluna { Filial, RazaoSocial, Cgc, Incluir };

}  // namespace

TF_ParametrosVendaDetalheParticipaCreditoCobranca::TF_ParametrosVendaDetalheParticipaCreditoCobranca(QWidget* parent)
    : TCF_Single_FormXE(parent), Q_EmpresaFilial(&Global_Library->DBXConnection(), QString::fromUtf8(kEmpresas)) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheParticipaCreditoCobranca"));
    setWindowTitle(QStringLiteral("Participa Crédito e Cobrança"));
    usaTiposXE(Q_EmpresaFilial);
    gridEmpresaFilial = new QTableWidget(0, 4, areaCliente());
    gridEmpresaFilial->setObjectName(QStringLiteral("gridEmpresaFilial"));
    gridEmpresaFilial->setHorizontalHeaderLabels(
        {QStringLiteral("Filial"), QStringLiteral("Razão_Social"), QStringLiteral("CGC"), QStringLiteral("Incluir")});
    gridEmpresaFilial->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridEmpresaFilial->verticalHeader()->hide();
    gridEmpresaFilial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(areaCliente()))->addWidget(gridEmpresaFilial);
    // itemChanged is also emitted when code places an item in the table, hence the test of
    // preenchendo_.
    connect(gridEmpresaFilial, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) {
                if (preenchendo_ || item->column() != Incluir)
                    return;
                // Row and state are copied out first because the handler refills the grid, and
                // setItem deletes the item that stood in the cell.
                const int linha = item->row();
                const bool marcado = item->checkState() == Qt::Checked;
                platform::ui::guarded(this, [this, linha, marcado] {
                    columnIncluirPropertiesEditValueChanged(linha, marcado);
                })();
            });
}

void TF_ParametrosVendaDetalheParticipaCreditoCobranca::abre() {
    Q_EmpresaFilial.Close();
    Q_EmpresaFilial.Open();
    preenche();
}

void TF_ParametrosVendaDetalheParticipaCreditoCobranca::preenche() {
    preenchendo_ = true;
    gridEmpresaFilial->setRowCount(Q_EmpresaFilial.RecordCount());
    int linha = 0;
    for (Q_EmpresaFilial.First(); !Q_EmpresaFilial.Eof(); Q_EmpresaFilial.Next(), ++linha) {
        const auto texto = [&](const QString& campo) {
            auto* item = new QTableWidgetItem(Q_EmpresaFilial.FieldByName(campo).AsString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return item;
        };
        gridEmpresaFilial->setItem(linha, Filial, texto(QStringLiteral("Codigo")));
        gridEmpresaFilial->setItem(linha, RazaoSocial, texto(QStringLiteral("Razão_Social")));
        gridEmpresaFilial->setItem(linha, Cgc, texto(QStringLiteral("CGC")));
        auto* incluir = new QTableWidgetItem();
        incluir->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const auto participa = Q_EmpresaFilial.FieldByName(QStringLiteral("PARTICIPA_CREDITO_COBRANCA"));
        // Only a stored 1 gives a tick; null, 0 or another number shows as unticked.
        incluir->setCheckState(!participa.IsNull() && participa.AsFloat() == 1 ? Qt::Checked : Qt::Unchecked);
        gridEmpresaFilial->setItem(linha, Incluir, incluir);
    }
    preenchendo_ = false;
}

void TF_ParametrosVendaDetalheParticipaCreditoCobranca::columnIncluirPropertiesEditValueChanged(int linha, bool marcado) {
    // FieldByName reads the current row, so the query must stand on the ticked row before the
    // company code is bound.
    Q_EmpresaFilial.MoveTo(linha);
    Global_Library->DBXConnection().execute(
        QString::fromUtf8(kParticipa),
        {{QStringLiteral("PARTICIPA"), marcado ? 1 : 0},
         {QStringLiteral("CODIGO_EMPRESA"), Q_EmpresaFilial.FieldByName(QStringLiteral("Codigo")).Value()}});
    abre();
}
