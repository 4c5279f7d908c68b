// The screen driver run on a small screen of its own.
#include "platform/ui/ui_printers.h"

#include "db/query.h"
#include "db/session.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"
#include "ui/report_preview_window.h"
#include "ui/scripted_dialogs.h"
#include "platform/automation/ui_script.h"
#include "platform/automation/ui_script_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::ui;
using namespace platform::automation;

namespace {

// A screen as the libraries build them: edits, a combo, a check box, a date, a memo, buttons, an
// action with a shortcut, two tab pages and a grid over a query with a check column. Each
// handler writes a line to `log`.
class TelaRoteiro : public QDialog {
public:
    // Builds the pages, opens the query, fills the model and connects the signals last. With the
    // connections made earlier, the setup itself would write to log: adding the first tab page
    // already emits currentChanged. The query is opened here, so the table has to exist before the
    // screen is built.
    explicit TelaRoteiro(platform::db::Session& db) : query(&db) {
        setObjectName(QStringLiteral("F_TelaRoteiro"));
        setWindowTitle(QStringLiteral("Tela de Roteiro"));
        pgcPaginas = new QTabWidget(this);
        pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
        // Created without a parent, since addTab gives the page to the tab widget, which then owns
        // it.
        auto* tabGeral = new QWidget;
        tabGeral->setObjectName(QStringLiteral("tabGeral"));
        auto* tabPedidos = new QWidget;
        tabPedidos->setObjectName(QStringLiteral("tabPedidos"));
        pgcPaginas->addTab(tabGeral, QStringLiteral("&Geral"));
        pgcPaginas->addTab(tabPedidos, QStringLiteral("Pedidos"));

        edtNome = new QLineEdit(tabGeral);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtCep = new QLineEdit(tabGeral);
        edtCep->setObjectName(QStringLiteral("edtCep"));
        // The mask asks for eight digits and uses _ for blanks. text() drops the blanks but keeps
        // the hyphen, so the empty edit reads as "-".
        edtCep->setInputMask(QStringLiteral("99999-999;_"));
        cmbEmpresa = new QComboBox(tabGeral);
        cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
        // The second argument is the item's data. A script can choose an item by that data or by
        // its text, so 3 and Filial Sul mean the same item.
        cmbEmpresa->addItem(QStringLiteral("Matriz"), 1);
        cmbEmpresa->addItem(QStringLiteral("Filial Sul"), 3);
        chkAtivos = new QCheckBox(QStringLiteral("&Ativos"), tabGeral);
        chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
        edtDataInicial = new QDateEdit(QDate(2024, 1, 1), tabGeral);
        edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
        // Scripts give the date in this form, day first: 05/03/2024 is 5 March.
        edtDataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        mmoObs = new QPlainTextEdit(tabGeral);
        mmoObs->setObjectName(QStringLiteral("mmoObs"));
        auto* geral = new QVBoxLayout(tabGeral);
        // The list type is spelled out because the pointers have different classes and a bare
        // braced list would not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{edtNome, edtCep, cmbEmpresa, chkAtivos, edtDataInicial, mmoObs})
            geral->addWidget(w);

        grdPedidos = new QTableView(tabPedidos);
        grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
        (new QVBoxLayout(tabPedidos))->addWidget(grdPedidos);
        query.SQL().setText(QStringLiteral("SELECT NUMERO, CLIENTE, VALOR, OBS FROM TARVO_VEN.PEDIDO_TESTE ORDER BY NUMERO"));
        query.Open();
        modelo.setQuery(&query);
        // The check column takes column 0 and pushes the fields along by one: NUMERO is 1, CLIENTE
        // 2 and VALOR 3. The moveSection call below counts in these positions.
        modelo.setCheckColumn(true);
        modelo.setCaption(QStringLiteral("NUMERO"), QStringLiteral("Número"));
        modelo.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("#,0.00"));
        // A hidden field gets no column in the grid and therefore none in a dump, although the
        // query still reads it.
        modelo.setHidden(QStringLiteral("OBS"));
        modelo.reload();
        // The header has no sections before it has a model, so columns can be moved only after
        // this call. Moving one changes the order shown, not the model's column numbers.
        grdPedidos->setModel(&modelo);
        grdPedidos->horizontalHeader()->moveSection(3, 1);  // VALOR shown before Número

        B_Visualiza = new QPushButton(QStringLiteral("&Visualizar"), this);
        B_Visualiza->setObjectName(QStringLiteral("B_Visualiza"));
        B_Gravar = new QPushButton(QStringLiteral("&Gravar"), this);
        B_Gravar->setObjectName(QStringLiteral("B_Gravar"));
        // Stays disabled so that a click on it can be refused and describe has a 0 to show.
        B_Gravar->setEnabled(false);
        B_Falha = new QPushButton(QStringLiteral("Falha"), this);
        B_Falha->setObjectName(QStringLiteral("B_Falha"));
        actImprimir = new QAction(QStringLiteral("&Imprimir"), this);
        actImprimir->setObjectName(QStringLiteral("actImprimir"));
        actImprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
        // A shortcut works only when its action belongs to a widget; the parent given to the
        // constructor is not enough.
        addAction(actImprimir);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pgcPaginas);
        for (QPushButton* b : {B_Visualiza, B_Gravar, B_Falha}) {
            b->setAutoDefault(false);  // Enter in an edit clicks no button
            layout->addWidget(b);
        }

        const auto registra = [this](const QString& linha) { log << linha; };
        // textEdited is emitted for typing but not for setText, so this entry proves that the
        // driver enters text as a user would.
        connect(edtNome, &QLineEdit::textEdited, this, [registra](const QString& t) { registra("edtNome.textEdited " + t); });
        connect(edtNome, &QLineEdit::editingFinished, this, [registra] { registra("edtNome.editingFinished"); });
        connect(edtNome, &QLineEdit::returnPressed, this, [registra] { registra("edtNome.returnPressed"); });
        // activated fires for a user's choice and not for setCurrentIndex. The entry records the
        // item's data, not its position: Filial Sul at index 1 is logged as 3.
        connect(cmbEmpresa, &QComboBox::activated, this,
                [this, registra](int i) { registra("cmbEmpresa.activated " + cmbEmpresa->itemData(i).toString()); });
        // clicked, unlike toggled, stays silent when code calls setChecked, so an entry here comes
        // from a real click.
        connect(chkAtivos, &QCheckBox::clicked, this, [registra](bool b) { registra("chkAtivos.clicked " + QString::number(b)); });
        connect(edtDataInicial, &QDateEdit::dateChanged, this,
                [registra](QDate d) { registra("edtDataInicial.dateChanged " + d.toString(Qt::ISODate)); });
        connect(mmoObs, &QPlainTextEdit::textChanged, this, [this, registra] { registra("mmoObs.textChanged " + mmoObs->toPlainText()); });
        connect(pgcPaginas, &QTabWidget::currentChanged, this,
                [registra](int i) { registra("pgcPaginas.currentChanged " + QString::number(i)); });
        connect(actImprimir, &QAction::triggered, this, [registra] { registra("actImprimir"); });
        connect(B_Visualiza, &QPushButton::clicked, this, [this, registra] {
            registra(QStringLiteral("B_Visualiza"));
            Confirma();
        });
        // An exception must not pass through Qt's event handling, so this one depends on the sink
        // that the fixture attaches to the screen.
        connect(B_Falha, &QPushButton::clicked, this, [] { throw platform::Error(QStringLiteral("Falha do botão")); });
    }

    // A dialog of the screen with a reason to type, then a question.
    void Confirma() {
        QDialog dialogo(this);
        dialogo.setWindowTitle(QStringLiteral("Confirmação"));
        auto* edtMotivo = new QLineEdit(&dialogo);
        edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
        auto* B_OK = new QPushButton(QStringLiteral("OK"), &dialogo);
        B_OK->setObjectName(QStringLiteral("B_OK"));
        connect(B_OK, &QPushButton::clicked, &dialogo, &QDialog::accept);
        // Returns only after the dialog has closed. The dialog lives on the stack, so edtMotivo
        // can still be read in the next line. The service installed by the fixture shows it, which
        // is where an on-show block gets its turn.
        const int resultado = dialogs().showModal(dialogo);
        // The first number is the dialog's result code: a click on B_OK accepts the dialog and
        // gives 1.
        log << QStringLiteral("Confirmação %1 %2").arg(resultado).arg(edtMotivo->text());
        log << QStringLiteral("Gravar? %1").arg(int(dialogs().confirm(QStringLiteral("Gravar?"))));
    }

    platform::db::Query query;
    // Holds a pointer to query, so it is declared after it and destroyed before it.
    QueryGridModel modelo;
    QTabWidget* pgcPaginas;
    QLineEdit* edtNome;
    QLineEdit* edtCep;
    QComboBox* cmbEmpresa;
    QCheckBox* chkAtivos;
    QDateEdit* edtDataInicial;
    QPlainTextEdit* mmoObs;
    QTableView* grdPedidos;
    QPushButton* B_Visualiza;
    QPushButton* B_Gravar;
    QPushButton* B_Falha;
    QAction* actImprimir;
    // Handler entries in the order they ran. The tests compare the sequence as well as the
    // content.
    QStringList log;
};

// A report preview: export-pdf hands it the path.
class PreviewTeste : public QDialog, public ReportPreviewWindow {
public:
    PreviewTeste() { setWindowTitle(QStringLiteral("Visualização")); }
    // Writes a fixed text in place of a real PDF, so a test can compare the file exactly. The file
    // is closed when the function returns, and a path that cannot be opened raises an error that
    // the driver turns into a script error.
    void exportPdf(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw platform::Error(QStringLiteral("sem acesso"));
        file.write("%PDF-teste");
    }
};

// Holds the database, the dialog service, the exception sink and the screen, which is declared
// last so that it goes first. SetUp builds the screen but does not show it: tests that run
// commands directly call mostra(), while those with a UiScriptDriver let dialogs.showModal show
// it.
struct UiScriptDriverTest : ::testing::Test {
    platform::db::Session db{QStringLiteral(":memory:")};
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{dialogs};
    ExceptionSink sink;
    QStringList sinkLog;
    std::unique_ptr<TelaRoteiro> tela;

    void SetUp() override {
        // The values are picked for the grid tests: one customer appears twice, so a filter by
        // customer keeps several rows, and one order has the value 0, which must still be shown
        // and matched as 0,00.
        db.runScript(QStringLiteral(R"(
            CREATE TABLE TARVO_VEN.PEDIDO_TESTE (NUMERO NUMBER(6), CLIENTE VARCHAR2(40), VALOR NUMBER(12,2), OBS VARCHAR2(20));
            INSERT INTO TARVO_VEN.PEDIDO_TESTE VALUES (101, 'Casa de Carnes', 1234.5, 'a');
            INSERT INTO TARVO_VEN.PEDIDO_TESTE VALUES (102, 'Açougue Bom Preço', 80, 'b');
            INSERT INTO TARVO_VEN.PEDIDO_TESTE VALUES (103, 'Casa de Carnes', 7.25, 'c');
            INSERT INTO TARVO_VEN.PEDIDO_TESTE VALUES (104, 'Mercado Norte', 0, 'd');
        )"));
        tela = std::make_unique<TelaRoteiro>(db);
        // Collects the messages of exceptions that handlers throw, so a test can tell them from
        // errors of the script itself.
        sink.install([this](const std::exception& e) { sinkLog << messageOf(e); });
        attachExceptionSink(tela.get(), &sink);
    }

    void mostra() {
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A file that cannot be opened gives a marker text, which keeps it apart from a file that is
    // empty.
    static QString read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem arquivo>");
    }

    // Runs `script` on the screen; the error's message, or "" when it ran through.
    QString run(const QString& script) {
        try {
            // Passes on just the commands. On-show blocks of the script are ignored here and need
            // a UiScriptDriver.
            runUiCommands(*tela, parseUiScript(script).commands);
            return {};
        } catch (const UiScriptError& e) {
            return e.message();
        }
    }
};

TEST(UiScript, ParsesCommandsBlocksAndQuotes) {
    const UiScript script = parseUiScript(QStringLiteral(
        "# roteiro\n"
        "SET edtNome \"Frigorífico \\\"Sul\\\"\"  # comentário\r\n"
        "\n"
        "mark grdPedidos NUMERO 101 \"1 0\"\n"
        "on-show \"Confirmação\"\n"
        "  click B_OK\n"
        "end\n"
        "filter grdPedidos\n"));
    EXPECT_EQ(script.commands, (QList<UiCommand>{
                                   {2, "set", {"edtNome", QStringLiteral("Frigorífico \"Sul\"")}},
                                   {4, "mark", {"grdPedidos", "NUMERO", "101", "1 0"}},
                                   {8, "filter", {"grdPedidos"}},
                               }));
    // The block is kept apart from the main commands, with its own line and title, and its command
    // keeps its line number in the whole script.
    EXPECT_EQ(script.onShow, (QList<UiShowBlock>{{5, QStringLiteral("Confirmação"), {{6, "click", {"B_OK"}}}}}));

    // Pairs a faulty script with the exact message. A fault is reported where it is found, except
    // for a block without end, which points to the line that opened it. A nested on-show names
    // both lines, its own and the outer one.
    const struct {
        const char* text;
        const char* message;
    } wrong[] = {
        {"clique B_OK", "Linha 1: comando desconhecido: clique"},
        {"\nset edtNome", "Linha 2: use set NOME VALOR"},
        {"click B_OK B_Cancela", "Linha 1: use click NOME"},
        {"mark grdPedidos NUMERO", "Linha 1: use mark GRADE CAMPO VALOR..."},
        {"set edtNome \"sem fim", "Linha 1: aspas sem fechamento."},
        {"set edtNome \"a\"b", "Linha 1: falta um espaço depois das aspas."},
        {"end", "Linha 1: end sem on-show."},
        {"on-show \"A\"\non-show \"B\"", "Linha 2: on-show dentro do bloco on-show da linha 1."},
        {"on-show \"A\"\nclick B_OK", "Linha 1: o bloco on-show não tem end."},
    };
    for (const auto& c : wrong) {
        try {
            parseUiScript(QString::fromUtf8(c.text));
            // Reached when the parser accepts a faulty script. It records the failure and lets the
            // loop go on to the other cases.
            ADD_FAILURE() << c.text;
        } catch (const UiScriptError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

TEST_F(UiScriptDriverTest, InputsFireTheHandlersAPersonWould) {
    mostra();
    // The commands cover one kind of control after another. The combo is set once by data and once
    // by text, and the check box is set to 1 twice to show that a value already there causes no
    // second click.
    ASSERT_EQ(run(QStringLiteral(
                  "set edtNome \"Frigorífico Sul\"\n"
                  "set edtCep 88034-100\n"
                  "set cmbEmpresa 3\n"
                  "set cmbEmpresa Matriz\n"
                  "set chkAtivos 1\n"
                  "set chkAtivos 1\n"
                  "set edtDataInicial 05/03/2024\n"
                  "set mmoObs \"sem pressa\"\n"
                  "key edtNome Enter\n"
                  "key edtNome Ctrl+P\n"
                  "tab tabPedidos\n"
                  "click B_Falha\n")),
              QString());
    // A single textEdited entry shows that the text arrives in one piece, not letter by letter,
    // and the date likewise changes once. Enter gives returnPressed before editingFinished. Ctrl+P
    // is sent to the edit, yet reaches the action through its shortcut. edtCep has no handler and
    // so leaves no entry.
    EXPECT_EQ(tela->log, QStringList({
                             QStringLiteral("edtNome.textEdited Frigorífico Sul"),
                             "edtNome.editingFinished",
                             "cmbEmpresa.activated 3",
                             "cmbEmpresa.activated 1",
                             "chkAtivos.clicked 1",
                             "edtDataInicial.dateChanged 2024-03-05",
                             "mmoObs.textChanged sem pressa",
                             "edtNome.returnPressed",
                             "edtNome.editingFinished",
                             "actImprimir",
                             "pgcPaginas.currentChanged 1",
                         }));
    EXPECT_EQ(tela->edtNome->text(), QStringLiteral("Frigorífico Sul"));
    EXPECT_EQ(tela->edtCep->text(), QStringLiteral("88034-100"));
    EXPECT_EQ(tela->cmbEmpresa->currentText(), QStringLiteral("Matriz"));
    EXPECT_TRUE(tela->chkAtivos->isChecked());
    EXPECT_EQ(tela->pgcPaginas->currentIndex(), 1);
    // A handler's exception goes to the screen's sink, as from a click; the script goes on.
    EXPECT_EQ(sinkLog, QStringList{QStringLiteral("Falha do botão")});
}

TEST_F(UiScriptDriverTest, DescribesTheNamedWidgetsActionsAndTabPages) {
    mostra();
    const QString file = path("tela.txt");
    ASSERT_EQ(run("set edtNome abc\ndescribe " + file), QString());
    // The window title comes first, then the widgets by name, page by page, and the action at the
    // end. Ampersands are removed from captions. The tab widget shows the caption of its current
    // page. The grid is on the page behind, so it counts as not visible, while its page tabPedidos
    // is listed as visible because its tab can be chosen.
    EXPECT_EQ(read(file), QStringLiteral("Tela de Roteiro\n"
                                         "pgcPaginas\tGeral\t1\t1\n"
                                         "tabGeral\tGeral\t1\t1\n"
                                         "edtNome\tabc\t1\t1\n"
                                         "edtCep\t-\t1\t1\n"
                                         "cmbEmpresa\tMatriz\t1\t1\n"
                                         "chkAtivos\tAtivos\t1\t1\n"
                                         "edtDataInicial\t01/01/2024\t1\t1\n"
                                         "mmoObs\t\t1\t1\n"
                                         "tabPedidos\tPedidos\t1\t1\n"
                                         "grdPedidos\t\t0\t1\n"
                                         "B_Visualiza\tVisualizar\t1\t1\n"
                                         "B_Gravar\tGravar\t1\t0\n"
                                         "B_Falha\tFalha\t1\t1\n"
                                         "actImprimir\tImprimir\t1\t1\n"));
}

TEST_F(UiScriptDriverTest, FocusedWritesTheControlOrTheGridWithItsNamedRow) {
    mostra();
    const QString file = path("foco.txt");
    tela->edtCep->setFocus();
    ASSERT_EQ(run("focused " + file), QString());
    EXPECT_EQ(read(file), QStringLiteral("edtCep\n"));

    // A widget on a hidden page cannot take the focus, so the page is changed first.
    ASSERT_EQ(run("tab tabPedidos"), QString());
    // The driver reads the row's name from this dynamic property, so a grid can report a row
    // without the driver knowing its class. The edit above has no such property and gives just its
    // name.
    tela->grdPedidos->setProperty("focusedRow", QStringLiteral("grdPedidosVALOR"));
    tela->grdPedidos->setFocus();
    ASSERT_EQ(run("focused " + file), QString());
    EXPECT_EQ(read(file), QStringLiteral("grdPedidos\tgrdPedidosVALOR\n"));
}

TEST_F(UiScriptDriverTest, MarksFocusesFiltersAndDumpsTheGridAsShown) {
    mostra();
    const QString marcas = path("marcas.txt"), filtro = path("filtro.txt"), relido = path("relido.txt"),
                  todos = path("todos.txt");
    // Marking 103, 101 and 104 and then unmarking 104 leaves 101 and 103. Rows are found by field
    // name or by caption, as NUMERO and Número show. The filters add up: the customer filter drops
    // 102, then the value filter drops 101 with its 1.234,50, leaving 103 and 104. Filter values
    // are written as the grid shows them, such as 0,00.
    ASSERT_EQ(run("tab tabPedidos\n"
                  "mark grdPedidos NUMERO 103 101 104\n"
                  "unmark grdPedidos Número 104\n"
                  "focus grdPedidos CLIENTE \"Mercado Norte\"\n"
                  "dump grdPedidos " + marcas + "\n"
                  "filter grdPedidos CLIENTE \"Casa de Carnes\" \"Mercado Norte\"\n"
                  "filter grdPedidos VALOR 0,00 7,25\n"
                  "dump grdPedidos " + filtro + "\n"),
              QString());
    // The check column has no caption, so the header line starts with a tab. VALOR comes before
    // Número because the dump follows the order on screen.
    const QString cabecalho = QStringLiteral("\tVALOR\tNúmero\tCLIENTE\n");
    EXPECT_EQ(read(marcas), cabecalho + QStringLiteral("1\t1.234,50\t101\tCasa de Carnes\n"
                                                       "0\t80,00\t102\tAçougue Bom Preço\n"
                                                       "1\t7,25\t103\tCasa de Carnes\n"
                                                       "0\t0,00\t104\tMercado Norte\n"));
    // These are row numbers in the query, counted from 0: 101 and 103. Row 0 stays checked
    // although the filter hides it.
    EXPECT_EQ(tela->modelo.checkedRows(), (QList<int>{0, 2}));
    // Again a row of the query: order 104 is row 3 there, but the second row of the filtered grid.
    // The focus command moved to it without marking it.
    EXPECT_EQ(currentQueryRow(*tela->grdPedidos), 3);
    EXPECT_EQ(read(filtro), cabecalho + QStringLiteral("1\t7,25\t103\tCasa de Carnes\n0\t0,00\t104\tMercado Norte\n"));

    // The filter stays on when the screen reads its query again; `filter GRID` clears it.
    tela->query.Close();
    tela->query.Open();
    tela->modelo.reload();
    ASSERT_EQ(run("dump grdPedidos " + relido + "\nfilter grdPedidos\ndump grdPedidos " + todos), QString());
    // The same two rows come back, but 103 has lost its mark: a reload clears the marks and keeps
    // the filter.
    EXPECT_EQ(read(relido), cabecalho + QStringLiteral("0\t7,25\t103\tCasa de Carnes\n0\t0,00\t104\tMercado Norte\n"));
    // One header line and four orders.
    EXPECT_EQ(read(todos).count(QLatin1Char('\n')), 5);
}

TEST_F(UiScriptDriverTest, AWrongNameStopsTheRunWithItsLine) {
    mostra();
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"click B_Sair", "Linha 2: \"B_Sair\" não existe na janela \"Tela de Roteiro\"."},
        {"tab tabPedidos\nmark grdPedidos CODIGO 101", "Linha 3: a grade \"grdPedidos\" não tem o campo \"CODIGO\"."},
        {"tab tabPedidos\nmark grdPedidos NUMERO 101 999", "Linha 3: a grade \"grdPedidos\" não tem linha com NUMERO = \"999\"."},
        {"dump edtNome x.txt", "Linha 2: \"edtNome\" não é uma grade."},
        {"click B_Gravar", "Linha 2: \"B_Gravar\" está desabilitado."},
        {"set grdPedidos 1", "Linha 2: \"grdPedidos\" não está visível."},
        {"set cmbEmpresa 7", "Linha 2: \"cmbEmpresa\" não tem o item \"7\"."},
        {"set chkAtivos sim", "Linha 2: \"chkAtivos\" aceita só 1 ou 0."},
        {"set edtDataInicial 31/02/2024", "Linha 2: data inválida para \"edtDataInicial\": 31/02/2024"},
        {"key edtNome Hiper", "Linha 2: tecla desconhecida: Hiper"},
        {"tab B_Visualiza", "Linha 2: \"B_Visualiza\" não é uma aba."},
        {"export-pdf x.pdf", "Linha 2: a janela \"Tela de Roteiro\" não é uma visualização de relatório."},
    };
    for (const auto& c : cases) {
        // Some cases leave the grid's page open, and set grdPedidos expects it hidden, so the loop
        // starts again from the first page. Clearing the edit makes sure that antes comes from
        // this run and not the one before.
        tela->pgcPaginas->setCurrentIndex(0);
        tela->edtNome->clear();
        EXPECT_EQ(run("set edtNome antes\n" + QString::fromUtf8(c.script) + "\nset edtNome depois"), QString::fromUtf8(c.message));
        // antes proves that the line before the fault ran, and that the line after it did not.
        EXPECT_EQ(tela->edtNome->text(), QStringLiteral("antes")) << c.script;
    }
}

TEST_F(UiScriptDriverTest, OnShowBlocksDriveTheWindowsTheScreenOpens) {
    // The block is written last, but runs when the window with its title opens, which happens
    // during click B_Visualiza.
    UiScriptDriver driver(parseUiScript(QStringLiteral(
        "set edtNome abc\n"
        "click B_Visualiza\n"
        "set edtNome def\n"
        "on-show \"Confirmação\"\n"
        "  set edtMotivo \"sem estoque\"\n"
        "  click B_OK\n"
        "end\n")));
    // Has to come before showModal, since the driver starts its commands when the service shows a
    // window.
    driver.install(dialogs);
    // The answer for the question that Confirma asks after its dialog has closed. It is queued
    // beforehand because nobody is there to give it.
    dialogs.enqueue(QStringLiteral("Não"));
    dialogs.showModal(*tela);
    // Throws if a command failed, which makes the test fail with the script's own message.
    driver.check();
    // The filter keeps the button, the dialog and the question. The result 1 means that B_OK
    // accepted the dialog, and 0 is the queued Não.
    EXPECT_EQ(tela->log.filter(QRegularExpression("^(B_|Conf|Grav)")),
              QStringList({"B_Visualiza", QStringLiteral("Confirmação 1 sem estoque"), "Gravar? 0"}));
    EXPECT_EQ(tela->edtNome->text(), QStringLiteral("def"));
    EXPECT_EQ(dialogs.shown(), (QList<ScriptedDialogService::Shown>{{"SHOWN", "Tela de Roteiro"},
                                                                    {"SHOWN", QStringLiteral("Confirmação")},
                                                                    {"CONFIRMATION", "Gravar?"}}));
}

TEST_F(UiScriptDriverTest, AFailureInAnOpenedWindowStopsTheScript) {
    // The block names a button that the dialog lacks, so the failure happens inside a window
    // opened by the first command, while that command is still running.
    UiScriptDriver driver(parseUiScript(QStringLiteral(
        "click B_Visualiza\n"
        "set edtNome depois\n"
        "on-show \"Confirmação\"\n"
        "  click B_Confirma\n"
        "end\n")));
    driver.install(dialogs);
    dialogs.showModal(*tela);
    // An error in a window does not come out of showModal; the driver keeps it for failure() and
    // check(). The ASSERT guards the dereference below.
    ASSERT_TRUE(driver.failure());
    const QString message = QStringLiteral("Linha 4: \"B_Confirma\" não existe na janela \"Confirmação\".");
    EXPECT_EQ(driver.failure()->message(), message);
    // The main script stops too: its second line would have filled this edit.
    EXPECT_TRUE(tela->edtNome->text().isEmpty());
    EXPECT_FALSE(tela->log.contains(QStringLiteral("Gravar? 1")));
    try {
        driver.check();
        ADD_FAILURE() << "check() passed";
    } catch (const UiScriptError& e) {
        EXPECT_EQ(e.message(), message);
    }

    // A driver that was never installed has seen no window. check() treats that as an error, so an
    // unexecuted script cannot pass as a success, and it gives the line of the first command,
    // which is 2 after the blank line.
    UiScriptDriver semJanela(parseUiScript(QStringLiteral("\nclick B_Visualiza")));
    try {
        semJanela.check();
        ADD_FAILURE() << "check() passed without a window";
    } catch (const UiScriptError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 2: nenhuma janela foi mostrada; o roteiro não foi executado."));
    }
}

TEST_F(UiScriptDriverTest, ExportsThePdfOfAReportPreview) {
    PreviewTeste preview;
    preview.show();
    const QString pdf = path("relatorio.pdf");
    // The preview is recognised by its second base class, ReportPreviewWindow; a dialog without it
    // is refused. The quotes keep a path with spaces in one argument.
    runUiCommands(preview, parseUiScript("export-pdf \"" + pdf + "\"").commands);
    EXPECT_EQ(read(pdf), QStringLiteral("%PDF-teste"));
    try {
        // The folder does not exist, so opening the file fails and exportPdf throws. The driver
        // adds the line number to that message.
        runUiCommands(preview, parseUiScript(QStringLiteral("export-pdf /nao/existe/r.pdf")).commands);
        ADD_FAILURE() << "export to a missing folder passed";
    } catch (const UiScriptError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 1: sem acesso"));
    }
}

}  // namespace

namespace {

TEST(UiScriptTabStrip, SetChoosesATabByCaptionAndDescribeListsTheTabs) {
    QWidget tela;
    tela.setWindowTitle(QStringLiteral("Faixa"));
    auto* faixa = new QTabBar(&tela);
    faixa->setObjectName(QStringLiteral("tabFaixa"));
    for (const char* t : {"Geral", "&Centro-Oeste", "Sul"})
        faixa->addTab(QString::fromUtf8(t));
    // Gives the test a tab that exists but cannot be chosen.
    faixa->setTabEnabled(2, false);
    (new QVBoxLayout(&tela))->addWidget(faixa);
    QStringList cliques;
    // tabBarClicked comes from a mouse press and not from setCurrentIndex, so an entry shows that
    // the driver really clicked the tab.
    QObject::connect(faixa, &QTabBar::tabBarClicked, &tela, [&](int i) { cliques << QString::number(i); });
    tela.show();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("faixa.txt"));
    // Does the work of the fixture's run() for a plain QWidget. It returns QString() and not {}
    // because a lambda needs returns of one type to deduce its own.
    const auto roda = [&](const QString& script) {
        try {
            runUiCommands(tela, parseUiScript(script).commands);
            return QString();
        } catch (const UiScriptError& e) {
            return e.message();
        }
    };

    ASSERT_EQ(roda("set tabFaixa Centro-Oeste\ndescribe " + file), QString());
    EXPECT_EQ(faixa->currentIndex(), 1);
    EXPECT_EQ(cliques, QStringList{QStringLiteral("1")});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The strip's own line shows the caption of its current tab. The tabs follow with their index
    // in brackets, and the disabled Sul has 0 in the last column.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Faixa\n"
                                                             "tabFaixa\tCentro-Oeste\t1\t1\n"
                                                             "tabFaixa[0]\tGeral\t1\t1\n"
                                                             "tabFaixa[1]\tCentro-Oeste\t1\t1\n"
                                                             "tabFaixa[2]\tSul\t1\t0\n"));
    // A caption that does not exist and a tab that is disabled both have to give an error. The
    // wording is left open.
    EXPECT_NE(roda("set tabFaixa Norte"), QString());
    EXPECT_NE(roda("set tabFaixa Sul"), QString());
    // Neither refused command moved the strip from Centro-Oeste.
    EXPECT_EQ(faixa->currentIndex(), 1);
}

}  // namespace
