#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "text/format.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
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
    : TF_Single_Form5(parent), Q_Inconsistencia(&DataBase(), QString::fromLatin1(kInconsistencias)) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(885, 560);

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

    Q_Inconsistencia.Open();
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
