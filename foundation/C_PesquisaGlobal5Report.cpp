/*
 * Runs a modal search over the caller's SQL and returns the chosen values as text. Open calls
 * abreEExibe, which prepares the filter, marks and search lists, opens the query once to learn its
 * columns, then shows the dialog. From FormShow on, each search rebuilds the SQL from
 * parametrosPesquisa, adds the typed condition and the active filter, and reopens the query. An
 * accepted dialog leaves the query open so that the values can be read from it. The parameters are
 * reset however Open ends, so a caller must fill them before each call.
 */
#include "C_PesquisaGlobal5Report.h"

#include "U_Datamodule_Library.h"

#include "core/error.h"
#include "text/display.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

using platform::ui::guarded;

namespace {

// Compared with upper-cased field names, so it must stay in capitals.
const QString kSel = QStringLiteral("SEL");

QToolButton* botaoMarcas(QWidget* pai, const QString& nome, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(dica);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// A number held as text is accepted, so "2" gives 2; a null or non-numeric value raises. Inside
// abreEExibe that error ends in Open's catch, and the caller gets none.
int inteiro(const QVariant& v, const char* nome) {
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw platform::Error(QStringLiteral("Parâmetro de pesquisa inválido: %1").arg(QLatin1String(nome)));
    return n;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : PesquisaPorColuna(parent, QStringLiteral("F_PesquisaGlobal5Report"),
                        {QStringLiteral("cxGrid1"), QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                         QStringLiteral("&Localizar"), QStringLiteral("Localizar1")},
                        pesquisa::operadores5()) {
    B_Busca->setToolTip(QStringLiteral("Localiza um registro"));
    // Stays disabled until Word_SearchChange finds text. The first search does not depend on it,
    // because FormShow calls B_LocalizaClick directly.
    B_Busca->setEnabled(false);
    ItemPainel->setText(QStringLiteral("Localizar"));

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    layoutPainel()->addWidget(pnlAtivo, 0, 3);

    pnlMultiplasSelecao = new QWidget(Panel1);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = botaoMarcas(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botaoMarcas(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botaoMarcas(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    auto* marcas = new QHBoxLayout(pnlMultiplasSelecao);
    marcas->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        marcas->addWidget(b);
    marcas->addStretch();
    layoutPainel()->addWidget(pnlMultiplasSelecao, 2, 0, 1, 4);

    // Registered once, but the rule reads filtroAtivo_ and campoAtivo_ at each call, so a later
    // Open with another flag column needs no new rule.
    DataSource1->setRowStyleRule([this](int row) { return cxGrid1DBTableView1CustomDrawCell(row); });

    connect(Word_Search, &QLineEdit::textChanged, this, guarded(this, [this] { Word_SearchChange(); }));
    // clicked, not toggled: FormShow sets the boxes without running a search for each.
    connect(chkAtivos, &QCheckBox::clicked, this, guarded(this, [this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, guarded(this, [this] { chkInativosClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, guarded(this, [this] { b_InverterSelecaoClick(); }));

    FormCreate();
}

void TF_PesquisaGlobal5Report::FormCreate() { LimpaParametros(); }

// Back to the defaults: no SQL, result column 1, search column 2, operator 3, no marks. Without
// this, a reused dialog would carry one caller's settings into the next call.
void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

// Replaces the whole SQL text, so the condition and filter lines of an earlier search are dropped
// instead of piling up.
void TF_PesquisaGlobal5Report::montaConsulta() {
    Query.Close();
    Query.SQL().setLines(pesquisa::consultaEnvolvidaRelatorio(parametrosPesquisa.Sql));
}

void TF_PesquisaGlobal5Report::AbreConsulta() {
    montaConsulta();
    abreConsulta();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    try {
        // Declared inside the try, so the query is closed before the catch runs as well as on
        // accept and on cancel. The values are already copied into the result by then.
        const auto fecha = qScopeGuard([this] { fechaConsulta(); });
        return abreEExibe();  // on cancel the parameters were reset as the dialog closed
    } catch (...) {
        LimpaParametros();
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::abreEExibe() {
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multipla);

    // A caller that names no flag column still gets the filter when its SQL contains ATIVO in any
    // letter case; otherwise the filter and its check boxes stay off.
    if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
        parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    const QString campoAtivo = parametrosPesquisa.nomeCampoAtivo;
    // The name becomes part of the SQL text, where a bound parameter cannot stand for a column, so
    // it goes through this call before any use.
    if (!campoAtivo.isEmpty())
        pesquisa::identificadorSimples(campoAtivo);
    filtroAtivo_ = !campoAtivo.isEmpty();
    pnlAtivo->setVisible(filtroAtivo_);

    // The active flag is read for the colours but not shown; the marks start from SEL.
    if (!campoAtivo_.isEmpty())
        DataSource1->setHidden(campoAtivo_, false);
    // Must stay between the two setHidden calls: the first needs the column of the previous Open,
    // the second the new one.
    campoAtivo_ = campoAtivo;
    if (!campoAtivo_.isEmpty())
        DataSource1->setHidden(campoAtivo_, true);
    DataSource1->setCheckColumn(multipla, multipla ? kSel : QString());
    DataSource1->setCheckCaption(QString());

    Query.Close();
    Query.setSession(&DataBase());
    // This open carries no search condition. It supplies the column names for the lists below;
    // FormShow then runs the query again with the condition.
    AbreConsulta();
    B_Busca->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);

    campos_.clear();
    for (const auto& c : Query.columns())
        campos_.append(c.name);
    ComboBox1->clear();
    // The flag, SEL and ROWID columns are left out, so DefaultField counts only what remains. For
    // SEL, CODIGO, NOME with marks on, DefaultField 2 becomes index 1, which is NOME.
    for (const QString& campo : campos_) {
        const QString nome = campo.toUpper();
        if (nome == campoAtivo.toUpper() || (multipla && nome == kSel) || nome == QLatin1String("ROWID"))
            continue;
        ComboBox1->addItem(campo);
    }
    // ajustaColunas chooses the fit from this count, so it is set before that call.
    pesquisaveis_ = ComboBox1->count();
    ajustaColunas();
    ComboBox1->setCurrentIndex(inteiro(parametrosPesquisa.DefaultField, "DefaultField") - 1);
    ComboBox2->setCurrentIndex(inteiro(parametrosPesquisa.DefaultOperator, "DefaultOperator") - 1);

    // On cancel, done has already reset the parameters, so none of them may be read on this path.
    if (exibeModal() != QDialog::Accepted)
        return std::nullopt;

    const int resultField = inteiro(parametrosPesquisa.ResultField, "ResultField");
    QStringList valores;
    if (multipla) {
        // Counted from 0, so the first caller column after SEL is 1.
        if (Query.RecordCount() == 1) {
            // A list of one row returns that row even when it is not marked. The automatic OK
            // after a single hit depends on this.
            Query.First();
            valores.append(Query.Fields(resultField).AsString());
        } else {
            // With no row marked the result is an empty list, which differs from the none of a
            // cancelled dialog.
            for (int row : DataSource1->checkedRows()) {
                Query.MoveTo(row);
                valores.append(Query.Fields(resultField).AsString());
            }
        }
    } else {
        // There is no SEL column here, so the 1-based number drops by one: ResultField 1 reads
        // Fields(0) of the current row.
        valores.append(Query.Fields(resultField - 1).AsString());
    }
    LimpaParametros();
    return valores;
}

void TF_PesquisaGlobal5Report::FormShow() {
    aplicaEstiloGrade(*Grade);
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // Leaves before the query is touched, so the rows already listed stay in the grid.
    if (filtroAtivo_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::dialogs().information(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    CursorEspera espera;
    // Runs on a failure too, so the grid does not keep rows of a query that is no longer open.
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    montaConsulta();
    // Comes after montaConsulta, which would erase the condition, and before the open, which needs
    // it.
    aplicaCondicao();
    if (filtroAtivo_)
        Query.SQL().add(pesquisa::linhaFiltroAtivo(campoAtivo_, chkAtivos->isChecked(), chkInativos->isChecked()));
    abreConsulta();
    // Applies to every search, including one started by a check box: a single hit accepts the
    // dialog at once.
    if (Query.RecordCount() == 1)
        B_OK->click();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() { B_LocalizaClick(); }

void TF_PesquisaGlobal5Report::chkInativosClick() { B_LocalizaClick(); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query.Active() || Query.IsEmpty())
        return;
    // The result is built from the marks, so the double-clicked row is marked before OK; rows
    // marked earlier are returned with it.
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        DataSource1->setChecked(Query.row(), true);
    B_OK->click();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { DataSource1->setAllChecked(true); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { DataSource1->setAllChecked(false); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { DataSource1->invertChecks(); }

void TF_PesquisaGlobal5Report::FormCloseQuery() {
    if (result() != QDialog::Accepted)
        LimpaParametros();
}

void TF_PesquisaGlobal5Report::done(int result) {
    // FormCloseQuery reads result(), so the new result is stored before the call. Accepted keeps
    // the parameters, because abreEExibe still needs ResultField.
    setResult(result);
    FormCloseQuery();
    PesquisaPorColuna::done(result);
}

void TF_PesquisaGlobal5Report::ajustaColunas() {
    // Four or more searchable columns are sized by their contents; up to three share the grid's
    // width.
    platform::ui::fitColumns(*Grade, pesquisaveis_ > 3 ? platform::ui::ColumnFit::ToContents
                                                       : platform::ui::ColumnFit::ToWidth);
}

platform::ui::RowStyle TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row) const {
    platform::ui::RowStyle estilo;
    estilo.text = Qt::black;
    if (filtroAtivo_) {
        // Reads by row number, not through the query's current row. A flag column missing from the
        // result paints the row red, like any value other than 1.
        const int campo = Query.FieldIndex(campoAtivo_);
        if (campo < 0 || platform::text::displayText(Query.value(row, campo)) != QLatin1String("1"))
            estilo.text = Qt::red;
    }
    return estilo;
}
