// Roadnet remittance files: the writers and "Gerar" of layout 5.
#include "routing_fixture.h"

#include "U_ExportacaoRoadnet.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_RotinasBanco.h"
#include "remessa_consultas.h"

#include "text/windows1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testrouting::Linha;

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

using testrouting::linhasArquivo;

// Drives the route screen with layout 5, or calls the writers directly, and reads back the files
// and the recorded orders. The base fixture fixes the clock at 16/12/2026, which is where the date
// in the file names comes from.
struct Roadnet : testrouting::RoteirizacaoFixture {
    QTemporaryDir pasta;
    testrouting::SemProgresso progresso;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;

    // Orders 98765 (1001 of the "CCO" class, 1234.5 kg in 2 volumes, and 1002, 16 kg in 1) and
    // 98766 (1001, 10 kg in 1) of client 42 by representative 7.
    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        testrouting::insere(*db, s("TARVO_FIN.REPRESENTANTE"),
                            {{s("CODIGO_REPRESENTANTE"), 7}, {s("NOME"), s("JOAO")}, {s("RAZAO_SOCIAL"), s("JOAO")}});
        testrouting::insere(*db, s("TARVO_FIN.CLIENTE"),
                            {{s("CODIGO_CLIENTE"), 42}, {s("RAZAO_SOCIAL"), s("AÇOUGUE SÃO JOÃO LTDA")},
                             {s("ENDERECO"), s("RUA DAS FLORES")}, {s("NUMERO"), s("123")}, {s("CIDADE"), s("SÃO PAULO")},
                             {s("BAIRRO"), s("CENTRO")}, {s("UF"), s("SP")}, {s("CEP"), s("01310-100")}, {s("SITUACAO"), s("A")},
                             {s("LATITUDE"), s("-23.5505")}, {s("LONGITUDE"), s("-46.6333")}});
        // Only product 1 is put in the class, so in order 98765 its 1234.5 kg counts towards the
        // class weight and the 16 kg of product 2 doesn't.
        db->execute(s("UPDATE TARVO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO', DESCRICAO = 'PRESUNTO COZIDO' "
                      "WHERE SEQUENCIAL_PRODUTO = 1"));
        const Linha cabecalho{{s("CODIGO_CLIENTE"), 42}, {s("CODIGO_REPRESENTANTE"), 7},
                              {s("DATA_ENTREGA"), QDateTime(QDate(2026, 12, 17), QTime(0, 0))}};
        pedido(98765, cabecalho);
        pedido(98766, cabecalho);
        for (const auto& [p, produto, peso, volumes] :
             {std::tuple{98765, 1, 1234.5, 2}, {98765, 2, 16.0, 1}, {98766, 1, 10.0, 1}})
            item(p, {{s("SEQUENCIAL_PRODUTO"), produto}, {s("EXPEDIDO"), 1}, {s("MODO_EMBARQUE"), s("C")},
                     {s("QUANTIDADE_EXPEDIDO"), volumes}, {s("QUANTIDADE_PESO"), peso}});
    }
    // The screen is destroyed before the base closes the library. Left to the member's destructor,
    // it would outlive that call, since members go only after TearDown.
    void TearDown() override {
        tela.reset();
        RoteirizacaoFixture::TearDown();
    }
    // A subfolder that SetUp doesn't create, so a test can tell whether the code under test made
    // it.
    QString dir() const { return pasta.filePath(s("roadnet")); }
    void abre() {
        testsupport::gravaParametros(*db, kEmpresa, {{s("LAYOUT_EXPORTACAO_DADOS"), 5},
                                                     {s("CAMINHO_GRAVACAO_ARQUIVO_EXP"), dir()}});
        tela = testrouting::abreTela(dialogs);
    }
    QStringList registrados() { return testrouting::pedidosRegistrados(*db, 98765); }
};

TEST_F(Roadnet, GerarWritesClientsOrdersAndItemsAndRecordsTheOrderFile) {
    QDir().mkpath(dir());
    // An empty file already has the item file's name, so the items must go to the name with "_1"
    // while the order file keeps the plain one.
    QFile(dir() + s("/Produto-16-12-2026.txt")).open(QIODevice::WriteOnly);
    abre();
    tela->b_SelecionarTodos->click();
    // The answer has to be queued before the click, because the question comes up while click()
    // runs.
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();

    EXPECT_EQ(dialogs.texts(s("INFORMATION")),
              (QStringList{s("Arquivo gerado com sucesso!"), s("Arquivos gerados com sucesso!")}));
    const QString pedidos = dir() + s("/Pedido-16-12-2026.txt");
    // Total weight, class weight and volumes: 1234.5 + 16 = 1250.5 kg, 1234.5 kg of the class, 2 +
    // 1 = 3 volumes. Only the class weight has a thousands point.
    EXPECT_EQ(linhasArquivo(pedidos), (QStringList{s("98765;42;7;JOAO;1250,500;1.234,500;3,00"),
                                            s("98766;42;7;JOAO;10,000;10,000;1,00")}));
    // The last field counts on through the whole file: the item of 98766 gets 3, not 1. An item
    // outside the class has 0,000 as its class weight.
    EXPECT_EQ(linhasArquivo(dir() + s("/Produto-16-12-2026_1.txt")),
              (QStringList{s("98765;1001;1234,500;1.234,500;2,00;1"), s("98765;1002;16,000;0,000;1,00;2"),
                           s("98766;1001;10,000;10,000;1,00;3")}));
    EXPECT_EQ(registrados(), (QStringList{s("98765|") + pedidos, s("98766|") + pedidos}));

    const QStringList clientes = linhasArquivo(dir() + s("/REMESSA_CLIENTE-16-12-2026.txt"));
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].size(), 237);
    // Clients are in fixed columns: the stored point becomes a comma and the eight characters are
    // padded to ten with spaces on the right.
    EXPECT_EQ(clientes[0].mid(193, 10), s("-23,5505  "));
    EXPECT_EQ(clientes[0].mid(204, 10), s("-46,6333  "));
    EXPECT_FALSE(QFile::exists(dir() + s("/REMESSA_PRODUTO-16-12-2026.txt")));

    // The same from "Enviados": the rows now name the new file.
    tela->pgPedidos->setCurrentWidget(tela->tabEnviados);
    tela->B_Localizar->click();
    tela->b_SelecionarTodosEnviados->click();
    dialogs.clearShown();
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    const QString novo = dir() + s("/Pedido-16-12-2026_1.txt");
    // Still two rows: sending again replaces the file name of an order instead of adding a second
    // record.
    EXPECT_EQ(registrados(), (QStringList{s("98765|") + novo, s("98766|") + novo}));
}

TEST_F(Roadnet, RefusalsWriteNothing) {
    abre();
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    EXPECT_EQ(dialogs.texts(s("ERROR")),
              QStringList{s("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.")});

    // A path of one blank counts as not set. The screen is already open, so the company's close-up
    // handler is called for it to take the new parameters.
    testsupport::gravaParametros(*db, kEmpresa, {{s("LAYOUT_EXPORTACAO_DADOS"), 5}, {s("CAMINHO_GRAVACAO_ARQUIVO_EXP"), s(" ")}});
    tela->cmbEmpresaCloseUp();
    tela->b_SelecionarTodos->click();
    dialogs.clearShown();
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    EXPECT_EQ(dialogs.texts(s("ERROR")),
              QStringList{s("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                            "Parâmetros Venda aba \"Roteirização\". Por favor verifique.")});
    EXPECT_FALSE(QDir(dir()).exists());
    EXPECT_TRUE(registrados().isEmpty());
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
}

TEST_F(Roadnet, AnOrderWriterThatFailsLeavesNeitherFile) {
    LimpaClausulaIn(1);
    InsereClausulaIn(1, 98765);
    ConsultasRemessa q(db.get());
    // The order query is valid and the item query names a table that isn't there, so the failure
    // comes from the items. Both parameters are kept so that binding them works as usual.
    platform::db::Query itens(db.get(), s("SELECT X.* FROM TARVO_VEN.NAO_EXISTE X WHERE X.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                                          "AND X.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    EXPECT_TRUE(gerarRemessaPedidosRoadnet(dir(), kEmpresa, q.qryRemessaPedido, itens, progresso).isEmpty());
    // entryList is also empty when the folder doesn't exist, so this holds whether or not the
    // writer got as far as making it.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList());
    const QStringList erros = dialogs.texts(s("ERROR"));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(s("Não foi possível gerar o arquivo de remessa para pedidos! \rOcorreu o seguinte erro: ")));
    EXPECT_TRUE(dialogs.texts(s("INFORMATION")).isEmpty());
}

TEST_F(Roadnet, ProductLinesAreTheQueryTextsWithSemicolons) {
    // The blanks around LOMBO must survive: texts are written untrimmed, with a semicolon after
    // the last one too.
    platform::db::Query produtos(db.get(), s("SELECT 1001 CODIGO_PRODUTO, 'PRESUNTO COZIDO' DESCRICAO FROM DUAL "
                                             "UNION ALL SELECT 1002, ' LOMBO ' FROM DUAL"));
    const QString arquivo = gerarRemessaProdutosRoadnet(dir(), kEmpresa, 1, produtos, progresso);
    EXPECT_EQ(arquivo, dir() + s("/REMESSA_PRODUTO-16-12-2026.txt"));
    EXPECT_EQ(linhasArquivo(arquivo), (QStringList{s("1001;PRESUNTO COZIDO;"), s("1002; LOMBO ;")}));
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivo gerado com sucesso!")});
}

}  // namespace
