// The route screen offscreen, in this process, with the scripted dialog service.
#include "routing_fixture.h"

#include "U_ImportacaoPathFindRotas.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "retorno_arquivos.h"
#include "U_Preview.h"

#include "platform/text/printers.h"
#include "report/report_viewer.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testrouting::Linha;

// Opens the route screen inside the test process and checks its widgets, the dialogs it raised and
// the rows it left in the database. A test first writes the company parameters and orders, then
// calls abre, because the screen takes its layout from those parameters. Answers to questions and
// file dialogs are queued before the click that needs them, and the dialog service keeps a list of
// what was shown. The derived fixture adds a planner's return file, a vehicle and two orders, and
// follows a route from import through viewing to undo.
struct Tela : testrouting::RoteirizacaoFixture {
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;

    // May be called again within a test: the new screen is built before the assignment destroys
    // the old one.
    void abre() {
        tela = testrouting::abreTela(dialogs, false);
    }
    // The screen goes first, while the database and dialog service of the base fixture still
    // exist.
    void TearDown() override {
        tela.reset();
        RoteirizacaoFixture::TearDown();
    }
    // Asks the tab widget and not the page, since a page behind another tab is not visible
    // although its tab is. A page that is not in the widget gives index -1, which counts as
    // hidden.
    static bool abaVisivel(QTabWidget* abas, QWidget* pagina) { return abas->isTabVisible(abas->indexOf(pagina)); }
    // Caption, "&Gerar", and which of "Processar Retorno", "Roteirizados", "Carga Inicial",
    // "Produtos", "Veículos", "Clientes" show.
    QString estado() const {
        QString abas;
        // isHidden looks at the button's own flag, so the result does not depend on whether its
        // parents are on screen. The digits keep this order: 111010 means return button, routed
        // tab, initial load and vehicles shown, products and clients hidden.
        for (const bool v : {!tela->B_ProcessarRetorno->isHidden(), abaVisivel(tela->pgPedidos, tela->tabRoteirizados),
                             abaVisivel(tela->pgPrincipal, tela->tbCargaInicial), abaVisivel(tela->pgCargaInicial, tela->tabProdutos),
                             abaVisivel(tela->pgCargaInicial, tela->tabVeiculos), abaVisivel(tela->pgCargaInicial, tela->tabClientes)})
            abas += v ? QLatin1Char('1') : QLatin1Char('0');
        return tela->windowTitle() + QLatin1Char('|') + tela->B_Gerar->text() + QLatin1Char('|') +
               tela->btnGerarCargaVeiculos->text() + QLatin1Char('|') + abas;
    }
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand to start the screen's reaction.
    void escolheEmpresa(int codigo) {
        tela->cmbEmpresa->setCurrentIndex(tela->cmbEmpresa->findData(qint64(codigo)));
        emit tela->cmbEmpresa->activated(tela->cmbEmpresa->currentIndex());
    }
};

TEST_F(Tela, LayoutOfTheCompanyDecidesCaptionsAndTabs) {
    // Layout 9 belongs to none of the planners above and shows the fallback: a neutral title, the
    // plain captions and all six optional parts hidden.
    const struct {
        int layout;
        QString esperado;
    } casos[] = {
        {1, QStringLiteral("Integração Pedidos Roteirizador|&Gerar|Gerar Carga|000000")},
        {2, QStringLiteral("Integração Pedidos - Visilog|&Gerar|Gerar Carga|110000")},
        {3, QStringLiteral("Integração Pedidos Pathfind|&Gerar|Gerar Carga|111111")},
        {4, QStringLiteral("Integração Pedidos Ravex 2.0|Enviar|Enviar|111010")},
        {5, QStringLiteral("Integração Pedidos Roadnet|&Gerar|Gerar Carga|111101")},
        {9, QStringLiteral("Integração Roteirização|&Gerar|Gerar Carga|000000")},
    };
    for (const auto& c : casos) {
        // The layout is written before each opening, as the screen built by abre is the one that
        // has to show it.
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), c.layout}});
        abre();
        EXPECT_EQ(estado(), c.esperado) << c.layout;
        EXPECT_EQ(tela->colunaIdRavexVisivel(), c.layout == 4) << c.layout;
        EXPECT_TRUE(tela->isMaximized());
    }
}

TEST_F(Tela, ChoosingAnotherCompanyFollowsItsLayout) {
    // The two companies get different layouts, so a screen that kept the first company's settings
    // would still show 000000 after the change.
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 1}});
    testsupport::gravaParametros(*db, 2, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 5}});
    abre();
    ASSERT_EQ(estado(), QStringLiteral("Integração Pedidos Roteirizador|&Gerar|Gerar Carga|000000"));
    escolheEmpresa(2);
    EXPECT_EQ(estado(), QStringLiteral("Integração Pedidos Roadnet|&Gerar|Gerar Carga|111101"));
    EXPECT_EQ(tela->Q_Parametros.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), 2);
    EXPECT_EQ(tela->Q_Empresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), 2);
    // Compares addresses: parametros hands out the screen's own dataset, so whoever reads through
    // it sees the newly chosen company too.
    EXPECT_EQ(&tela->parametros(), &tela->Q_Parametros);
}

TEST_F(Tela, CompanyTextsKeepEveryDigit) {
    // Three digits test the code's format: 7 is padded to 07, while 123 must stay whole. The
    // company is also linked to the user before the screen fills its list.
    testrouting::insere(*db, QStringLiteral("TARVO_FIS.EMPRESA"),
                        {{QStringLiteral("CODIGO_EMPRESA"), 123}, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("ENTREPOSTO")}});
    testrouting::insere(*db, QStringLiteral("TARVO.USUARIO_EMPRESA"),
                        {{QStringLiteral("USUARIO"), QStringLiteral("TARVO")}, {QStringLiteral("CODIGO_EMPRESA"), 123}});
    abre();
    QStringList textos;
    for (int i = 0; i < tela->cmbEmpresa->count(); ++i)
        textos << tela->cmbEmpresa->itemText(i);
    EXPECT_TRUE(textos.contains(QStringLiteral("123 - ENTREPOSTO"))) << textos.join(u'|').toStdString();
    // The added company does not change the one selected at opening.
    EXPECT_EQ(tela->cmbEmpresa->currentText(), QStringLiteral("07 - FRIGORÍFICO SÃO JOÃO LTDA"));
}

TEST_F(Tela, CancelledOrdersAreRedAndPrintingNeedsRows) {
    // Order 401 differs from 402 just in its status C, so the colour can come from nothing else.
    pedido(401, {{QStringLiteral("SITUACAO"), QStringLiteral("C")}});
    item(401);
    pedido(402);
    item(402);
    // The integration records with status E are what bring both orders into the grid of sent
    // orders.
    for (int p : {401, 402})
        testrouting::insere(*db, QStringLiteral("TARVO_VEN.PEDIDO_INTEGRACAO"),
                            {{QStringLiteral("ID_PEDIDO_INTEGRACAO"), p}, {QStringLiteral("SEQUENCIAL_PEDIDO"), p},
                             {QStringLiteral("SITUACAO_INTEGRACAO"), QStringLiteral("E")}});
    abre();
    tela->pgPedidos->setCurrentWidget(tela->tabEnviados);
    tela->B_Localizar->click();
    QAbstractItemModel* m = tela->cxGridEnviados->model();
    ASSERT_EQ(m->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        // The grid may sort its rows differently from the query, so the view index is mapped back
        // first. Query row 0 is order 401.
        const int pedido = platform::ui::QueryGridModel::queryRowOf(m->index(r, 1)) == 0 ? 401 : 402;
        EXPECT_EQ(m->index(r, 1).data(Qt::ForegroundRole).value<QColor>(), pedido == 401 ? QColor(Qt::red) : QColor(Qt::black));
    }

    tela->pgPedidos->setCurrentWidget(tela->tabInconsistentes);
    // Printing is tried before any inconsistent order exists, so it must end in a message instead
    // of an empty report.
    tela->SpeedButton3->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));

    // Status B in SITUACAO_SINTEGRA makes the order inconsistent, and the report words it as
    // "Bloqueado na SEFAZ".
    pedido(403, {{QStringLiteral("SITUACAO_SINTEGRA"), QStringLiteral("B")}});
    item(403);
    tela->B_Localizar->click();
    dialogs.clearShown();
    tela->SpeedButton3->click();
    // The preview is found as a child of the screen, so it has to be owned by it.
    TF_Preview* preview = tela->findChild<TF_Preview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isMaximized());
    const platform::report::Document& doc = preview->ppViewer1->document();
    ASSERT_EQ(doc.pages.size(), 1);
    // 297 by 210 is an A4 sheet in millimetres, laid on its side.
    EXPECT_EQ(doc.pageSize, QSizeF(297, 210));
    const QStringList textos = doc.pages[0].texts();
    for (const char* esperado : {"Motivo", "Região Venda", "Bloqueado na SEFAZ", "403"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    preview->close();
}

TEST_F(Tela, ProgressPanelShowsOnlyWhileARunGoes) {
    abre();
    // The calls go through the Progresso base, so the test needs nothing of the screen but that
    // interface to move the bar.
    Progresso& progresso = *tela;
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
    // Three steps are announced and two are taken, so the bar stands at 2 of 3. The second step
    // also replaces the text given here.
    progresso.inicia(3, QStringLiteral("Gerando pedidos..."));
    progresso.avanca();
    progresso.avanca(QStringLiteral("Gerando itens..."));
    EXPECT_FALSE(tela->pnlProgressBar->isHidden());
    EXPECT_EQ(tela->cxProgressBar->value(), 2);
    EXPECT_EQ(tela->cxProgressBar->maximum(), 3);
    EXPECT_EQ(tela->cxLblProgressBar->text(), QStringLiteral("Gerando itens..."));
    EXPECT_EQ(tela->cxLblProgressBar->alignment(), Qt::AlignCenter);
    // Ending the run hides the panel even though the last step was not reached.
    progresso.termina();
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
}

TEST_F(Tela, AModalScreenIsGoneWhenTheCallReturns) {
    // The offset makes the server's clock differ from the local one, which the screen has to
    // notice before it appears.
    db->setServerClockOffset(0.2);
    F_IntegracaoPedidosRoteirizacao = new TF_IntegracaoPedidosRoteirizacao;
    ExibeFormulario(F_IntegracaoPedidosRoteirizacao, true);
    QStringList vistos;
    for (const auto& s : dialogs.shown())
        vistos << s.kind + u'\t' + s.text;
    // The warning is the sole entry: without a SHOWN line after it, the window did not open. The
    // global pointer must still be null afterwards.
    EXPECT_EQ(vistos, QStringList{QStringLiteral("WARNING\tData/hora do servidor é muito diferente do computador local.")});
    EXPECT_EQ(F_IntegracaoPedidosRoteirizacao, nullptr);

    db->setServerClockOffset(0);
    dialogs.clearShown();
    // A second object is needed because the first call left the pointer null.
    F_IntegracaoPedidosRoteirizacao = new TF_IntegracaoPedidosRoteirizacao;
    ExibeFormulario(F_IntegracaoPedidosRoteirizacao, true);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind + u'\t' + dialogs.shown()[0].text, QStringLiteral("SHOWN\tIntegração Roteirização"));
    EXPECT_EQ(F_IntegracaoPedidosRoteirizacao, nullptr);
}

// "&Processar Retorno" of a PathFind company: question, file, importer; its window only when the
// import stopped on inconsistencies; the route list re-read.
struct TelaRetorno : Tela {
    QTemporaryDir pasta;
    QString caminho;

    void SetUp() override {
        // The base opens the database that the inserts below use.
        Tela::SetUp();
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 3},
                                                     {QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"), QVariant()}});
        // The plate is stored with its hyphen, which decides whether a PathFind file finds the
        // vehicle.
        testrouting::insere(*db, QStringLiteral("TARVO_FRO.EQUIPAMENTO"),
                            {{QStringLiteral("CODIGO_EQUIPAMENTO"), 70}, {QStringLiteral("NUMERO_PLACA"), QStringLiteral("ABC-1234")},
                             {QStringLiteral("ATIVO_INATIVO"), QStringLiteral("A")}});
        // Both orders named in the return file must exist, or the import would have nothing to
        // attach the route to.
        pedido(98765);
        pedido(98766);
        caminho = pasta.filePath(QStringLiteral("ret.txt"));
    }
    void grava(const QString& placa) {
        using namespace testrouting;
        // An ASSERT in a helper leaves just the helper. The test would go on, with the failure
        // already recorded.
        ASSERT_FALSE(gravaArquivoRetorno(caminho, {cabecalho(placa), pedidoClassico(placa, 1, 98765),
                                                   pedidoClassico(placa, 2, 98766)})
                         .isEmpty());
    }
    // Joins kind and text with a tab, in the order shown. A file dialog without a title gives a
    // kind followed by nothing.
    QStringList vistos() const {
        QStringList v;
        for (const auto& s : dialogs.shown())
            v << s.kind + u'\t' + s.text;
        return v;
    }
};

TEST_F(TelaRetorno, CleanImportShowsNoWindowAndListsTheReturn) {
    grava(QStringLiteral("ABC-1234"));
    abre();
    // The answers are taken in order: Yes goes to the question and the path to the file dialog.
    dialogs.enqueue({QStringLiteral("Yes"), caminho});
    tela->B_ProcessarRetorno->click();
    EXPECT_EQ(vistos(), (QStringList{QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"),
                                     QStringLiteral("OPEN_FILE\t"),
                                     QStringLiteral("INFORMATION\tArquivo importado com sucesso!")}));
    EXPECT_EQ(F_ImportacaoPathFindRotas, nullptr);
    // The grid shows a sorting proxy, so the query model with its column names lies one level
    // below.
    auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(
        qobject_cast<QSortFilterProxyModel*>(tela->cxGridRota->model())->sourceModel());
    ASSERT_EQ(modelo->rowCount(), 1);
    QStringList titulos;
    const QHeaderView* cabecalho = tela->cxGridRota->horizontalHeader();
    // Walks the columns in the order they appear on screen, turns each position into the model's
    // column and leaves out hidden ones.
    for (int v = 0; v < cabecalho->count(); ++v)
        if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(v)))
            titulos << modelo->headerData(cabecalho->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Data Importação"), QStringLiteral("Inconsistências")}));
    // The status text is in the query although the grid does not show a column for it.
    EXPECT_EQ(tela->qryRetorno.FieldByName(QStringLiteral("SITUACAODESC")).AsString(), QStringLiteral("Finalizado"));

    // The reasons open read-only in a popup 800 pixels wide.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.RETORNO_ROTEIRIZADOR SET INCONSISTENCIAS = 'Romaneio com carregamento iniciado.'"));
    // The update went straight to the database, so the list has to be read again before the cell
    // holds the reason.
    tela->B_Localizar->click();
    // The column number comes from the query model and is used on the proxy, which works while the
    // proxy leaves no column out.
    const QModelIndex celula = tela->cxGridRota->model()->index(0, modelo->columnOf(QStringLiteral("INCONSISTENCIAS")));
    emit tela->cxGridRota->clicked(celula);
    auto* popup = tela->cxGridRota->findChild<QPlainTextEdit*>(QStringLiteral("popupInconsistencias"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isReadOnly());
    EXPECT_EQ(popup->width(), 800);
    EXPECT_EQ(popup->toPlainText(), QStringLiteral("Romaneio com carregamento iniciado."));
    popup->close();
}

TEST_F(TelaRetorno, InconsistenciesShowTheImporterWindow) {
    // The file gives ABC1234 while the vehicle is stored as ABC-1234. PathFind plates are compared
    // with the hyphen, so this one is unknown.
    grava(QStringLiteral("ABC1234"));
    abre();
    QStringList linhas;
    // The importer window is gone by the time the click returns, so its rows are copied while it
    // is shown. The list is captured by reference and has to outlive the click.
    dialogs.setOnShown(
        [&linhas](QWidget& janela) { linhas = testrouting::linhasGrade(janela, QStringLiteral("cxGridPendentes")); });
    dialogs.enqueue({QStringLiteral("Yes"), caminho});
    tela->B_ProcessarRetorno->click();
    EXPECT_EQ(vistos().mid(2), (QStringList{QStringLiteral("ERROR\tOs pedidos listados não foram importados, existe(m) "
                                                           "inconsistência(s) nos dados! Favor verique."),
                                            QStringLiteral("SHOWN\tImportação Pathfind Inconsistências")}));
    // Two orders of the same unknown vehicle give one line, not two.
    EXPECT_EQ(linhas, QStringList{QStringLiteral("0|ABC1234|Veículo não cadastrado.")});
    EXPECT_EQ(F_ImportacaoPathFindRotas, nullptr);
    // An import stopped by inconsistencies leaves no return in the list.
    EXPECT_TRUE(tela->qryRetorno.IsEmpty());
}

TEST_F(TelaRetorno, RoadnetFileGoesToItsImporter) {
    // Replaces the PathFind layout from SetUp, and must do so before the screen opens.
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 5}});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Both lines carry the same plate and end up as one return. Here the plate without a hyphen is
    // accepted, unlike in the PathFind file.
    f.write("ABC1234;12,5;1;2026-12-17;98765;1\r\nABC1234;12,5;2;2026-12-17;98766;1\r\n");
    // Closing flushes the text to disk before the importer reads it.
    f.close();
    abre();
    dialogs.enqueue({QStringLiteral("Yes"), caminho});
    tela->B_ProcessarRetorno->click();
    EXPECT_EQ(vistos().mid(2), QStringList{QStringLiteral("INFORMATION\tArquivo importado com sucesso!")});
    EXPECT_EQ(F_ImportacaoRoadnetRotas, nullptr);
    EXPECT_EQ(tela->qryRetorno.RecordCount(), 1);
}

TEST_F(TelaRetorno, NoAnswerCancelledFileOrNoPlannerDoNothing) {
    grava(QStringLiteral("ABC-1234"));
    // Each row ends the process at a different point: at the question, at the file dialog of
    // either planner, or, under layout 1, after Yes, because that layout has no return file to ask
    // for.
    const struct {
        int layout;
        QStringList respostas;
        QStringList esperado;
    } casos[] = {
        {3, {QStringLiteral("No")}, {QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?")}},
        {3, {QStringLiteral("Yes"), QStringLiteral("<cancel>")},
         {QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"), QStringLiteral("OPEN_FILE\t")}},
        {5, {QStringLiteral("Yes"), QStringLiteral("<cancel>")},
         {QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"), QStringLiteral("OPEN_FILE\t")}},
        {1, {QStringLiteral("Yes")}, {QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?")}},
    };
    for (const auto& c : casos) {
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), c.layout}});
        abre();
        dialogs.enqueue(c.respostas);
        // The handler is called directly, since layout 1 hides its button.
        tela->B_ProcessarRetornoClick();
        EXPECT_EQ(vistos(), c.esperado) << c.layout;
        // Leaving early must not leave a half-made return record behind.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.RETORNO_ROTEIRIZADOR")), qint64{0});
    }
}

TEST_F(TelaRetorno, StoredFileOpensFromAPrivateFolderUnderItsBaseName) {
    // The three rows cover a plain name, a name with folders and a script ending, and a return
    // without content, whose empty bytes are stored as null.
    for (const auto& [id, nome, arquivo] : {std::tuple{1, "ret.txt", QByteArray("HEADER\r\nlinha\r\n")},
                                            std::tuple{2, "../../x.sh", QByteArray("#!/bin/sh\r\n")},
                                            std::tuple{3, "vazio.txt", QByteArray()}})
        testrouting::insere(*db, QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR"),
                            {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), id}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                             {QStringLiteral("DATA_IMPORTACAO"), QDateTime(QDate(2026, 12, 16), QTime(9, 0))},
                             {QStringLiteral("NOME_ARQUIVO"), QString::fromUtf8(nome)},
                             {QStringLiteral("ARQUIVO"), arquivo.isEmpty() ? QVariant() : QVariant(arquivo)},
                             {QStringLiteral("SITUACAO"), QStringLiteral("F")}});
    abre();
    tela->pgPedidos->setCurrentWidget(tela->tabRoteirizados);
    tela->B_Localizar->click();
    ASSERT_EQ(tela->qryRetorno.RecordCount(), 3);
    QStringList caminhos;
    for (int linha = 0; linha < 3; ++linha) {
        // Selects by query row, so the loop follows the ids 1 to 3 however the grid is sorted.
        platform::ui::setCurrentQueryRow(*tela->cxGridRota, linha);
        // Row 2 has no stored content, so there is nothing to open and the button stays disabled.
        EXPECT_EQ(tela->btnVisualizarArq->isEnabled(), linha < 2) << linha;
        if (linha < 2)
            tela->btnVisualizarArq->click();
    }
    for (const auto& v : dialogs.shown())
        if (v.kind == QLatin1String("OPEN_WITH"))
            caminhos << v.text;
    ASSERT_EQ(caminhos.size(), 2);
    EXPECT_TRUE(caminhos[0].endsWith(QStringLiteral("/ret.txt")));
    // The folders of "../../x.sh" are dropped and .txt is added to the rest, so the file opens as
    // text and is not run.
    EXPECT_TRUE(caminhos[1].endsWith(QStringLiteral("/x.sh.txt")));
    EXPECT_EQ(QFileInfo(caminhos[0]).absolutePath(), QFileInfo(caminhos[1]).absolutePath());
    // The files share one folder, and it is not the system's temporary folder itself.
    EXPECT_NE(QFileInfo(caminhos[0]).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    QFile f(caminhos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes come back unchanged, line ends included.
    EXPECT_EQ(f.readAll(), QByteArray("HEADER\r\nlinha\r\n"));
}

TEST_F(TelaRetorno, UndoAsksAndTellsWhatTheHostDid) {
    const QString pergunta = QStringLiteral("CONFIRMATION\tDeseja desfazer a rota importada pelo sistema?");
    const QString rotina = QStringLiteral("TARVO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS");
    grava(QStringLiteral("ABC-1234"));
    abre();
    dialogs.enqueue({QStringLiteral("Yes"), caminho});
    tela->B_ProcessarRetorno->click();
    ASSERT_EQ(tela->qryRetorno.RecordCount(), 1);
    // Forgets what the import called, so the count at the end covers the undo attempts alone.
    db->routines().clearCalls();

    dialogs.clearShown();
    dialogs.enqueue(QStringLiteral("No"));
    tela->btnExcluirRota->click();
    EXPECT_EQ(vistos(), QStringList{pergunta});
    // Answering No must stop before the database routine is reached.
    EXPECT_TRUE(db->routines().calls(rotina).isEmpty());

    // Loading started on one order's item: the host refuses and says why.
    item(98765);
    // The lot hangs on the item just made: proximoItem already points to the next number, so that
    // item is one less.
    testrouting::insere(*db, QStringLiteral("TARVO_VEN.ITEM_PEDIDO_LOTE"),
                        {{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO_LOTE"), 1}, {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), proximoItem - 1},
                         {QStringLiteral("SEQUENCIAL_PRODUTO"), 1}});
    dialogs.clearShown();
    dialogs.enqueue(QStringLiteral("Yes"));
    tela->btnExcluirRota->click();
    EXPECT_EQ(vistos(), (QStringList{pergunta, QStringLiteral("INFORMATION\tA rota não pode ser desfeita, verifique o motivo "
                                                              "no campo inconsistências.")}));
    // The routine wrote its reason into the return row, and the screen read the row again to show
    // it.
    EXPECT_TRUE(tela->qryRetorno.FieldByName(QStringLiteral("INCONSISTENCIAS")).AsString().startsWith(
        QStringLiteral("Romaneio com carregamento iniciado")));

    // Without the lot the refusal no longer applies, so the next attempt reaches the forced error.
    db->execute(QStringLiteral("DELETE FROM TARVO_VEN.ITEM_PEDIDO_LOTE"));
    // An error of the host's undo is no outcome: it is shown as the error it is.
    db->routines().failWith(rotina, QStringLiteral("ORA-20010: falha no desfazer"));
    dialogs.clearShown();
    dialogs.enqueue(QStringLiteral("Yes"));
    tela->btnExcluirRota->click();
    ASSERT_EQ(vistos().size(), 2);
    EXPECT_TRUE(vistos()[1].startsWith(QStringLiteral("ERROR\t"))) << vistos()[1].toStdString();
    // After the error the return is still listed and can be tried again.
    EXPECT_EQ(tela->qryRetorno.RecordCount(), 1);
    db->routines().clearFailure(rotina);

    dialogs.clearShown();
    dialogs.enqueue(QStringLiteral("Yes"));
    tela->btnExcluirRota->click();
    EXPECT_EQ(vistos(), (QStringList{pergunta, QStringLiteral("INFORMATION\tProcesso desfazer rota concluído.")}));
    EXPECT_TRUE(tela->qryRetorno.IsEmpty());
    // Undoing must also release the orders, so neither may keep a ROMANEIO number.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (98765, 98766) "
                                        "AND SEQUENCIAL_ROMANEIO IS NOT NULL")),
              qint64{0});
    // The three calls are the refusal, the forced error and the success. The attempt answered with
    // No adds none.
    EXPECT_EQ(db->routines().calls(rotina).size(), 3);
}

TEST_F(TelaRetorno, RavexRoutesAreNotUndone) {
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 4}});
    testrouting::insere(*db, QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR"),
                        {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), 1}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                         {QStringLiteral("DATA_IMPORTACAO"), QDateTime(QDate(2026, 12, 16), QTime(9, 0))}});
    abre();
    tela->B_Localizar->click();
    // Starts from an empty call list, so that a single call of the undo would show up below.
    db->routines().clearCalls();
    dialogs.clearShown();
    dialogs.enqueue(QStringLiteral("Yes"));
    tela->btnExcluirRota->click();
    // The question still comes first, and the refusal follows the Yes.
    EXPECT_EQ(vistos(), (QStringList{QStringLiteral("CONFIRMATION\tDeseja desfazer a rota importada pelo sistema?"),
                                     QStringLiteral("INFORMATION\tProcesso desfazer rota Ravex não permitido.")}));
    EXPECT_TRUE(db->routines().calls(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS")).isEmpty());
}

}  // namespace
