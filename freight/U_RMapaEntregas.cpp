/*
 * Builds its controls in code, checks what the user entered and passes it to Consultas, whose
 * queries feed the report. A run goes in a fixed order: period check, PreparaRomaneios,
 * AbreRelatorio, then preview or print. PreparaRomaneios has to come before AbreRelatorio because
 * it stores the chosen loading lists and returns the flag the report queries are filtered by. Bad
 * input arrives as a RecusaMapaEntregas exception and ends in recusa, before any report query is
 * opened.
 */
#include "U_RMapaEntregas.h"

#include "C_PesquisaGlobal.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"
#include "library_frame.h"

#include "ui/date_edit.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

TF_RMapaEntregas* F_RMapaEntregas = nullptr;

namespace {

// The label belongs to `pai`; `campo` must already exist, so labels are created after their
// fields.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, QWidget* campo) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QLatin1String(nome));
    label->setBuddy(campo);
    return label;
}

}  // namespace

// Relatorio is given Consultas, so Consultas must stay declared before it in the class: members
// are constructed in declaration order.
TF_RMapaEntregas::TF_RMapaEntregas(QWidget* parent)
    : TF_Print_Form5(parent), Relatorio(ppRelatorio, Consultas) {
    setObjectName(QStringLiteral("F_RMapaEntregas"));
    setWindowTitle(QStringLiteral("Mapa de Entregas"));

    QWidget* area = areaCliente();
    cmbEmpresa = new QComboBox(area);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(380);
    edtDataInicial = new platform::ui::DateEdit(area);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new platform::ui::DateEdit(area);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (auto* campo : {edtDataInicial, edtDataFinal})
        campo->setFixedWidth(100);
    edtRomaneio = new QPlainTextEdit(area);
    edtRomaneio->setObjectName(QStringLiteral("edtRomaneio"));
    edtRomaneio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtRomaneio->setFixedSize(120, 90);
    btnRomaneio = new QToolButton(area);
    btnRomaneio->setObjectName(QStringLiteral("btnRomaneio"));
    btnRomaneio->setText(QStringLiteral("..."));
    btnRomaneio->setToolTip(QStringLiteral("Pesquisar romaneios (F3)"));
    // Clicking the button leaves the keyboard focus alone; btnRomaneioClick moves it to the memo
    // itself.
    btnRomaneio->setFocusPolicy(Qt::NoFocus);
    cbOrdemEntrega = new QCheckBox(QStringLiteral("Exibir Ordem Entrega"), area);
    cbOrdemEntrega->setObjectName(QStringLiteral("cbOrdemEntrega"));
    Label1 = rotulo(area, "Label1", QStringLiteral("Empresa"), cmbEmpresa);
    Label2 = rotulo(area, "Label2", QStringLiteral("PerÍodo"), edtDataInicial);
    Label3 = rotulo(area, "Label3", QStringLiteral("Romaneio"), edtRomaneio);

    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(12, 12, 12, 12);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(cmbEmpresa, 0, 1, 1, 2);
    grade->addWidget(Label2, 1, 0);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(edtDataFinal);
    periodo->addStretch();
    grade->addLayout(periodo, 1, 1, 1, 2);
    grade->addWidget(Label3, 2, 0, Qt::AlignTop);
    auto* romaneios = new QHBoxLayout;
    romaneios->addWidget(edtRomaneio);
    romaneios->addWidget(btnRomaneio, 0, Qt::AlignTop);
    romaneios->addStretch();
    grade->addLayout(romaneios, 2, 1, 1, 2);
    grade->addWidget(cbOrdemEntrega, 3, 1, 1, 2);
    // The spare space goes to column 2 and to the empty row 4, which keeps the fields together at
    // the top left.
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(4, 1);

    connect(btnRomaneio, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnRomaneioClick(); }));
    // `clicked` is not emitted by setChecked, so code that sets the box must also call
    // ExibeOrdemEntrega.
    connect(cbOrdemEntrega, &QCheckBox::clicked, this, platform::ui::guarded(this, [this] { cbOrdemEntregaClick(); }));
}

TF_RMapaEntregas::~TF_RMapaEntregas() = default;

// Every show resets the period to a single day and reloads the companies, which must be in the
// list before the current one is looked up.
void TF_RMapaEntregas::FormShow() {
    TF_Print_Form5::FormShow();
    const QDate hoje = DataServidor().date();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    preencheEmpresas();
    // findData gives -1 for a company that is not listed; max turns that into 0, the blank entry.
    const int atual = cmbEmpresa->findData(EmpresaAtual().toLongLong());
    cmbEmpresa->setCurrentIndex(std::max(atual, 0));
}

void TF_RMapaEntregas::preencheEmpresas() {
    Consultas.AbreEmpresas();
    cmbEmpresa->clear();
    // The blank entry carries an invalid QVariant, which the queries take as 0: every company the
    // user may work with.
    cmbEmpresa->addItem(QString(), QVariant());
    platform::db::Query& q = Consultas.Q_Empresa;
    for (q.First(); !q.Eof(); q.Next())
        cmbEmpresa->addItem(q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                            q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
}

void TF_RMapaEntregas::recusa(const RecusaMapaEntregas& Recusa, bool foca) {
    platform::ui::dialogs().message(Recusa.tipo(), Recusa.message());
    if (!foca)
        return;
    // When either date is missing VerificaPeriodo names DataInicial, so the focus goes there even
    // if only the final date is empty.
    switch (Recusa.campo()) {
    case RecusaMapaEntregas::Campo::DataInicial: edtDataInicial->setFocus(); break;
    case RecusaMapaEntregas::Campo::DataFinal: edtDataFinal->setFocus(); break;
    case RecusaMapaEntregas::Campo::Romaneio: edtRomaneio->setFocus(); break;
    case RecusaMapaEntregas::Campo::Nenhum: break;
    }
}

void TF_RMapaEntregas::btnRomaneioClick() {
    edtRomaneio->setFocus();
    const QDate inicial = edtDataInicial->date();
    const QDate fim = edtDataFinal->date();
    try {
        // The lookup's SQL holds the dates as text, and an invalid QDate would format to an empty
        // string, so the check comes first.
        VerificaPeriodo(inicial, fim, QStringLiteral("Informar a Data Inicial e Final para Efetuar a Pesquisa."));
    } catch (const RecusaMapaEntregas& r) {
        recusa(r, false);
        return;
    }
    const QVariant romaneio =
        F_PesquisaGlobal5->Open(SqlPesquisaRomaneio(cmbEmpresa->currentData(), inicial, fim), 1, 1, 1, pgWordSearch, {});
    // Each pick is appended as a new line, the form PreparaRomaneios splits on; an invalid or null
    // result leaves the memo unchanged.
    if (romaneio.isValid() && !romaneio.isNull())
        edtRomaneio->appendPlainText(romaneio.toString());
}

bool TF_RMapaEntregas::FormKeyPress(QWidget* Sender, QKeyEvent* Key) {
    if (Sender == edtRomaneio && edtRomaneioKeyDown(Key))
        return true;
    return TF_Print_Form5::FormKeyPress(Sender, Key);
}

bool TF_RMapaEntregas::edtRomaneioKeyDown(QKeyEvent* Key) {
    // F3 with a modifier, such as Shift+F3, is left to the base form.
    if (Key->key() != Qt::Key_F3 || Key->modifiers() != Qt::NoModifier)
        return false;
    // Going through click() runs the same guarded handler as the mouse and does nothing while the
    // button is disabled.
    btnRomaneio->click();
    return true;
}

void TF_RMapaEntregas::cbOrdemEntregaClick() { Relatorio.ExibeOrdemEntrega(cbOrdemEntrega->isChecked()); }

void TF_RMapaEntregas::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    const QDate inicial = edtDataInicial->date();
    const QDate fim = edtDataFinal->date();
    int todosRomaneios = 1;
    try {
        VerificaPeriodo(inicial, fim, QStringLiteral("Informar a Data Inicial e Final para emissão do relatório"));
        // Returns 1 for a blank memo, meaning all lists of the period, and 0 when lists were
        // typed: "12", an empty line and "15" select 12 and 15. A line that is no number, or no
        // list of the period, throws and ends the run.
        todosRomaneios = Consultas.PreparaRomaneios(edtRomaneio->toPlainText(), inicial, fim);
    } catch (const RecusaMapaEntregas& r) {
        recusa(r, true);
        return;
    }
    Consultas.AbreRelatorio(cmbEmpresa->currentData(), inicial, fim, todosRomaneios);
    // Only B_Visualiza previews; any other sender prints.
    if (Sender == B_Visualiza) {
        TF_Preview preview(this);
        preview.Execute(ppRelatorio);
    } else {
        Imprime(ppRelatorio);
    }
}

// Sender must be passed on unchanged, since it is what selects printing.
void TF_RMapaEntregas::B_ImprimeClick(QObject* Sender) { B_VisualizaClick(Sender); }
