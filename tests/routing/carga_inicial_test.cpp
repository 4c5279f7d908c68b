// "Carga Inicial" of the route screen: the product groups, vehicles and clients lists and their loads.
#include "routing_fixture.h"

#include "U_IntegracaoPedidosRoteirizacao.h"
#include "carga_inicial.h"
#include "monitoramento_viagens.h"

#include "text/windows1252.h"
#include "ui/date_edit.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testrouting::Linha;

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

using testrouting::linhasArquivo;

// Each test inserts its rows, then calls abre, which builds the real screen on one inner tab of
// "Carga Inicial". Buttons are clicked directly, and results are read from the scripted dialogs
// and the written files.
struct Carga : testrouting::RoteirizacaoFixture {
    QTemporaryDir pasta;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
    // Borrowed from tela: null until abre has run, dangling once tela is reset.
    CargaInicial* carga = nullptr;

    void TearDown() override {
        // The screen goes first, while the fixture's session still exists. The factory is cleared
        // because a test may have installed a lambda that refers to its own local variables, which
        // are gone by now.
        tela.reset();
        defineFabricaMonitoramentoViagens({});
        RoteirizacaoFixture::TearDown();
    }
    // A folder below the temporary one that nothing creates in advance, so its existence shows
    // whether a load got as far as writing.
    QString dir() const { return pasta.filePath(s("carga")); }
    // The tab comes as a function because the tab widgets exist only after the screen is built.
    // The parameters are stored before that, so the layout and the folder are in place whenever
    // the screen reads them.
    void abre(int layout, QWidget* (*aba)(TF_IntegracaoPedidosRoteirizacao&)) {
        testsupport::gravaParametros(*db, kEmpresa, {{s("LAYOUT_EXPORTACAO_DADOS"), layout},
                                                     {s("CAMINHO_GRAVACAO_ARQUIVO_EXP"), dir()}});
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        carga = tela->Carga.get();
        tela->show();
        QApplication::processEvents();
        tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
        tela->pgCargaInicial->setCurrentWidget(aba(*tela));
        // Drops whatever opening the screen showed, so that a test sees only the dialogs of its
        // own clicks.
        dialogs.clearShown();
    }
    // The plate is stored as given, separators included. The two capacities are fixed, and the
    // exported line is checked against them.
    void veiculo(int codigo, const QString& placa) {
        testrouting::insere(*db, s("TARVO_FRO.EQUIPAMENTO"),
                            {{s("CODIGO_EQUIPAMENTO"), codigo}, {s("NUMERO_PLACA"), placa}, {s("CAPACIDADE_KG"), 15000.5},
                             {s("CAPACIDADE_M3"), 30}, {s("ATIVO_INATIVO"), s("A")}});
    }
    // Locate leaves the query on the row it finds, so this call also moves the query's cursor. A
    // code that is not listed gives -1.
    int linhaDoVeiculo(int codigo) {
        return carga->qryVeiculos.Locate(s("CODIGO"), codigo) ? carga->qryVeiculos.row() : -1;
    }
};

QWidget* produtos(TF_IntegracaoPedidosRoteirizacao& t) { return t.tabProdutos; }
QWidget* veiculos(TF_IntegracaoPedidosRoteirizacao& t) { return t.tabVeiculos; }
QWidget* clientes(TF_IntegracaoPedidosRoteirizacao& t) { return t.tabClientes; }

// Families and groups filter independently. Marking (1,10) and (2,20) selects families {1,2} and
// groups {10,20}, so the products of (1,20) and (2,10) are written too, although neither pair is a
// row of the list.
TEST_F(Carga, ProductGroupsMarkedLoadTheirFamiliesAndGroups) {
    // Leaves exactly the three groups added below, on which the record count and the row numbers 0
    // to 2 depend.
    db->execute(s("DELETE FROM TARVO_MAT.GRUPO"));
    int n = 0;
    for (const auto& [familia, grupo] : {std::pair{1, 10}, {2, 20}, {3, 30}}) {
        testrouting::insere(*db, s("TARVO_MAT.FAMILIA"), {{s("CODIGO_FAMILIA"), familia}, {s("NOME"), s("FAMÍLIA %1").arg(familia)}});
        testrouting::insere(*db, s("TARVO_MAT.GRUPO"), {{s("CODIGO_FAMILIA"), familia}, {s("CODIGO_GRUPO"), grupo},
                                                        {s("NOME"), s("GRUPO %1").arg(grupo)}, {s("ATIVO"), 1}});
    }
    // Products E..A in (1,10), (1,20), (2,10), (2,20), (3,30): the file lists A..D.
    for (const auto& [familia, grupo, descricao] :
         {std::tuple{1, 10, "PRODUTO D"}, {1, 20, "PRODUTO C"}, {2, 10, "PRODUTO B"}, {2, 20, "PRODUTO A"}, {3, 30, "PRODUTO E"}}) {
        // The descriptions are inserted in the order D, C, B, A, E, so a file that reads A to D is
        // ordered by description and not by code or insertion.
        ++n;
        testrouting::insere(*db, s("TARVO_MAT.MATERIAL"), {{s("CODIGO_MATERIAL"), 200 + n}, {s("DESCRICAO"), s("M")},
                                                            {s("CODIGO_FAMILIA"), familia}, {s("CODIGO_GRUPO"), grupo}});
        testrouting::insere(*db, s("TARVO_VEN.PRODUTO"),
                            {{s("SEQUENCIAL_PRODUTO"), 200 + n}, {s("CODIGO_PRODUTO"), 2000 + n}, {s("DESCRICAO"), s(descricao)},
                             {s("SITUACAO"), 0}, {s("QUANTIDADE_CAIXA"), 12}, {s("PESO_BRUTO"), 10.5},
                             {s("CODIGO_MATERIAL"), 200 + n}});
    }
    abre(3, produtos);
    ASSERT_EQ(carga->qryProdutos.RecordCount(), 3);
    EXPECT_EQ(carga->produtos.modelo->shownFields(), (QStringList{s("FAMILIA"), s("GRUPO")}));

    dialogs.enqueue(s("Yes"));
    carga->btnCargaProdutos->click();
    EXPECT_EQ(dialogs.texts(s("ERROR")),
              QStringList{s("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.")});
    // The refusal comes before any output: not even the folder is made.
    EXPECT_FALSE(QDir(dir()).exists());

    // Row 2 is marked and the selection then inverted, which leaves rows 0 and 1 marked and keeps
    // (3,30) out of the file.
    carga->produtos.modelo->setChecked(2, true);
    carga->btnInverterSelecaoProdutos->click();
    EXPECT_EQ(carga->produtos.modelo->checkedRows(), (QList<int>{0, 1}));
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());

    // The current row is put on an unmarked one; the last check of the test expects the load to
    // leave it there.
    platform::ui::setCurrentQueryRow(*carga->produtos.view, 2);
    dialogs.clearShown();
    dialogs.enqueue(s("Yes"));
    carga->btnCargaProdutos->click();
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivo gerado com sucesso!")});
    const QStringList l = linhasArquivo(dir() + s("/REMESSA_PRODUTO-16-12-2026.txt"));
    ASSERT_EQ(l.size(), 4);
    // Offsets count from zero: the description takes 60 characters from 25, the box quantity 5
    // from 87 (12 gives "12.00") and the gross weight 15 from 92, padded with zeros.
    QStringList descricoes;
    for (const QString& linha : l)
        descricoes << linha.mid(25, 60).trimmed();
    EXPECT_EQ(descricoes, (QStringList{s("PRODUTO A"), s("PRODUTO B"), s("PRODUTO C"), s("PRODUTO D")}));
    EXPECT_EQ(l[0].size(), 153);
    EXPECT_EQ(l[0].mid(87, 5), s("12.00"));
    EXPECT_EQ(l[0].mid(92, 15), s("000000000010.50"));
    EXPECT_EQ(l[0].right(1), s("A"));
    EXPECT_EQ(platform::ui::currentQueryRow(*carga->produtos.view), 2);
}

TEST_F(Carga, VehicleLoadWritesTheMarkedVehicles) {
    veiculo(15, s("ABC 1234"));
    abre(3, veiculos);
    dialogs.enqueue(s("Yes"));
    carga->btnCargaVeiculos->click();
    EXPECT_EQ(dialogs.texts(s("ERROR")),
              QStringList{s("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.")});
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());

    // The row is looked up by code instead of assumed, so other vehicles in the list do not
    // matter.
    carga->veiculos.modelo->setChecked(linhaDoVeiculo(15), true);
    dialogs.clearShown();
    dialogs.enqueue(s("Yes"));
    carga->btnCargaVeiculos->click();
    // The plate loses its space and is padded to 20, and the code fills 15 digits. Capacities are
    // written in hundredths without a separator: 15000.5 becomes 001500050 and 30 becomes
    // 0000003000.
    EXPECT_EQ(linhasArquivo(dir() + s("/REMESSA_VEICULO-16-12-2026.txt")),
              QStringList{s("ABC1234").leftJustified(20) + s("000000000000015") + s("000") + s("001500050") + s("0000") +
                          s("000") + s("0000000") + s("0000003000")});
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivo gerado com sucesso!")});
    // This column depends on the layout: hidden here with 3, shown with 4 in the next test.
    EXPECT_TRUE(carga->veiculos.modelo->isHidden(s("ID_INTEGRACAO_RAVEX")));
}

// Records what the trip-monitoring form was asked to do.
struct FormGravador : MonitoramentoViagens {
    TF_IntegracaoPedidosRoteirizacao* tela;
    QStringList* chamadas;
    FormGravador(TF_IntegracaoPedidosRoteirizacao* t, QStringList* c) : tela(t), chamadas(c) {}
    // The empty overrides record nothing, so calls to them do not affect the expected list.
    void ocultaPaineisViagem() override {}
    void mostra() override {}
    void oculta() override {}
    void mostraModal() override { *chamadas << s("modal"); }
    // Recorded so that sending orders during a vehicle load would break the comparison.
    void btnEnviaPedidosClick() override { *chamadas << s("pedido"); }
    // Notes the vehicle the screen is on at the time of the call, which shows that the screen
    // moved to each marked row before sending.
    void btnEnviaCargaClick() override {
        *chamadas << s("veiculo ") + tela->veiculoAtual()->FieldByName(s("CODIGO")).AsString();
    }
    void btnProcessaRetornoClick() override {}
};

TEST_F(Carga, RavexSendsEachMarkedVehicleThenRereadsTheList) {
    veiculo(15, s("ABC 1234"));
    veiculo(17, s("XYZ-9876"));
    QStringList chamadas;
    abre(4, veiculos);
    // Installed after the screen is open and before the click, so the form has to be requested by
    // the load itself. The lambda refers to chamadas and tela, which must both outlive the click.
    defineFabricaMonitoramentoViagens([&](QWidget*, int empresa, qint64) {
        chamadas << s("empresa %1").arg(empresa);
        return std::make_unique<FormGravador>(tela.get(), &chamadas);
    });
    EXPECT_EQ(carga->btnCargaVeiculos->text(), s("Enviar"));
    EXPECT_FALSE(carga->veiculos.modelo->isHidden(s("ID_INTEGRACAO_RAVEX")));
    const int atual = linhaDoVeiculo(17);
    platform::ui::setCurrentQueryRow(*carga->veiculos.view, atual);
    carga->veiculos.modelo->setChecked(linhaDoVeiculo(15), true);
    carga->veiculos.modelo->setChecked(atual, true);
    // Changed behind the list's back, after it was loaded: "R-17" can appear in the grid only if
    // the load reads the list again.
    db->execute(s("UPDATE TARVO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = 'R-17' WHERE CODIGO_EQUIPAMENTO = 17"));
    dialogs.enqueue(s("Yes"));
    carga->btnCargaVeiculos->click();
    // One form serves the whole load: created once, called once per marked vehicle, then shown
    // modally at the end.
    EXPECT_EQ(chamadas, (QStringList{s("empresa 7"), s("veiculo 15"), s("veiculo 17"), s("modal")}));
    EXPECT_TRUE(carga->veiculos.modelo->checkedRows().isEmpty());
    // Rereading clears the marks but returns to the vehicle that was current before, found again
    // as 17.
    EXPECT_EQ(carga->qryVeiculos.FieldByName(s("CODIGO")).AsInteger(), 17);
    EXPECT_EQ(carga->qryVeiculos.FieldByName(s("ID_INTEGRACAO_RAVEX")).AsString(), s("R-17"));
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
}

TEST_F(Carga, ClientLoadSendsWhatTheQueryListsWhateverTheGridShows) {
    testrouting::insere(*db, s("TARVO_FIN.CLIENTE"),
                        {{s("CODIGO_CLIENTE"), 42}, {s("RAZAO_SOCIAL"), s("CLIENTE 42")}, {s("UF"), s("GO")},
                         {s("SITUACAO"), s("A")}, {s("LATITUDE"), s("-16.5")}});
    // One client with three delivery places gives three lines in the file and three rows in the
    // grid.
    for (int l = 1; l <= 3; ++l)
        testrouting::insere(*db, s("TARVO_FIN.LOCAL_ENTREGA"),
                            {{s("SEQUENCIAL_LOCAL_ENTREGA"), 60 + l}, {s("CODIGO_CLIENTE"), 42},
                             {s("ENDERECO"), s("RUA %1").arg(l)}, {s("UF"), s("GO")}});
    pedido(501, {{s("CODIGO_CLIENTE"), 42}});
    abre(5, clientes);
    // Never listed: the load-period fields give the clients.
    carga->SpeedButton2->click();
    const QStringList primeiro = linhasArquivo(dir() + s("/REMESSA_CLIENTE-16-12-2026.txt"));
    ASSERT_EQ(primeiro.size(), 3);
    // The latitude is stored with a point and written with a comma, padded with blanks to ten
    // characters.
    EXPECT_EQ(primeiro[0].mid(193, 10), s("-16,5     "));
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivo gerado com sucesso!")});
    EXPECT_EQ(carga->clientes.modelo->rowCount(), 3);

    // Sorting the view by address downwards turns the visible order around. The second file must
    // still equal the first, and it gets the suffix _1 because the first one is kept.
    carga->clientes.view->sortByColumn(carga->clientes.modelo->columnOf(s("ENDERECO")), Qt::DescendingOrder);
    carga->SpeedButton2->click();
    EXPECT_EQ(linhasArquivo(dir() + s("/REMESSA_CLIENTE-16-12-2026_1.txt")), primeiro);
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());

    // "&Localizar" on "Carga Inicial" lists the clients of the period now set.
    tela->cxDtInicialCargaDados->setDate(QDate(2026, 12, 11));
    tela->B_Localizar->click();
    EXPECT_EQ(carga->clientes.modelo->rowCount(), 0);
}

}  // namespace
