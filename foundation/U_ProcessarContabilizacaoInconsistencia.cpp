#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "report/report_printing.h"
#include "text/format.h"
#include "ui/handler_guard.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr auto kInconsistencias = R"(
    SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO
      FROM TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO I
     ORDER BY I.DATA, I.ESPECIE)";

struct Coluna {
    const char* campo;
    QString titulo;
};

const QList<Coluna>& colunas() {
    static const QList<Coluna> lista = {
        {"CODIGO_EMPRESA", QStringLiteral("Empresa")}, {"DATA", QStringLiteral("Data")},
        {"CHAVE", QStringLiteral("Chave")},            {"ESPECIE", QStringLiteral("Espécie")},
        {"DOCUMENTO", QStringLiteral("Documento")},    {"DESCRICAO", QStringLiteral("Descrição")},
    };
    return lista;
}

QString exibe(const QVariant& valor) {
    if (!valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return platform::text::dateTimeToStr(valor.toDateTime());
    case QMetaType::Double:
        return platform::text::formatFloatPlain(valor.toDouble());
    default:
        return valor.toString();
    }
}

}  // namespace

// The grid's rows: the query's rows as they were when the form was last shown.
class TF_ProcessarContabilizacaoInconsistencia::Modelo : public QAbstractTableModel {
public:
    Modelo(platform::db::Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {}

    void recarrega() {
        beginResetModel();
        indices_.clear();
        if (query_.Active())
            for (const Coluna& c : colunas())
                indices_ << query_.FieldIndex(QString::fromLatin1(c.campo));
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || indices_.isEmpty() ? 0 : query_.RecordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(colunas().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || indices_.value(index.column(), -1) < 0)
            return {};
        return exibe(query_.value(index.row(), indices_[index.column()]));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= colunas().size())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return colunas()[section].titulo;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

private:
    platform::db::Query& query_;
    QList<int> indices_;
};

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
    cxGrid1->verticalHeader()->hide();
    modelo_ = new Modelo(Q_Inconsistencia, this);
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
    Relatorio.page.margins = {6.35, 6.35, 6.35, 19.05};
    Relatorio.data = &dadosRelatorio_;
    Relatorio.beforePrint = [this](const platform::report::PrintContext&) { RelatorioBeforePrint(); };

    // Columns of the titles and of the detail, in mm.
    struct Coluna {
        double x, largura;
    };
    constexpr Coluna colEmpresa{0, 15}, colData{16, 20}, colChave{37, 35}, colEspecie{73, 15}, colDocumento{89, 25},
        colDescricao{115, 82.3};

    auto& cabecalho = Relatorio.pageHeader;
    cabecalho.height = 24;
    cabecalho.label({97.3, 0, 100, 7}, QStringLiteral("Relação Inconsistências Contabilização"))
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .bold()
        .fontSize(12);
    cabecalho.label({0, 8, 16, 5}, QStringLiteral("Empresa:")).bold();
    pplbEmpresa = &cabecalho.label({16, 8, 120, 5}, {}).named(QStringLiteral("pplbEmpresa"));
    cabecalho.label({0, 13, 16, 5}, QStringLiteral("Período:")).bold();
    pplbPeriodo = &cabecalho.label({16, 13, 120, 5}, {}).named(QStringLiteral("pplbPeriodo"));
    const QString titulos[] = {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
                               QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const Coluna colunasTitulo[] = {colEmpresa, colData, colChave, colEspecie, colDocumento, colDescricao};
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
    delete modelo_;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    TF_Single_Form5::FormShow();
    modelo_->recarrega();
    cxGrid1->resizeColumnsToContents();
    const int linhas = Q_Inconsistencia.Active() ? Q_Inconsistencia.RecordCount() : 0;
    cxGrid1Total->setText(platform::text::formatFloat(QStringLiteral("Total:,0"), linhas));
}
