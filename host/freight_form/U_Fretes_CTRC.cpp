/*
 * Shows a company's freight documents in a grid and hands the chosen ones to a print export. The
 * filter widgets feed the parameters of Q_Fretes; AtualizaFretes reopens the query and has the
 * grid rebuild its columns and forget its selection. The grid turns Qt's selection changes into a
 * sorted list of bookmarks, which is what SelectedRows gives to the print library. The print
 * buttons only set up RDprint1 and call onImprimir, so whoever owns the form must set that
 * callback first. Filters can be changed without effect on the list until AtualizaFretes runs.
 */
#include "host/freight_form/U_Fretes_CTRC.h"

#include "core/clock.h"
#include "db/session.h"
#include "ui/dialogs.h"
#include "ui/date_edit.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using platform::db::Query;

// The three situation parameters are always bound, ticked or not. TRUNC drops the time of day, so
// a document issued at 15:40 on the last day of the period is still listed.
constexpr auto kFretes = R"(
    SELECT V.SEQUENCIAL_CTRC, V.CODIGO_EMPRESA, V.SITUACAO, V.NUMERO_CTRC, V.SERIE,
           V.CODIGO_NATUREZA_OPERACAO, V.DATA_EMISSAO,
           V.NOME_REMETENTE, V.END_REMETENTE, V.CID_REMETENTE, V.UF_REMETENTE, V.CPF_CNPJ_REMETENTE,
           V.RG_INSC_REMETENTE, V.PROPRIEDADE_RURAL_REMETENTE, V.ID_PROPRIEDADE_REMETENTE,
           V.NOME_DESTINATARIO, V.ENDERECO_DESTINATARIO, V.END_DESTIN, V.CIDADE_DESTINATARIO, V.CID_DESTIN,
           V.UF_DESTINATARIO, V.UF_DESTIN, V.CPF_CNPJ_DESTINATARIO, V.RG_INSC_DESTINATARIO,
           V.PROPRIEDADE_RURAL_DESTINATARIO, V.ID_PROPRIEDADE_DESTINATARIO,
           V.NOME_CONSIGNATARIO, V.ENDERECO_CONSIGNATARIO, V.CIDADE_CONSIGNATARIO, V.UF_CONSIGNATARIO,
           V.QUEMPAGA, V.SEQUENCIAL_NOTA_SAIDA_FRETE,
           V.PESO_FRETE, V.VALOR_SUBTOTAL, V.VALOR_SEC_CAT, V.VALOR_DESPESAS, V.VALOR_PEDAGIO, V.VALOR_OUTROS,
           V.VALOR_TOTAL, V.BASE_CALCULO, V.ALIQUOTA, V.VALOR_ICMS,
           V.DESCRICAO_NATUREZA, V.QTDE_VOLUMES, V.ESPECIE, V.PESO_FATURA, V.M3_LITROS, V.TOTAL_FATURA,
           V.NOTA_SAIDA_TRANSPORTADA, V.OBSERVACAO,
           V.RAZAO_SOCIAL_TRANSPORTADORA, V.ENDERECO_TRANSPORTADORA, V.CIDADE_TRANSPORTADORA,
           V.CGC_TRANSPORTADORA, V.TELEFONE_TRANSPORTADORA,
           V.NOME_MOTORISTA, V.CNH_MOTORISTA, V.RG_MOTORISTA, V.CPF_MOTORISTA, V.FONE_MOTORISTA,
           V.PLACA, V.PLACA_CARRETA, V.CIDADE_PLACA, V.DATA_IMPRESSAO
      FROM TARVO_VEN.V_FRETE_CTRC V
     WHERE V.CODIGO_EMPRESA = :EMPRESA
       AND V.SITUACAO IN (:Pendentes, :Impressos, :Cancelados)
       AND TRUNC(V.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL
     ORDER BY V.DATA_EMISSAO, V.SERIE, V.NUMERO_CTRC)";

// The form only gives the query this text; its own code neither binds :Propriedade nor opens it.
// That is left to the user of the public member.
constexpr auto kPropriedadeRural = R"(
    SELECT P.ID_PROPRIEDADE, P.PROPRIEDADE, P.CIDADE, P.UF, P.CPF, P.INSCRICAO
      FROM TARVO_VEN.V_PROPRIEDADE_RURAL P
     WHERE P.ID_PROPRIEDADE = :Propriedade)";

constexpr auto kEmpresas = R"(
    SELECT CODIGO_EMPRESA, RAZAO_SOCIAL
      FROM TARVO_FIS.EMPRESA
     ORDER BY CODIGO_EMPRESA)";

// The field name is read as Latin-1 and the title as UTF-8, so accents belong in the title only.
struct Coluna {
    const char* campo;
    const char* titulo;
};

// The order here is the order on screen. The names are repeated in the constructor of Modelo: a
// column added here but not there would get a title and stay hidden.
constexpr Coluna kColunas[] = {
    {"NUMERO_CTRC", "Número"},          {"SERIE", "Série"},
    {"DATA_EMISSAO", "Emissão"},        {"SITUACAO", "Situação"},
    {"NOME_REMETENTE", "Remetente"},    {"NOME_DESTINATARIO", "Destinatário"},
    {"VALOR_TOTAL", "Valor Total"},     {"DATA_IMPRESSAO", "Impressão"},
};

QString situacao(const QString& codigo) {
    if (codigo == QLatin1String("P"))
        return QStringLiteral("Pendente");
    if (codigo == QLatin1String("I"))
        return QStringLiteral("Impresso");
    if (codigo == QLatin1String("C"))
        return QStringLiteral("Cancelado");
    // An unknown code is shown as it stands, so that it remains visible in the grid.
    return codigo;
}

}  // namespace

// ---- the grid

// The shared grid model, with the situation told in words.
class TDBGridFretes::Modelo : public platform::ui::QueryGridModel {
public:
    // The names must be in upper case, because escondeOutros converts the query's names to upper
    // case before looking them up.
    explicit Modelo(QObject* parent) : QueryGridModel(parent) {
        for (const QString& campo : {QStringLiteral("NUMERO_CTRC"), QStringLiteral("SERIE"), QStringLiteral("DATA_EMISSAO"),
                                     QStringLiteral("SITUACAO"), QStringLiteral("NOME_REMETENTE"),
                                     QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("VALOR_TOTAL"),
                                     QStringLiteral("DATA_IMPRESSAO")})
            mostrados_.append(campo);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Only the displayed text is translated; the other roles still give what the shared model
        // holds.
        if (role == Qt::DisplayRole && fieldName(index.column()).compare(QLatin1String("SITUACAO"), Qt::CaseInsensitive) == 0) {
            const QVariant v = QueryGridModel::data(index, role);
            // A null stays null and is not turned into an empty text.
            return v.isNull() ? v : QVariant(situacao(v.toString()));
        }
        return QueryGridModel::data(index, role);
    }

    // Only the columns of kColunas are shown.
    void escondeOutros() {
        // A closed query has no columns to go through, so the flags set earlier are left alone.
        if (!query() || !query()->Active())
            return;
        for (const auto& coluna : query()->columns())
            setHidden(coluna.name, !mostrados_.contains(coluna.name.toUpper()));
    }

private:
    QStringList mostrados_;
};

// The grid keeps a reference to the dataset and does not own it. The captions and the format are
// set by field name, before the query is attached.
TDBGridFretes::TDBGridFretes(Query& dataset, QWidget* parent)
    : QTableView(parent), dataset_(dataset), modelo_(new Modelo(this)) {
    for (const Coluna& coluna : kColunas)
        modelo_->setCaption(QString::fromLatin1(coluna.campo), QString::fromUtf8(coluna.titulo));
    modelo_->setDisplayFormat(QStringLiteral("VALOR_TOTAL"), QStringLiteral("#,0.00"));
    modelo_->setQuery(&dataset_);
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to another object, or to none.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                selecaoMudou(selected, deselected);
            });
}

TDBGridFretes::~TDBGridFretes() = default;

// Keeps linhas_ and selected_ in step with the view, from the differences Qt reports. With rows 2
// and 5 selected, a change that drops 5 and adds 3 first leaves 2, then gives 2, 5-free, and after
// sorting 2, 3.
void TDBGridFretes::selecaoMudou(const QItemSelection& selected, const QItemSelection& deselected) {
    // Whole rows are selected, so the indexes name the same row once for each column; the set
    // reduces them to one entry.
    QSet<int> saem;
    for (const QModelIndex& index : deselected.indexes())
        saem.insert(index.row());
    if (!saem.isEmpty())
        linhas_.removeIf([&saem](int linha) { return saem.contains(linha); });
    // Guards against the same repetition on the way in: a row is appended at its first index and
    // skipped at the others.
    QSet<int> marcadas(linhas_.cbegin(), linhas_.cend());
    bool entrou = false;
    for (const QModelIndex& index : selected.indexes())
        if (!marcadas.contains(index.row())) {
            marcadas.insert(index.row());
            linhas_.append(index.row());
            entrou = true;
        }
    // The selection list keeps the grid's order, whatever order the rows were selected in.
    if (entrou)
        std::sort(linhas_.begin(), linhas_.end());
    // The bookmarks are rebuilt in full from the row numbers, all with the dataset's current
    // generation, so the two lists always have the same length and order.
    selected_.clear();
    const quint64 geracao = dataset_.GetBookmark().generation;
    for (int linha : std::as_const(linhas_))
        selected_.append(Query::Bookmark{linha, geracao});
}

void TDBGridFretes::SelecionaLinha(int row, bool selecionada) {
    const QModelIndex index = modelo_->index(row, 0);
    if (!index.isValid())
        throw platform::Error(QStringLiteral("Linha %1 fora da lista de fretes.").arg(row + 1));
    // Without a clear flag the other rows keep their state, so repeated calls add up to a multiple
    // selection.
    selectionModel()->select(index, (selecionada ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

void TDBGridFretes::LimpaSelecao() { selectionModel()->clearSelection(); }

// Must be called after each close or reopening of the dataset, since the row numbers and bookmarks
// held here belong to the previous result. The hidden columns are settled before the model
// reloads.
void TDBGridFretes::Recarrega() {
    modelo_->escondeOutros();
    modelo_->reload();
    // The grid's columns in the form's order, whatever the query's.
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        // Columns are placed from left to right, so a move never disturbs those already placed.
        // The header wants the current visual position, which earlier moves may have changed. A
        // field the model does not have gives a negative index and is passed over.
        const int coluna = modelo_->columnOf(QString::fromLatin1(kColunas[i].campo));
        if (coluna >= 0)
            horizontalHeader()->moveSection(horizontalHeader()->visualIndex(coluna), i);
    }
    platform::ui::fitColumns(*this, platform::ui::ColumnFit::ToContents);
    // Emptied by hand, because Qt does not emit selectionChanged when a model reset drops the
    // selection.
    linhas_.clear();
    selected_.clear();
}

// ---- the form

TF_Fretes_CTRC::TF_Fretes_CTRC(platform::db::Session& session, int empresa, QWidget* parent)
    : QDialog(parent), Q_Fretes(&session, QString::fromUtf8(kFretes)),
      Q_PropriedadeRural(&session, QString::fromUtf8(kPropriedadeRural)) {
    setWindowTitle(QStringLiteral("Conhecimentos de Frete (CTRC)"));
    resize(1000, 600);

    DBLookupComboBox1 = new QComboBox(this);
    // The company code is stored as a 64-bit integer, the same type DefineFiltros searches for.
    for (const QVariantList& row : session.run(QString::fromUtf8(kEmpresas)).rows)
        DBLookupComboBox1->addItem(QStringLiteral("%1 - %2").arg(row[0].toString(), row[1].toString()),
                                   row[0].toLongLong());
    cbPendentes = new QCheckBox(QStringLiteral("Pendentes"), this);
    cbImpressos = new QCheckBox(QStringLiteral("Impressos"), this);
    cbCancelados = new QCheckBox(QStringLiteral("Cancelados"), this);
    AdrockDateTimeEdit1 = new platform::ui::DateEdit(this);
    AdrockDateTimeEdit2 = new platform::ui::DateEdit(this);
    // Leaves room for one digit more than a full date needs, plus 12 pixels.
    for (platform::ui::DateEdit* edit : {AdrockDateTimeEdit1, AdrockDateTimeEdit2})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    auto* localizar = new QPushButton(QStringLiteral("Localizar"), this);

    DBGrid1 = new TDBGridFretes(Q_Fretes, this);

    cbDestino_ = new QComboBox(this);
    // imprime tests the position in this list: 0 is the printer, 1 the PDF file.
    cbDestino_->addItems({QStringLiteral("Impressora"), QStringLiteral("Arquivo PDF")});
    cbVisualizar_ = new QCheckBox(QStringLiteral("Visualizar antes de imprimir"), this);
    cbVisualizar_->setChecked(true);
    auto* lindamar = new QPushButton(QStringLiteral("Imprimir Lindamar"), this);
    auto* corvessa = new QPushButton(QStringLiteral("Imprimir Corvessa"), this);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Empresa"), this));
    filtros->addWidget(DBLookupComboBox1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Período"), this));
    filtros->addWidget(AdrockDateTimeEdit1);
    filtros->addWidget(new QLabel(QStringLiteral("a"), this));
    filtros->addWidget(AdrockDateTimeEdit2);
    filtros->addWidget(cbPendentes);
    filtros->addWidget(cbImpressos);
    filtros->addWidget(cbCancelados);
    filtros->addWidget(localizar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Destino"), this));
    botoes->addWidget(cbDestino_);
    botoes->addWidget(cbVisualizar_);
    botoes->addStretch(1);
    botoes->addWidget(lindamar);
    botoes->addWidget(corvessa);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);

    connect(localizar, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { AtualizaFretes(); }));
    connect(lindamar, &QPushButton::clicked, this,
            platform::ui::guarded(this, [this] { imprime(QStringLiteral("ex_Impressao_Frete_CTRC_Lindamar")); }));
    connect(corvessa, &QPushButton::clicked, this,
            platform::ui::guarded(this, [this] { imprime(QStringLiteral("ex_impressao_frete_ctrc_corvessa")); }));
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);

    const QDate hoje = platform::Clock::now().date();
    // The first list holds the pending documents from the first of the month until today: opened
    // on 17 May, it covers 1 to 17 May. The filters must be set first, because AtualizaFretes
    // reads them from the widgets.
    DefineFiltros(empresa, true, false, false, QDate(hoje.year(), hoje.month(), 1), hoje);
    AtualizaFretes();
}

TF_Fretes_CTRC::~TF_Fretes_CTRC() = default;

void TF_Fretes_CTRC::AtualizaFretes() {
    // The guard also runs when Open throws, so the grid never goes on showing rows and selections
    // of the result that was closed.
    const auto recarrega = qScopeGuard([this] { DBGrid1->Recarrega(); });
    Q_Fretes.Close();
    // An unticked box sends a blank in place of its code, which keeps the IN list at three values:
    // with only Pendentes ticked it is 'P', ' ', ' '.
    Q_Fretes.setParam(QStringLiteral("Pendentes"), cbPendentes->isChecked() ? QStringLiteral("P") : QStringLiteral(" "));
    Q_Fretes.setParam(QStringLiteral("Impressos"), cbImpressos->isChecked() ? QStringLiteral("I") : QStringLiteral(" "));
    Q_Fretes.setParam(QStringLiteral("Cancelados"), cbCancelados->isChecked() ? QStringLiteral("C") : QStringLiteral(" "));
    // With no company chosen the parameter is null, and a comparison with null is true for no row,
    // so the list comes out empty.
    const QVariant empresa = DBLookupComboBox1->currentData();
    Q_Fretes.setParam(QStringLiteral("Empresa"), empresa.isValid() ? QVariant(empresa.toLongLong()) : QVariant());
    // Both limits are midnight, to match the truncated issue date in the query.
    Q_Fretes.setParam(QStringLiteral("Data_Inicial"), QDateTime(AdrockDateTimeEdit1->date(), QTime(0, 0)));
    Q_Fretes.setParam(QStringLiteral("Data_Final"), QDateTime(AdrockDateTimeEdit2->date(), QTime(0, 0)));
    Q_Fretes.Open();
}

void TF_Fretes_CTRC::DefineFiltros(int empresa, bool pendentes, bool impressos, bool cancelados,
                                   const QDate& dataInicial, const QDate& dataFinal) {
    // An unknown company gives index -1, which leaves the box without a choice; AtualizaFretes
    // then binds null.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(qlonglong(empresa)));
    cbPendentes->setChecked(pendentes);
    cbImpressos->setChecked(impressos);
    cbCancelados->setChecked(cancelados);
    AdrockDateTimeEdit1->setDate(dataInicial);
    AdrockDateTimeEdit2->setDate(dataFinal);
}

// Searches the rows already fetched, so a document outside the current filters is not found. The
// first row with the number wins, and rows selected before stay selected.
bool TF_Fretes_CTRC::SelecionaFrete(qint64 numeroCtrc) {
    if (!Q_Fretes.Active())
        return false;
    const int coluna = Q_Fretes.FieldIndex(QStringLiteral("NUMERO_CTRC"));
    for (int row = 0; row < Q_Fretes.RecordCount(); ++row) {
        const QVariant v = Q_Fretes.value(row, coluna);
        // A null would convert to 0 and match a search for 0, hence the test before the
        // conversion.
        if (v.isValid() && !v.isNull() && v.toLongLong() == numeroCtrc) {
            DBGrid1->SelecionaLinha(row);
            return true;
        }
    }
    return false;
}

void TF_Fretes_CTRC::imprime(const QString& exportName) {
    // Checked first, so that nobody is asked for a file name when no print can follow.
    if (!onImprimir)
        throw platform::Error(QStringLiteral("A biblioteca de impressão de fretes não está disponível."));
    if (cbDestino_->currentIndex() == 1) {
        const auto arquivo = platform::ui::dialogs().saveFileName({.title = QStringLiteral("Salvar conhecimentos em PDF"),
                                                                    .filter = QStringLiteral("Arquivo PDF (*.pdf)|*.pdf"),
                                                                    .defaultExtension = QStringLiteral("pdf")});
        // Cancelling the file dialog leaves the printer's settings as they were and calls nothing.
        if (!arquivo)
            return;
        RDprint1.setTarget(platform::print::TextPagePrinter::Target::Pdf);
        RDprint1.setPdfFile(*arquivo);
    } else {
        RDprint1.setTarget(platform::print::TextPagePrinter::Target::Printer);
    }
    // The preview choice applies to both destinations, and must be set before the callback, which
    // starts the export.
    RDprint1.setPreview(cbVisualizar_->isChecked());
    onImprimir(exportName);
}
