// "Gerar" for the generic planner and Visilog: entries, files, workbooks and integration records,
// through the route screen offscreen and without it.
#include "routing_fixture.h"

#include "U_Erro.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "exportacao_remessa.h"
#include "gravar_arquivo_remessa.h"
#include "integracao_registros.h"
#include "monitoramento_viagens.h"
#include "remessa_entradas.h"

#include "support/fake_peer.h"
#include "support/xlsx_reader.h"
#include "U_RotinasBanco.h"
#include "text/padding.h"
#include "text/windows1252.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testrouting::Linha;

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// A file that cannot be opened gives the same empty array as an empty file, so an export that
// wrote nothing fails at the caller's comparison.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both fillers give exactly the asked width: a short text is padded, a long one loses its right
// end. Aligned right or not, 1234567890123456 in 15 characters keeps its first fifteen digits and
// drops the 6.
TEST(CamposRemessa, PaddingAndFixedNumbers) {
    EXPECT_EQ(PreencheEsquerda(s("5001"), 15), s("           5001"));
    EXPECT_EQ(PreencheEsquerda(s("1234567890123456"), 15), s("123456789012345"));
    EXPECT_EQ(PreencheDireita(s("AB"), 4), s("AB  "));
    EXPECT_EQ(PreencheDireita(s("ABCDEF"), 4), s("ABCD"));
    // A number takes 16 characters: nine whole digits, a comma and six decimals. 999999999.999999
    // still fits; 1e9 would need a tenth digit and -0.5 has no place for its sign, so both throw
    // instead of shifting the columns behind them.
    const struct {
        double valor;
        const char* esperado;  // nullptr: refused
    } casos[] = {
        {12.5, "000000012,500000"},     {3, "000000003,000000"},     {0, "000000000,000000"},
        {999999999.999999, "999999999,999999"}, {1e9, nullptr},      {-0.5, nullptr},
    };
    for (const auto& c : casos) {
        if (c.esperado)
            EXPECT_EQ(fixed(c.valor), s(c.esperado)) << c.valor;
        else
            EXPECT_THROW(fixed(c.valor), platform::Error) << c.valor;
    }
    // The stamp is day, month, year and then the time, but at exactly midnight the time is left
    // out together with its underscore. File names are built from it, so both forms turn up below.
    EXPECT_EQ(carimboRemessa(QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5))), s("16122026_143005"));
    EXPECT_EQ(carimboRemessa(QDateTime(QDate(2026, 12, 17), QTime(0, 0))), s("17122026"));
}

// A recording double of the trip-monitoring form.
struct MonitoramentoGravado : MonitoramentoViagens {
    // The log belongs to the test and is held by reference, because the destructor still writes to
    // it: the list must outlive the form.
    QStringList& chamadas;
    explicit MonitoramentoGravado(QStringList& c) : chamadas(c) {}
    ~MonitoramentoGravado() override { chamadas << s("libera"); }
    void ocultaPaineisViagem() override { chamadas << s("ocultaPaineis"); }
    void mostra() override { chamadas << s("mostra"); }
    void oculta() override { chamadas << s("oculta"); }
    void mostraModal() override { chamadas << s("mostraModal"); }
    void btnEnviaPedidosClick() override { chamadas << s("enviaPedido"); }
    void btnEnviaCargaClick() override { chamadas << s("enviaCarga"); }
    void btnProcessaRetornoClick() override { chamadas << s("processaRetorno"); }
};

// Stores three pending orders of two clients and works the route screen as a user would. A test
// sets layout and folder with abre, marks orders, clicks through gera, and then reads the outcome
// from arquivos, registros and mostrados.
struct Remessa : testrouting::RoteirizacaoFixture {
    QTemporaryDir pasta;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
    QString erro;  // what the exception dialog showed

    // The error the user read: in the exception dialog, else in a message box.
    QString erroMostrado() const { return erro.isEmpty() ? dialogs.texts(s("ERROR")).value(0) : erro; }

    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        // The text is copied at the moment the dialog is shown, so no test depends on the form
        // still existing after the click.
        dialogs.setOnShown([this](QWidget& janela) {
            if (auto* e = qobject_cast<TF_Erro*>(&janela))
                erro = e->Memo1->toPlainText();
        });
        cliente(5001, s("AÇOUGUE SÃO JOÃO"));
        cliente(5002, s("MERCEARIA BOA VISTA"));
        // Order 101 weighs 12.5 in 3 volumes; the others 20 in 2.
        for (const auto& [p, c] : {std::pair{101, 5001}, {102, 5001}, {103, 5002}}) {
            pedido(p, {{s("CODIGO_CLIENTE"), c}, {s("DATA_ENTREGA"), p == 101 ? QVariant(QDateTime(QDate(2026, 12, 17), QTime(0, 0))) : QVariant()}});
            item(p, {{s("EXPEDIDO"), 1}, {s("MODO_EMBARQUE"), s("C")}, {s("QUANTIDADE_EXPEDIDO"), p == 101 ? 3 : 2},
                     {s("QUANTIDADE_PESO"), p == 101 ? 12.5 : 20}});
        }
    }
    // The order matters: the screen goes first, while the database and dialogs of the base fixture
    // still stand. The factory outlives this object and may hold a lambda that refers to local
    // variables of the finished test, so it is cleared.
    void TearDown() override {
        tela.reset();
        defineFabricaMonitoramentoViagens({});
        RoteirizacaoFixture::TearDown();
    }
    void cliente(int codigo, const QString& nome) {
        testrouting::insere(*db, s("TARVO_FIN.CLIENTE"),
                            {{s("CODIGO_CLIENTE"), codigo}, {s("RAZAO_SOCIAL"), nome}, {s("NOME_FANTAZIA"), nome},
                             {s("ENDERECO"), s("RUA DAS FLORES")}, {s("NUMERO"), s("123")}, {s("BAIRRO"), s("CENTRO")},
                             {s("CIDADE"), s("GOIÂNIA")}, {s("CEP"), s("74000-100")}, {s("UF"), s("GO")}});
    }
    void parametros(int layout, const QVariant& caminho) {
        testsupport::gravaParametros(*db, kEmpresa, {{s("LAYOUT_EXPORTACAO_DADOS"), layout},
                                                     {s("CAMINHO_GRAVACAO_ARQUIVO_EXP"), caminho}});
    }
    void abre(int layout) { abre(layout, pasta.path()); }
    // A null caminho stands for a folder that was not configured. On a second call the new screen
    // is opened before the assignment destroys the old one, so both exist for a moment.
    void abre(int layout, const QVariant& caminho) {
        parametros(layout, caminho);
        tela = testrouting::abreTela(dialogs);
    }
    void marcaTodos() { tela->b_SelecionarTodos->click(); }
    // The answers must be queued before the click, since the dialogs come up inside it and take
    // them in order.
    void gera(const QStringList& respostas) {
        dialogs.enqueue(respostas);
        tela->B_Gerar->click();
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }
    // ID, order, situations and file of each integration row, by order.
    QStringList registros(const char* tabela = "TARVO_VEN.PEDIDO_INTEGRACAO", const char* chave = "SEQUENCIAL_PEDIDO") {
        // The demo's own rows are of orders from 7000 on.
        const auto r = db->run(s("SELECT %2, SITUACAO_INTEGRACAO, NOME_ARQUIVO FROM %1 WHERE %2 < 7000 ORDER BY %2").arg(s(tabela), s(chave)));
        // A null column becomes an empty text, so a row without a file name ends in a bare bar, as
        // 5003|E| does in the workbook test.
        QStringList out;
        for (const auto& l : r.rows)
            out << l.value(0).toString() + u'|' + l.value(1).toString() + u'|' + l.value(2).toString();
        return out;
    }
    QStringList mostrados() const {
        QStringList out;
        for (const auto& m : dialogs.shown())
            out << m.kind + u'\t' + m.text;
        return out;
    }
};

TEST_F(Remessa, GenericFilesOfTheMarkedOrdersAndTheirRecords) {
    abre(1);
    marcaTodos();
    gera({s("Yes")});
    // Category 1 asks for the registry check first; these clients are no companies, so none is asked.
    EXPECT_EQ(mostrados(), (QStringList{s("SHOWN\tConsulta Cliente Sefaz"),
                                        s("CONFIRMATION\tConfirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"),
                                        s("INFORMATION\tArquivo gerado com sucesso!")}));
    ASSERT_EQ(arquivos(), (QStringList{s("CLI16122026_143005.txt"), s("PED16122026_143005.txt")}));
    const QStringList pedidos = platform::text::splitLines(le(pasta.filePath(s("PED16122026_143005.txt"))));
    ASSERT_EQ(pedidos.size(), 3);
    // 15 characters of client, 15 of order, one blank and two numbers of 16 make the 63 checked
    // next. Weight 12.5 and volume 3 follow each other with nothing between them, so only the
    // widths part them.
    EXPECT_EQ(pedidos[0], s("           5001            101 000000012,500000000000003,000000"));
    EXPECT_EQ(pedidos[2].size(), 63);
    const QByteArray clientes = le(pasta.filePath(s("CLI16122026_143005.txt")));
    // The three orders belong to two clients and each client gets one line: 225 characters and the
    // CR LF make 227 bytes.
    EXPECT_EQ(clientes.size(), 2 * 227);
    EXPECT_EQ(clientes.mid(225, 2), QByteArray("\r\n"));
    // The name starts at byte 15, behind the client code. Ç and Ã take one byte each in
    // Windows-1252, so it fills 16 bytes; UTF-8 would need 19 and push the later columns out of
    // place.
    EXPECT_EQ(clientes.mid(15, 16), QByteArray("A\xC7OUGUE S\xC3O JO\xC3O"));
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());

    const QString nome = s("PED16122026_143005.txt");
    EXPECT_EQ(registros(), (QStringList{s("101|E|") + nome, s("102|E|") + nome, s("103|E|") + nome}));
    EXPECT_EQ(tela->Q_Pedidos.RecordCount(), 0);
    tela->pgPedidos->setCurrentWidget(tela->tabEnviados);
    tela->B_Localizar->click();
    ASSERT_EQ(tela->Q_PedidosEnviados.RecordCount(), 3);
    EXPECT_EQ(tela->Q_PedidosEnviados.FieldByName(s("NOME_ARQUIVO")).AsString(), nome);

    // At midnight the stamp has no time; the new hand-over updates the rows and keeps their ids.
    const QVariant id = db->scalar(s("SELECT ID_PEDIDO_INTEGRACAO FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 101"));
    platform::Clock::fix(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    tela->b_SelecionarTodosEnviados->click();
    // Without this, value(0) below would still be the registry window of the first run. The sent
    // tab asks its own question, and since that comes first, no registry window was opened before
    // it.
    dialogs.clearShown();
    gera({s("Yes")});
    EXPECT_EQ(mostrados().value(0), s("CONFIRMATION\tConfima a geração dos Arquivos de Remessa para os pedidos selecionados?"));
    EXPECT_TRUE(arquivos().contains(s("PED17122026.txt")));
    EXPECT_EQ(registros().value(0), s("101|E|PED17122026.txt"));
    EXPECT_EQ(db->scalar(s("SELECT ID_PEDIDO_INTEGRACAO FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 101")), id);
    EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO_INTEGRACAO")).toInt(), 3 + 5);  // the demo's five
}

// The registry check blocks client 5001: its orders lose their marks before the files are written
// and stand among the inconsistent ones afterwards.
TEST_F(Remessa, RegistryCheckUnmarksBlockedClientsBeforeTheFiles) {
    QFile resposta(s(TEST_FIXTURES_DIR "/../peers/edoc/inativo-111.json"));
    ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
    testsupport::FakePeer edoc(resposta.readAll());
    ASSERT_EQ(edoc.error(), QString());
    // Only client 5001 becomes a company with a registration number. 5002 stays as SetUp made it
    // and is not asked about, which leaves order 103 marked.
    db->execute(s("UPDATE TARVO_FIN.CLIENTE SET TIPO_PESSOA = 'J', CGC = '12.345.678/0001-90' WHERE CODIGO_CLIENTE = 5001"));
    testrouting::insere(*db, s("TARVO_NFE.PARAMETROS"),
                        {{s("CODIGO_EMPRESA"), kEmpresa}, {s("EDOC_HOST"), s("127.0.0.1")}, {s("EDOC_PORTA"), edoc.port()},
                         {s("EDOC_GRUPO"), s("G1")}, {s("EDOC_USUARIO"), s("edoc")}, {s("EDOC_SENHA"), s("s3nha")}});
    abre(1);
    marcaTodos();
    gera({s("Yes")});
    EXPECT_EQ(edoc.records().size(), 1);  // the second order of the client is answered from the cache
    const QStringList pedidos = platform::text::splitLines(le(pasta.filePath(s("PED16122026_143005.txt"))));
    ASSERT_EQ(pedidos.size(), 1);
    // The blanks around 103 belong to the check: the number ends a right-aligned field and one
    // blank separates it from the weight.
    EXPECT_TRUE(pedidos[0].contains(s(" 103 "))) << pedidos[0].toStdString();
    EXPECT_EQ(registros(), QStringList{s("103|E|PED16122026_143005.txt")});
    tela->pgPedidos->setCurrentWidget(tela->tabInconsistentes);
    tela->B_Localizar->click();
    ASSERT_EQ(tela->Q_PedidosInconsistente.RecordCount(), 2);
    EXPECT_TRUE(tela->Q_PedidosInconsistente.Locate(s("SEQUENCIAL_PEDIDO"), 101));
}

TEST_F(Remessa, GenericClientLineCutsNameAndCode) {
    platform::db::Query q(db.get(), s("SELECT 1234567890123456 CODIGO_CLIENTE, :NOME RAZAO_SOCIAL, 'RUA A, 10' ENDERECO, "
                                      "'GOIÂNIA' CIDADE, 'GOIÁS' ESTADO, '74000100' CEP, '6232518800' TELEFONE, "
                                      "'6232518800' FAX FROM DUAL"));
    q.setParam(s("NOME"), QString(70, u'N'));
    q.Open();
    ListaRemessa<TClienteRoteirizador> lista;
    lista.adiciona(s("1"), clienteRoteirizador(q));
    testrouting::SemProgresso progresso;
    const QString nome = gravarArquivoRemessa(lista, {pasta.path(), QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5)), progresso});
    const QString linha = platform::text::splitLines(le(pasta.filePath(nome))).value(0);
    // The widths are 15, 60, 50, 30, 20, 10, 20 and 20, together 225. Code and name are cut at the
    // right; address, city and state are filled on the right, postal code and both phones on the
    // left.
    EXPECT_EQ(linha, s("123456789012345") + QString(60, u'N') + platform::text::padRight(s("RUA A, 10"), 50) +
                         platform::text::padRight(s("GOIÂNIA"), 30) + platform::text::padRight(s("GOIÁS"), 20) +
                         s("  74000100") + s("          6232518800").repeated(2));
}

TEST_F(Remessa, VisilogWorkbooksAndClientRecords) {
    cliente(5003, s("CASA DE CARNES"));
    pedido(104, {{s("CODIGO_CLIENTE"), 5003}});
    item(104);
    cliente(5004, s("EMPÓRIO"));
    pedido(105, {{s("CODIGO_CLIENTE"), 5004}});
    item(105);
    // 5001 unknown to Visilog, 5002 to be sent again, 5003 already sent.
    for (const auto& [id, c, sit] : {std::tuple{7, 5002, "P"}, {8, 5003, "E"}})
        testrouting::insere(*db, s("TARVO_VEN.CLIENTE_INTEGRACAO"),
                            {{s("ID_CLIENTE_INTEGRACAO"), id}, {s("CODIGO_CLIENTE"), c}, {s("SITUACAO_INTEGRACAO"), s(sit)}});
    abre(2);
    // Order 105 is not marked.
    tela->b_SelecionarTodos->click();
    // Locate moves the query to order 105, and row() then gives the grid line whose mark is taken
    // off.
    const int linha105 = [&] { tela->Q_Pedidos.Locate(s("SEQUENCIAL_PEDIDO"), 105); return tela->Q_Pedidos.row(); }();
    auto* modelo = tela->cxGridPendentes->findChild<platform::ui::QueryGridModel*>();
    ASSERT_NE(modelo, nullptr);
    modelo->setChecked(linha105, false);
    gera({s("Yes")});
    EXPECT_EQ(mostrados().last(), s("INFORMATION\tArquivo gerado com sucesso!"));
    ASSERT_EQ(arquivos(), (QStringList{s("CLI16122026_143005.xls"), s("PED16122026_143005.xls")}));

    // The name ends in .xls, yet the content is a zip package with XML sheets, which is why the
    // xlsx reader and unzipEntry can open it.
    const QString ped = pasta.filePath(s("PED16122026_143005.xls"));
    EXPECT_EQ(testsupport::sheetNames(ped), QStringList{s("Pedidos_xls")});
    const auto celulas = testsupport::readSheet(ped, 1);
    EXPECT_EQ(celulas.value(s("A1")).value, s("Documento"));
    EXPECT_EQ(celulas.value(s("X1")).value, s("Tipo Operacao"));
    EXPECT_EQ(celulas.value(s("A2")).value, s("101"));
    // The cell holds Excel's day number: 1 January 2026 is 46023, and 17 December is 350 days
    // later, 46373. It needs a style other than the default 0, or the user would see the bare
    // number. Order 102 has no delivery date, so E3 is not written at all.
    EXPECT_EQ(celulas.value(s("E2")).value, s("46373"));
    EXPECT_NE(celulas.value(s("E2")).style, 0);
    EXPECT_FALSE(celulas.contains(s("E3")));
    for (const auto& [ref, valor] : {std::pair{"F2", "12.5"}, {"I2", "20"}, {"T2", "0"}}) {
        EXPECT_EQ(celulas.value(s(ref)).type, s("n")) << ref;
        EXPECT_EQ(celulas.value(s(ref)).value, s(valor)) << ref;
    }
    EXPECT_TRUE(celulas.value(s("R2")).value.isEmpty());
    const QByteArray folha = testsupport::unzipEntry(ped, s("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains("<col min=\"1\" max=\"1\" width=\"12.7109375\"")) << folha.left(600).constData();
    EXPECT_TRUE(folha.contains("<col min=\"5\" max=\"5\" width=\"26.7109375\""));

    const auto cli = testsupport::readSheet(pasta.filePath(s("CLI16122026_143005.xls")), 1);
    EXPECT_EQ(cli.value(s("AJ1")).value, s("Longitude Transp"));
    // Operation and code are joined to compare both at once: 5001 had no row and goes as I, 5002
    // had P and goes as A. There is no row 4, because 5003 was already sent and the order of 5004
    // is unmarked.
    EXPECT_EQ(cli.value(s("A2")).value + cli.value(s("B2")).value, s("I5001"));
    EXPECT_EQ(cli.value(s("A3")).value + cli.value(s("B3")).value, s("A5002"));
    EXPECT_FALSE(cli.contains(s("A4")));
    // 5001 gets a new row, 5002 turns from P to E and keeps its id 7, and 5003, absent from the
    // workbook, keeps its empty file name.
    EXPECT_EQ(registros("TARVO_VEN.CLIENTE_INTEGRACAO", "CODIGO_CLIENTE"),
              (QStringList{s("5001|E|CLI16122026_143005.xls"), s("5002|E|CLI16122026_143005.xls"), s("5003|E|")}));
    EXPECT_EQ(db->scalar(s("SELECT ID_CLIENTE_INTEGRACAO FROM TARVO_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = 5002")).toInt(), 7);
    EXPECT_EQ(registros().filter(s("|PED16122026_143005.xls")).size(), 4);

    // From "Enviados" every client gets "A", 5003 too.
    platform::Clock::fix(QDateTime(QDate(2026, 12, 16), QTime(15, 0)));
    tela->pgPedidos->setCurrentWidget(tela->tabEnviados);
    tela->B_Localizar->click();
    tela->b_SelecionarTodosEnviados->click();
    gera({s("Yes")});
    const auto novo = testsupport::readSheet(pasta.filePath(s("CLI16122026_150000.xls")), 1);
    QStringList entradas;
    for (int r = 2; novo.contains(s("A%1").arg(r)); ++r)
        entradas << novo.value(s("A%1").arg(r)).value + novo.value(s("B%1").arg(r)).value;
    EXPECT_EQ(entradas, (QStringList{s("A5001"), s("A5002"), s("A5003")}));
}

// The two workbooks are decided separately: refusing to overwrite the one for orders leaves the
// one for clients written and recorded.
TEST_F(Remessa, ExistingWorkbookKeptWhenTheUserSaysNo) {
    abre(2);
    marcaTodos();
    const QString ped = pasta.filePath(s("PED16122026_143005.xls"));
    {
        // The inner block closes the file, so its bytes are written out before the export comes
        // across the name.
        QFile f(ped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    // Yes answers the question about generating, No the one about overwriting. That warning stays
    // the last message, so no success is reported after it.
    gera({s("Yes"), s("No")});
    EXPECT_EQ(le(ped), QByteArray("antigo"));
    EXPECT_EQ(mostrados().last(), s("WARNING\tO Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_TRUE(registros().filter(s(".xls")).isEmpty());
    EXPECT_EQ(registros("TARVO_VEN.CLIENTE_INTEGRACAO", "CODIGO_CLIENTE").size(), 2);  // the client workbook was written
}

TEST_F(Remessa, RefusalsAndFailuresWriteAndRecordNothing) {
    const QStringList antes = registros();
    // No folder configured.
    abre(1, QVariant());
    marcaTodos();
    gera({s("Yes")});
    EXPECT_EQ(mostrados().last(),
              s("ERROR\tOPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros "
                "Venda aba \"Roteirização\". Por favor verifique."));
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
    EXPECT_EQ(dialogs.texts(s("ERROR")).size(), 1);

    // Nothing marked: only the question.
    abre(1);
    gera({s("Yes")});
    // With no order marked the registry window does not open either. The size also shows that the
    // messages of the earlier screen are no longer in the list.
    EXPECT_EQ(mostrados().size(), 1);

    // A folder that cannot be written: the error reaches the exception dialog.
    const QString arquivo = pasta.filePath(s("arquivo"));
    // The temporary QFile creates the file and closes it at the end of the statement. A plain file
    // then stands where the parent folder of sub should be, so writing fails whatever rights the
    // user has.
    QFile(arquivo).open(QIODevice::WriteOnly);
    abre(1, arquivo + s("/sub"));
    marcaTodos();
    gera({s("Yes")});
    EXPECT_TRUE(erroMostrado().startsWith(s("Não foi possível gravar o arquivo "))) << erroMostrado().toStdString();
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
    EXPECT_EQ(arquivos(), QStringList{s("arquivo")});
    EXPECT_EQ(registros(), antes);
    EXPECT_EQ(tela->Q_Pedidos.RecordCount(), 3);
}

TEST_F(Remessa, RecordingDrawsOneValuePerEntryAndFillsTheKeys) {
    // Order 101 already has row 55, so recording must update it; 102 has none and must be
    // inserted.
    testrouting::insere(*db, s("TARVO_VEN.PEDIDO_INTEGRACAO"),
                        {{s("ID_PEDIDO_INTEGRACAO"), 55}, {s("SEQUENCIAL_PEDIDO"), 101}, {s("SITUACAO_INTEGRACAO"), s("P")}});
    ListaRemessa<TPedidoRoteirizador> lista;
    // The numbers are padded to 15 characters as in the file lines, and the recording must still
    // find orders 101 and 102 by them.
    for (const char* numero : {"            101", "            102"}) {
        auto e = std::make_unique<TPedidoRoteirizador>();
        e->FNumeroPedido = s(numero);
        e->FSituacaoPedido = s("A");
        e->FSituacaoIntegracao = s("E");
        lista.adiciona(s(numero), std::move(e));
    }
    atualizaPedidoIntegracao(lista, s("X.txt"));
    const auto r = db->run(s("SELECT SEQUENCIAL_PEDIDO, ID_PEDIDO_INTEGRACAO, SITUACAO_PEDIDO, NOME_ARQUIVO FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                             "WHERE SEQUENCIAL_PEDIDO IN (101, 102) ORDER BY 1"));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value(1).toInt(), 55);
    EXPECT_EQ(r.rows[1].value(1).toLongLong(), 1000001);  // 1000000 went to order 101
    EXPECT_EQ(r.rows[1].value(3).toString(), s("X.txt"));

    platform::db::Query fechada(db.get(), s("SELECT 1 SEQUENCIAL_PEDIDO FROM DUAL"));
    // A leftover key is stored first. The query was not opened, so nothing is added and 0 comes
    // back, but the old key is gone: the list is emptied even when no row follows.
    InsereClausulaIn(1, 9);
    EXPECT_EQ(preencherClausulaPedidos(fechada, {0}), 0);
    EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM TARVO.CLAUSULA_IN WHERE CHAVE = 1")).toInt(), 0);
    platform::db::Query grupos(db.get(), s("SELECT 4 CODIGO_FAMILIA, 40 CODIGO_GRUPO FROM DUAL UNION ALL SELECT 4, 41 FROM DUAL"));
    grupos.Open();
    // Rows 0 and 1 are taken. Key 3 holds family 4 twice, since repeated values are not merged,
    // and key 4 holds the groups 40 and 41, whose sum is 81.
    EXPECT_EQ(preencherClausulaProdutos(grupos, {0, 1}), 2);
    EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM TARVO.CLAUSULA_IN WHERE CHAVE = 3 AND NUMERO = 4")).toInt(), 2);
    EXPECT_EQ(db->scalar(s("SELECT SUM(NUMERO) FROM TARVO.CLAUSULA_IN WHERE CHAVE = 4")).toInt(), 81);
}

TEST_F(Remessa, RavexHandsTheFocusedOrderToTheTripMonitoringForm) {
    QStringList chamadas;
    QList<qint64> criados;
    defineFabricaMonitoramentoViagens([&](QWidget*, int empresa, qint64 pedido) {
        chamadas << s("cria %1 %2").arg(empresa).arg(pedido);
        return std::make_unique<MonitoramentoGravado>(chamadas);
    });
    abre(4);
    tela->pgPedidos->setCurrentWidget(tela->tabPendentes);
    // The second pending row gets the focus, and then the sent tab is brought to the front: the
    // order must still come from the pending list.
    platform::ui::setCurrentQueryRow(*tela->cxGridPendentes, 1);
    const qint64 focado = tela->Q_Pedidos.FieldByName(s("SEQUENCIAL_PEDIDO")).AsInteger();
    tela->pgPedidos->setCurrentWidget(tela->tabEnviados);
    tela->B_Gerar->click();
    // No answer was queued, as this layout asks nothing. The form is shown while the order is
    // sent, hidden, shown again as a modal window, and released last; 7 is the company.
    EXPECT_EQ(chamadas, (QStringList{s("cria 7 %1").arg(focado), s("ocultaPaineis"), s("mostra"), s("enviaPedido"),
                                     s("oculta"), s("mostraModal"), s("libera")}));
    EXPECT_TRUE(tela->Q_PedidosEnviados.Active());  // "&Localizar" ran on the tab in front
    EXPECT_TRUE(erroMostrado().isEmpty());

    // The stand-in refuses clearly and the screen stays usable.
    defineFabricaMonitoramentoViagens({});
    tela->B_Gerar->click();
    EXPECT_EQ(erroMostrado(), s("A integração com o monitoramento de viagens (Ravex 2.0) ainda não está disponível nesta versão."));
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
    EXPECT_TRUE(tela->B_Gerar->isEnabled());
}

}  // namespace
