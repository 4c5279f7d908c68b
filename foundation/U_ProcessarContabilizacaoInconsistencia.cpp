/*
 * Shows the recorded accounting inconsistencies in a read-only grid with a row count below it, and
 * prints the same rows as a report. One query feeds both: the grid model reads Q_Inconsistencia
 * directly and the report reads it through dadosRelatorio_. The constructor builds the widgets,
 * fetches the header texts, describes the report and opens the query last. FormShow then hides the
 * fields that are not in kColunas, loads the model and counts the rows. Printing lays the report
 * out on each click, and the before-print hook fills the two header labels.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "report/report_printing.h"
#include "text/format.h"
#include "ui/handler_guard.h"

#include "ui/query_grid_model.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// DESCRICAO is cut to 250 characters for the grid, while I.* still brings the full DESCRICAO_ERRO
// that the report prints; a text of 400 characters shows its first 250 on screen.
constexpr auto kInconsistencias = R"(
    SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO
      FROM TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO I
     ORDER BY I.DATA, I.ESPECIE)";

// The grid's columns, in this order; the query's other fields are not shown.
struct Coluna {
    const char* campo;
    const char* titulo;
};
// campo must match a field name of the query and is plain ASCII; titulo carries accents, so it is
// read as UTF-8. FormShow uses this same table to decide which fields stay visible.
constexpr Coluna kColunas[] = {
    {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
    {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"},
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent),
      Q_Inconsistencia(&DataBase(), QString::fromLatin1(kInconsistencias)),
      dadosRelatorio_(Q_Inconsistencia) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    adicionaDivisor(QStringLiteral("ToolButton1"));
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    connect(B_Imprime, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_ImprimeClick(); }));

    cxGrid1 = new QTableView(areaCliente());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->verticalHeader()->hide();
    modelo_ = new platform::ui::QueryGridModel(this);
    for (const Coluna& c : kColunas)
        modelo_->setCaption(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    modelo_->setQuery(&Q_Inconsistencia);
    cxGrid1->setModel(modelo_);

    cxGrid1Total = new QLabel(areaCliente());
    cxGrid1Total->setObjectName(QStringLiteral("cxGrid1Total"));

    auto* corpo = new QVBoxLayout(areaCliente());
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    corpo->addWidget(cxGrid1, 1);
    corpo->addWidget(cxGrid1Total);

    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    sPeriodoContabil = platform::text::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataServidor()) +
                       QStringLiteral(" a ") +
                       platform::text::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataServidor());

    montaRelatorio();
    Q_Inconsistencia.Open();
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio() {
    using platform::report::SystemVariable;
    // A4 is 210 mm wide; less two side margins of 6.35 mm that leaves 197.3 mm, the width used by
    // the ruled lines and reached by the last column (115 + 82.3).
    Relatorio.page.margins = {6.35, 6.35, 6.35, 19.05};
    Relatorio.data = &dadosRelatorio_;
    Relatorio.beforePrint = [this](const platform::report::PrintContext&) { RelatorioBeforePrint(); };

    // Columns of the titles and of the detail, in mm.
    struct Coluna {
        double x, largura;
    };
    // Each column starts 1 mm after the previous one ends: Empresa covers 0 to 15, so Data starts
    // at 16 and ends at 36, and Chave starts at 37. Titles and detail share these values, which
    // keeps them aligned.
    constexpr Coluna colEmpresa{0, 15}, colData{16, 20}, colChave{37, 35}, colEspecie{73, 15}, colDocumento{89, 25},
        colDescricao{115, 82.3};

    auto& cabecalho = Relatorio.pageHeader;
    cabecalho.height = 24;
    cabecalho.label({97.3, 0, 100, 7}, QStringLiteral("Relação Inconsistências Contabilização"))
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .bold()
        .fontSize(12);
    cabecalho.label({0, 8, 16, 5}, QStringLiteral("Empresa:")).bold();
    // The label is created empty and its address kept, because RelatorioBeforePrint writes the
    // text through it; montaRelatorio must therefore run before any layout.
    pplbEmpresa = &cabecalho.label({16, 8, 120, 5}, {}).named(QStringLiteral("pplbEmpresa"));
    cabecalho.label({0, 13, 16, 5}, QStringLiteral("Período:")).bold();
    pplbPeriodo = &cabecalho.label({16, 13, 120, 5}, {}).named(QStringLiteral("pplbPeriodo"));
    const QString titulos[] = {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
                               QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const Coluna colunasTitulo[] = {colEmpresa, colData, colChave, colEspecie, colDocumento, colDescricao};
    // titulos and colunasTitulo are paired by index, so a new column needs an entry in both and a
    // higher count here.
    for (int i = 0; i < 6; ++i)
        cabecalho.label({colunasTitulo[i].x, 18.5, colunasTitulo[i].largura, 5}, titulos[i]).bold();
    cabecalho.line(0, 23.5, 197.3, 23.5);

    auto& detalhe = Relatorio.detail;
    detalhe.height = 5;
    detalhe.field({colEmpresa.x, 0, colEmpresa.largura, 5}, QStringLiteral("CODIGO_EMPRESA"));
    detalhe.field({colData.x, 0, colData.largura, 5}, QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));
    detalhe.field({colChave.x, 0, colChave.largura, 5}, QStringLiteral("CHAVE"));
    detalhe.field({colEspecie.x, 0, colEspecie.largura, 5}, QStringLiteral("ESPECIE"));
    detalhe.field({colDocumento.x, 0, colDocumento.largura, 5}, QStringLiteral("DOCUMENTO"));
    detalhe.memo({colDescricao.x, 0, colDescricao.largura, 5}, QStringLiteral("DESCRICAO_ERRO")).named(QStringLiteral("DESCRICAO_ERRO"));

    auto& rodape = Relatorio.pageFooter;
    rodape.height = 6;
    rodape.line(0, 0.5, 197.3, 0.5);
    rodape.label({0, 1, 70, 5}, QStringLiteral("Tarvo - Sistemas Corporativos - RB"));
    rodape.label({80, 1, 15, 5}, QStringLiteral("Emissão:"));
    rodape.variable({95, 1, 40, 5}, SystemVariable::PrintDateTime, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    rodape.label({167.3, 1, 10, 5}, QStringLiteral("Pag.:"));
    rodape.variable({177.3, 1, 20, 5}, SystemVariable::PageNumber).align(Qt::AlignRight | Qt::AlignVCenter);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    platform::report::printWithDialog(Relatorio.layout(), windowTitle());
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The grid and its model read Q_Inconsistencia, which goes before the form's children do.
    delete cxGrid1;
    // The view goes first because it still refers to the model; deleting a child also takes it off
    // its parent's list, so Qt does not free it again.
    delete modelo_;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    TF_Single_Form5::FormShow();
    aplicaEstiloGrade(*cxGrid1);
    QStringList mostrados;
    for (const Coluna& c : kColunas)
        mostrados << QString::fromLatin1(c.campo);
    // The query returns everything the table holds through I.*, so each field outside kColunas is
    // hidden by name, ignoring case.
    for (const platform::db::Column& campo : Q_Inconsistencia.columns())
        modelo_->setHidden(campo.name, !mostrados.contains(campo.name, Qt::CaseInsensitive));
    modelo_->reload();
    cxGrid1->resizeColumnsToContents();
    const int linhas = Q_Inconsistencia.Active() ? Q_Inconsistencia.RecordCount() : 0;
    cxGrid1Total->setText(platform::text::formatFloat(QStringLiteral("Total:,0"), linhas));
}
