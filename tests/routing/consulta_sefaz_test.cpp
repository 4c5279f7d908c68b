// The taxpayer-registry check of the marked pending orders' clients against the fake eDoc server:
// what is asked, what each answer writes and lists, the cache, and every way of getting no answer.
#include "routing_fixture.h"

#include "U_ConsultaClienteSefazMultiSelecao.h"
#include "U_SEFAZ.h"
#include "consulta_sefaz_pedidos.h"
#include "pedidos_roteirizacao.h"

#include "platform/text/printers.h"
#include "support/fake_peer.h"
#include "support/scoped_setting.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTableView>

namespace {

using testrouting::insere;
using testrouting::Linha;
using testsupport::FakePeer;
using testsupport::recordedHeader;

// An unopenable file yields an empty array instead of a failure at this point, so a missing peer
// script shows up later. Several tests therefore assert `peer.error()` straight after building the
// peer.
QByteArray script(const QString& nome) {
    QFile f(QStringLiteral(TEST_FIXTURES_DIR "/../peers/edoc/") + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Marks by order number.
struct Marcas : MarcasPedidos {
    // Held by reference, so row numbers are resolved against whatever the query holds at the time
    // of the call. The query must outlive this object. Keeping the set by order number is what
    // lets a mark stay with its order although the interface speaks in rows.
    const platform::db::Query& pedidos;
    QSet<qint64> marcados;
    Marcas(const platform::db::Query& q, QSet<qint64> m) : pedidos(q), marcados(std::move(m)) {}
    // Both overrides go through this translation from row to SEQUENCIAL_PEDIDO, so the check and
    // the removal of a mark cannot disagree about which order a row is.
    qint64 pedido(int linha) const {
        return pedidos.value(linha, pedidos.FieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO"))).toLongLong();
    }
    bool marcado(int linha) const override { return marcados.contains(pedido(linha)); }
    // Shrinks the set that the tests read afterwards: what remains in `marcados` are the orders
    // the check did not block.
    void desmarca(int linha) override { marcados.remove(pedido(linha)); }
};

// Counts just the `avanca` calls and ignores the rest of the interface; `roda` compares the count
// with the number of rows in the list.
struct SemProgresso : Progresso {
    int passos = 0;
    void inicia(int, const QString&) override {}
    void avanca(const QString&) override { ++passos; }
    void posiciona(int, const QString&) override {}
    void termina() override {}
};

// HISTORICO expected on the occurrence when a consultation fails. Every unanswered case of
// ClassifiesEachAnswer shares it, whether the script is an error, a refusal or a late answer.
constexpr char16_t kSemConexao[] =
    u"Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";

// Fixture that drives the batch check from database rows to result list. Member order matters:
// `sefaz` and `memPedidos` come before `consulta`, which is built on them, and the tests inspect
// those same two objects after a run. The initialisers run before SetUp, so `db` must already be
// valid when the base class has been constructed.
struct ConsultaSefaz : testrouting::RoteirizacaoFixture {
    PedidosRoteirizacao dados;
    platform::ui::MemoryTable memPedidos{camposMemPedidos()};
    TF_SEFAZ sefaz{*db};
    ConsultaSefazPedidos consulta{*db, sefaz, memPedidos};

    // Starting point of the tests: order 101 of client 5001, a client of type J, with
    // representative 9. The base SetUp goes first because the rest writes to the database it
    // prepares.
    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        // This number comes back in the first test as the `cnpj` of both the query string and the
        // request header, so the two places must change together.
        db->execute(QStringLiteral("UPDATE TARVO_FIS.EMPRESA SET CGC = '11.222.333/0001-81' WHERE CODIGO_EMPRESA = 7"));
        // NOME and NOME_FANTASIA differ on purpose of the comparison: the lists expect
        // `5001-JOAO`, which is NOME_FANTASIA and neither NOME nor the client's own RAZAO_SOCIAL.
        insere(*db, QStringLiteral("TARVO_FIN.REPRESENTANTE"), {{QStringLiteral("CODIGO_REPRESENTANTE"), 9},
                                                               {QStringLiteral("NOME"), QStringLiteral("JOÃO PEDRO")},
                                                               {QStringLiteral("NOME_FANTASIA"), QStringLiteral("JOAO")}});
        cliente(5001, QStringLiteral("12.345.678/0001-90"), QStringLiteral("J"));
        pedidoDe(101, 5001);
    }

    // `tipo` decides whether the server is asked: orders of a J client lead to a request, those of
    // an F client are listed as enabled without one. UF is fixed to SP, which is also the UF
    // expected in the query string and in the cache row.
    void cliente(int codigo, const QString& cgc, const QString& tipo) {
        insere(*db, QStringLiteral("TARVO_FIN.CLIENTE"),
               {{QStringLiteral("CODIGO_CLIENTE"), codigo}, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("DISTRIBUIDORA MOOCA LTDA")},
                {QStringLiteral("CGC"), cgc}, {QStringLiteral("INSCRICAO_ESTADUAL"), QStringLiteral("123.456.789.110")},
                {QStringLiteral("UF"), QStringLiteral("SP")}, {QStringLiteral("TIPO_PESSOA"), tipo}});
    }
    // `mudancas` carries extra columns for one order, for example category 2 on order 103. The
    // client and the representative are set here, since the result list shows both.
    void pedidoDe(int numero, int codigoCliente, const Linha& mudancas = {}) {
        pedido(numero, testrouting::com({{QStringLiteral("CODIGO_CLIENTE"), codigoCliente},
                                         {QStringLiteral("CODIGO_REPRESENTANTE"), 9}},
                                        mudancas));
        item(numero);
    }
    // Inserts and does not replace. A test that points the company at another peer has to delete
    // the PARAMETROS row first or update EDOC_PORTA in place. The user and password given here
    // make up the Basic authorization that the first test expects.
    void eDoc(const QString& host, int porta) {
        insere(*db, QStringLiteral("TARVO_NFE.PARAMETROS"),
               {{QStringLiteral("CODIGO_EMPRESA"), kEmpresa}, {QStringLiteral("EDOC_HOST"), host},
                {QStringLiteral("EDOC_PORTA"), porta}, {QStringLiteral("EDOC_GRUPO"), QStringLiteral("G1")},
                {QStringLiteral("EDOC_USUARIO"), QStringLiteral("edoc")}, {QStringLiteral("EDOC_SENHA"), QStringLiteral("s3nha")}});
    }

    // Runs the batch over the pending list with `marcados` marked; returns the marks left.
    QSet<qint64> roda(const QSet<qint64>& marcados = {101}) {
        // Reads the list afresh on each run, because an earlier run may have blocked an order and
        // so taken it off the pending list. The marks are resolved through this same query, so it
        // has to be loaded before the batch starts.
        dados.Localiza(ListaPedidos::Pendentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
        Marcas marcas(dados.Q_Pedidos, marcados);
        SemProgresso progresso;
        consulta.consultarDadosSefaz(dados.Q_Pedidos, marcas, progresso);
        // One step per row of the list, marked or not. Tests that mark a part of the orders would
        // fail here if skipped rows did not advance the progress.
        EXPECT_EQ(progresso.passos, dados.Q_Pedidos.RecordCount());
        return marcas.marcados;
    }
    // One result row as "PEDIDO|CLIENTE|SITUACAO|BLOQUEADO|COR".
    QStringList lista() const {
        QStringList out;
        for (int r = 0; r < memPedidos.RecordCount(); ++r) {
            QStringList campos;
            // Fields follow the column order of `camposMemPedidos()`, so adding or moving a column
            // there changes every expected string built from this list.
            for (int c = 0; c < memPedidos.columns().size(); ++c)
                campos << memPedidos.value(r, c).toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
    QVariant valor(const QString& sql) { return db->scalar(sql); }
    // NULL reads as an empty string, which the tests take to mean that the check left the order
    // alone.
    QString sintegra(int pedido) {
        return valor(QStringLiteral("SELECT SITUACAO_SINTEGRA FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %1").arg(pedido)).toString();
    }
    // Rows come in the order they were recorded. The date is formatted by the database, so the
    // comparison does not depend on how a QVariant prints a date. ARQUIVO is left out because of
    // its length and is read separately.
    QStringList ocorrencias() {
        QStringList out;
        for (const auto& r : db->run(QStringLiteral(
                 "SELECT CODIGO_CLIENTE, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO, NOME_ARQUIVO, "
                 "TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS') FROM TARVO_FIN.OCORRENCIA_CLIENTE "
                 "ORDER BY SEQUENCIAL_OCORRENCIA_CLIENTE")).rows) {
            QStringList campos;
            for (const QVariant& v : r)
                campos << v.toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Follows one blocked client all the way: the request sent, the order's status, the occurrence,
// the block history, the cache row, the result list and the move to the other list. The second
// half repeats the check for a new order of the same client, to see that the cache replaces the
// request.
TEST_F(ConsultaSefaz, BlocksAClientNotEnabledAndRemembersTheAnswerForADay) {
    const QByteArray resposta = script(QStringLiteral("inativo-111.json"));
    FakePeer peer(resposta);
    ASSERT_EQ(peer.error(), QString());
    eDoc(QStringLiteral("127.0.0.1"), peer.port());

    // An empty set means that order 101 lost its mark, which is how blocking reaches the caller.
    EXPECT_EQ(roda(), QSet<qint64>());
    const auto registros = peer.records();
    // ASSERT and not EXPECT, since the lines below index the first record.
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros[0].value(u"method").toString(), u"GET");
    EXPECT_EQ(registros[0].value(u"path").toString(), u"/ManagerAPIWeb/nfe/conscad");
    // `cnpj` is the company that asks and `CNPJConsCad` the client asked about. Both are expected
    // with their punctuation, and the slash is not percent-encoded.
    EXPECT_EQ(registros[0].value(u"query").toString(),
              u"grupo=G1&cnpj=11.222.333/0001-81&CNPJConsCad=12.345.678/0001-90&UF=SP");
    // The group and the company's number travel twice, in the query string and again as headers.
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("encode")), u"true");
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("cnpj")), u"11.222.333/0001-81");
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("grupo")), u"G1");
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("Authorization")), u"Basic ZWRvYzpzM25oYQ==");
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("Accept")),
              u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");

    EXPECT_EQ(sintegra(101), u"B");
    // The file name is the client's CGC followed directly by the day, month and year and then
    // `.xml`: 12.345.678/0001-90 and 16122026 run together as `0001-9016122026.xml`. The time is
    // that of the fixed clock.
    EXPECT_EQ(ocorrencias(), QStringList({QStringLiteral("5001|Z|0|Consulta Automática Sefaz|TARVO|"
                                                         "12.345.678/0001-9016122026.xml|16/12/2026 14:30:05")}));
    const QString arquivo = valor(QStringLiteral("SELECT ARQUIVO FROM TARVO_FIN.OCORRENCIA_CLIENTE")).toString();
    EXPECT_TRUE(arquivo.startsWith(u"<?xml") && arquivo.contains(u"<cSit>0</cSit>")) << arquivo.toStdString();
    // A block also leaves one history row for the client, besides the status on the order.
    // Comparing the full set of rows makes a second insertion fail too.
    EXPECT_EQ(db->run(QStringLiteral("SELECT MOTIVO, TIPO, TIPO_MOTIVO, CODIGO_CLIENTE, USUARIO FROM "
                                     "TARVO_FIN.HISTORICO_BLOQUEIO_CLIENTE")).rows,
              QList<QVariantList>({{QStringLiteral("NEGATIVADO - INATIVO NA SEFAZ"), QStringLiteral("B"), qint64(7),
                                    qint64(5001), QStringLiteral("TARVO")}}));
    // The cache is looked up here by client number and UF, and its date has to be the clock's time
    // of the answer, because the age of the row decides how long it serves.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO.CACHE_CADASTRO WHERE CNPJ = '12.345.678/0001-90' "
                                   "AND UF = 'SP' AND DATA = TO_DATE('16/12/2026 14:30:05', 'DD/MM/YYYY HH24:MI:SS')")),
              qint64(1));
    // The client code is padded on the left to eight characters, hence the four spaces before
    // 5001.
    EXPECT_EQ(lista(), QStringList({QStringLiteral("101|    5001-JOAO|BLOQUEADO|SIM|Red")}));
    EXPECT_TRUE(consulta.bloqueado);
    EXPECT_EQ(consulta.qtdeNaoConsultado, 0);

    // Blocked, the order leaves the pending list for the inconsistent one.
    dados.Localiza(ListaPedidos::Pendentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
    EXPECT_TRUE(dados.Q_Pedidos.IsEmpty());
    dados.Localiza(ListaPedidos::Inconsistentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
    EXPECT_TRUE(dados.Q_PedidosInconsistente.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), 101));

    // Another order of the same client within the day is answered from the cache.
    pedidoDe(102, 5001);
    // The answer was kept on 16/12 at 14:30:05 and the clock now stands at 17/12 14:00:00, which
    // is 23 hours, 29 minutes and 55 seconds later, just inside the day.
    platform::Clock::fix(QDateTime(QDate(2026, 12, 17), QTime(14, 0)));
    memPedidos.EmptyTable();
    roda({102});
    // Still the one request from the first run, yet order 102 is blocked below: the kept answer
    // has the same effect as a fresh one.
    EXPECT_EQ(peer.records().size(), 1);
    EXPECT_EQ(sintegra(102), u"B");
}

// Runs one peer script per row and checks the same outputs for each. There are three treatments:
// enabled (Green, H, mark kept), blocked (Red, B, mark removed) and not consulted (clBlack, N,
// mark kept). ISENTO shows its own text in the list but is otherwise treated as enabled.
TEST_F(ConsultaSefaz, ClassifiesEachAnswer) {
    const struct {
        const char16_t* script;
        const char16_t* situacao;
        const char16_t* cor;
        const char16_t* bloqueado;
        const char16_t* sintegra;
        const char16_t* historico;
    } casos[] = {
        {u"habilitado-111.json", u"HABILITADO", u"Green", u"NÃO", u"H", u"Consulta Automática Sefaz"},
        {u"segundo-inativo-112.json", u"BLOQUEADO", u"Red", u"SIM", u"B", u"Consulta Automática Sefaz"},
        {u"primeiro-habilitado-112.json", u"HABILITADO", u"Green", u"NÃO", u"H", u"Consulta Automática Sefaz"},
        {u"outra-situacao.json", u"ISENTO", u"Green", u"NÃO", u"H", u"Consulta Automática Sefaz"},
        {u"sem-infcad-112.json", u"NAO CONSULTADO", u"clBlack", u"NÃO", u"N", kSemConexao},
        {u"excecao.json", u"NAO CONSULTADO", u"clBlack", u"NÃO", u"N", kSemConexao},
        {u"nao-autorizado.json", u"NAO CONSULTADO", u"clBlack", u"NÃO", u"N", kSemConexao},
        {u"demora.json", u"NAO CONSULTADO", u"clBlack", u"NÃO", u"N", kSemConexao},
    };
    // Limits the wait to half a second, so that the case whose answer is delayed ends as not
    // consulted without slowing the whole table.
    sefaz.tempoLimiteMs = 500;
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf16(c.script);
        // Each case gets a peer of its own with its own port, so the settings row has to be
        // written again after the peer is up.
        FakePeer peer(script(nome));
        ASSERT_EQ(peer.error(), QString()) << nome.toStdString();
        // The four statements undo the previous case. A second settings row would leave two for
        // the company, a kept answer for the same client would spare the request counted below, an
        // old occurrence could be the one the unfiltered SELECT returns, and a B on order 101
        // would keep it off the pending list.
        db->execute(QStringLiteral("DELETE FROM TARVO_NFE.PARAMETROS"));
        db->execute(QStringLiteral("DELETE FROM TARVO.CACHE_CADASTRO"));
        db->execute(QStringLiteral("DELETE FROM TARVO_FIN.OCORRENCIA_CLIENTE"));
        db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = NULL"));
        // Emptied so that `lista()` holds the row of this case alone.
        memPedidos.EmptyTable();
        eDoc(QStringLiteral("127.0.0.1"), peer.port());

        // The QStringView on one side makes this a comparison of text. Two bare `char16_t`
        // pointers would compare addresses.
        const bool bloqueia = c.bloqueado == QStringView(u"SIM");
        EXPECT_EQ(roda(), bloqueia ? QSet<qint64>() : QSet<qint64>({101})) << nome.toStdString();
        EXPECT_EQ(lista(), QStringList(QStringLiteral("101|    5001-JOAO|%1|%2|%3")
                                           .arg(QString::fromUtf16(c.situacao), QString::fromUtf16(c.bloqueado),
                                                QString::fromUtf16(c.cor))))
            << nome.toStdString();
        EXPECT_EQ(sintegra(101), QString::fromUtf16(c.sintegra)) << nome.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT HISTORICO FROM TARVO_FIN.OCORRENCIA_CLIENTE")).toString(),
                  QString::fromUtf16(c.historico))
            << nome.toStdString();
        // Expected to be 1 in each of the four consecutive unanswered cases, not 1, 2, 3, 4: the
        // counter starts again with every run.
        EXPECT_EQ(consulta.qtdeNaoConsultado, c.sintegra == QStringView(u"N") ? 1 : 0) << nome.toStdString();
        EXPECT_EQ(peer.records().size(), 1) << nome.toStdString();
        // The reason of a failed consultation may be shown or stored, so the password from the
        // settings must not appear in it, whatever the answer was.
        EXPECT_FALSE(sefaz.XMLCadastro.MotivoRetorno.contains(u"s3nha")) << nome.toStdString();
    }
}

// The record of an answer: fields decoded, the city by its IBGE code when the answer has none, the
// CEP with its hyphen; an error answer keeps its text without the server's marks.
TEST_F(ConsultaSefaz, FillsTheRegistryRecord) {
    // The city row that the IBGE code 3550308 leads to. Its DESCRICAO is what the `Cidade`
    // assertion below expects.
    insere(*db, QStringLiteral("TARVO_FIN.CIDADE"),
           {{QStringLiteral("ID_CIDADE"), 90}, {QStringLiteral("DESCRICAO"), QStringLiteral("SÃO PAULO")},
            {QStringLiteral("UF"), QStringLiteral("SP")}, {QStringLiteral("CODIGO_MUNICIPIO_IBGE"), 3550308}});
    QStringList passos;
    // The callback keeps a reference to the local list, and `sefaz` belongs to the fixture and
    // lives longer. It must not be used after this test body ends, unless the callback is
    // replaced.
    sefaz.LProgresso = [&passos](const QString& t) { passos << t; };
    {
        FakePeer peer(script(QStringLiteral("habilitado-111.json")));
        eDoc(QStringLiteral("127.0.0.1"), peer.port());
        // Calls the consultation directly, without the batch, so the record can be inspected
        // without orders or marks being involved.
        EXPECT_EQ(sefaz.ConsultaCNPJ(7, QStringLiteral("12.345.678/0001-90"), QStringLiteral("SP")), TF_SEFAZ::kHabilitado);
        const TXMLCadastro& c = sefaz.XMLCadastro;
        EXPECT_EQ(c.Nome, u"A&B COMÉRCIO DE CARNES & CIA");
        EXPECT_EQ(c.Fantasia, u"Pão & Cia");
        EXPECT_EQ(c.Endereco, u"RUA DA MOOCA, GALPÃO 2");
        EXPECT_EQ(c.Cidade, u"SÃO PAULO");
        EXPECT_EQ(c.CEP, u"03104-002");
        EXPECT_EQ(c.IE, u"123456789110");
        // Numeric entities are still present in this field, whereas Nome and Fantasia are expected
        // as plain text. The message in the last progress step below keeps its entity in the same
        // way.
        EXPECT_EQ(c.RegimeApuracao, u"NORMAL - REGIME PERI&#211;DICO DE APURA&#199;&#195;O");
        EXPECT_EQ(passos, QStringList({QStringLiteral("Incializando variáveis de ambiente"),
                                       QStringLiteral("Manager eDoc Consultando Sefaz"), QStringLiteral("Analisando retorno"),
                                       QStringLiteral("Retorno: 111 - Consulta cadastro com uma ocorr&#234;ncia")}));
    }
    FakePeer erro(script(QStringLiteral("excecao.json")));
    // Repoints the existing settings row to the second peer; calling `eDoc` again would add
    // another row for the same company.
    db->execute(QStringLiteral("UPDATE TARVO_NFE.PARAMETROS SET EDOC_PORTA = %1").arg(erro.port()));
    // A number not asked about before, so an answer kept for the first client cannot serve here.
    EXPECT_EQ(sefaz.ConsultaCNPJ(7, QStringLiteral("98.765.432/0001-10"), QStringLiteral("SP")), TF_SEFAZ::kNaoConsultado);
    EXPECT_EQ(sefaz.XMLCadastro.MotivoRetorno, u"br.com.edoc.Falha na comunicação com a SEFAZ");
    // The same record object held the enabled client a moment ago, so an empty value here also
    // rules out a leftover from that call.
    EXPECT_EQ(sefaz.XMLCadastro.SituacaoRetorno, QString());
}

// Needs neither database nor peer: these are plain text functions. The tag reader does no real XML
// parsing, and the cases below fix what callers may count on.
TEST(RegistroSefaz, ReadsTagsAndEntitiesLiterally) {
    // `cStat` occurs twice to show that the first one wins: the expected value is 111, not 112.
    // Tag names are case-sensitive, a missing tag gives an empty string, and an outer tag returns
    // its inner markup untouched.
    const QString xml = QStringLiteral("<a><cStat>111</cStat><x>1</x><cStat>112</cStat></a>");
    const struct {
        const char16_t* tag;
        const char16_t* esperado;
    } tags[] = {{u"cStat", u"111"}, {u"x", u"1"}, {u"cstat", u""}, {u"y", u""}, {u"a", u"<cStat>111</cStat><x>1</x><cStat>112</cStat>"}};
    for (const auto& t : tags)
        EXPECT_EQ(GetValueTag(QString::fromUtf16(t.tag), xml), QString::fromUtf16(t.esperado)) << QString::fromUtf16(t.tag).toStdString();
    // A closing tag that stands before the opening one does not count, so `<b>x` is unclosed and
    // yields nothing instead of the rest of the text.
    EXPECT_EQ(GetValueTag(QStringLiteral("b"), QStringLiteral("</b><b>x")), QString());
    // The text to look for comes first and the text searched second. Case matters, as the next
    // line shows.
    EXPECT_TRUE(FindString(QStringLiteral("EXCEPTION"), QStringLiteral("a EXCEPTION b")));
    EXPECT_FALSE(FindString(QStringLiteral("EXCEPTION"), QStringLiteral("an Exception")));

    // Decoding is a single pass: `&amp;amp;` becomes `&amp;` and not a bare ampersand. Named
    // entities up to `&yuml;` and numeric ones in decimal or hexadecimal are converted, so
    // `&#xE3;` gives ã. What is not recognised stays as it was: `&euro;`, `&#0;`, a lone ampersand
    // and a name without its semicolon.
    const struct {
        const char16_t* texto;
        const char16_t* esperado;
    } entidades[] = {
        {u"P&amp;G &lt;x&gt; &quot;a&quot; &apos;b&apos;", u"P&G <x> \"a\" 'b'"},
        {u"S&Atilde;O JO&Atilde;O &ccedil;&nbsp;&yuml;", u"SÃO JOÃO ç\u00a0ÿ"},
        {u"&#199;&#xE3;&#X41;", u"ÇãA"},
        {u"&amp;amp; &euro; &#0; & x &semfim", u"&amp; &euro; &#0; & x &semfim"},
    };
    for (const auto& e : entidades)
        EXPECT_EQ(decodificaEntidades(QString::fromUtf16(e.texto)), QString::fromUtf16(e.esperado));
}

// A long answer still decides the order's status, but it is stored differently from a short one:
// the occurrence holds 5000 characters and the cache gets no row. The second half covers the
// clearing of old cache rows.
TEST_F(ConsultaSefaz, KeepsOnlyShortAnswersAndDropsOldOnes) {
    FakePeer peer(script(QStringLiteral("grande.json")));
    eDoc(QStringLiteral("127.0.0.1"), peer.port());
    roda();
    EXPECT_EQ(lista(), QStringList({QStringLiteral("101|    5001-JOAO|HABILITADO|NÃO|Green")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT LENGTH(ARQUIVO) FROM TARVO_FIN.OCORRENCIA_CLIENTE")), qint64(5000));
    // With nothing kept, the second run below has to ask again, which is why it can be pointed at
    // a different peer.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO.CACHE_CADASTRO")), qint64(0));

    // A new short answer is kept; rows of two days before are dropped, the day before's stay.
    FakePeer curto(script(QStringLiteral("habilitado-111.json")));
    db->execute(QStringLiteral("UPDATE TARVO_NFE.PARAMETROS SET EDOC_PORTA = %1").arg(curto.port()));
    // The two rows sit on either side of the limit. With the clock on 16/12/2026, a row dated
    // exactly midnight of 14/12 goes and one dated a second later stays.
    for (const auto& [cnpj, data] : {std::pair{u"1", u"2026-12-14 00:00:00"}, std::pair{u"2", u"2026-12-14 00:00:01"}})
        insere(*db, QStringLiteral("TARVO.CACHE_CADASTRO"),
               {{QStringLiteral("CNPJ"), QString::fromUtf16(cnpj)}, {QStringLiteral("UF"), QStringLiteral("SP")},
                {QStringLiteral("XML"), QStringLiteral("<cStat>111</cStat>")},
                {QStringLiteral("DATA"), QDateTime::fromString(QString::fromUtf16(data), Qt::ISODate)}});
    roda();
    // CNPJ is sorted as text, so the new row, beginning with `12`, comes before `2`. Row `1` is
    // the one that was dropped.
    EXPECT_EQ(db->run(QStringLiteral("SELECT CNPJ FROM TARVO.CACHE_CADASTRO ORDER BY CNPJ")).rows,
              QList<QVariantList>({{QStringLiteral("12.345.678/0001-90")}, {QStringLiteral("2")}}));
}

// Four orders separate the conditions: 101 and 104 belong to a company but are not marked, 102 is
// marked but its client is of type F, and 103 is marked but of category 2. None of them may cause
// a request, although the peer would answer that the client is inactive.
TEST_F(ConsultaSefaz, ChecksOnlyMarkedCompaniesOfCategoriesThatAskForIt) {
    FakePeer peer(script(QStringLiteral("inativo-111.json")));
    eDoc(QStringLiteral("127.0.0.1"), peer.port());
    cliente(5002, QStringLiteral("123.456.789-09"), QStringLiteral("F"));
    pedidoDe(102, 5002);
    pedidoDe(103, 5001, {{QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 2}});
    pedidoDe(104, 5001);

    dados.Localiza(ListaPedidos::Pendentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
    // Order 103 alone does not call for the check, since its category does not ask for it. Adding
    // 102 does, even though an F client never reaches the server: it is still given a status and a
    // line in the list.
    EXPECT_FALSE(ConsultaSefazPedidos::precisaConsulta(dados.Q_Pedidos, Marcas(dados.Q_Pedidos, {103})));
    EXPECT_TRUE(ConsultaSefazPedidos::precisaConsulta(dados.Q_Pedidos, Marcas(dados.Q_Pedidos, {102, 103})));

    // Nothing was blocked, so both marks stay, including that of order 103, which is skipped
    // altogether and does not appear in the list.
    EXPECT_EQ(roda({102, 103}), QSet<qint64>({102, 103}));
    EXPECT_EQ(lista(), QStringList({QStringLiteral("102|    5002-JOAO|HABILITADO|NÃO|Green")}));
    EXPECT_EQ(sintegra(102), u"H");
    EXPECT_EQ(sintegra(103), QString());
    EXPECT_EQ(sintegra(104), QString());
    EXPECT_TRUE(peer.records().isEmpty());
    // Clients passed as enabled without a request leave no occurrence, unlike a failed
    // consultation, which does leave one.
    EXPECT_TRUE(ocorrencias().isEmpty());
}

// Without an answer from the registry the order stays marked and is listed as not consulted.
TEST_F(ConsultaSefaz, NoAnswerWithoutSettingsOrASafeWay) {
    // The test's own certificate authority is in force until this object goes out of scope, so it
    // must be declared before the peers are consulted.
    testsupport::ScopedSetting ca("TLS_CA_FILE", testsupport::testCaFile(QStringLiteral("ca.pem")));
    // Both peers answer that the client is enabled and differ in the certificate they present. Any
    // difference in the result therefore comes from the connection and not from the answer.
    FakePeer impostor(script(QStringLiteral("habilitado-111.json")), QStringLiteral("rogue-server"));
    FakePeer https(script(QStringLiteral("habilitado-111.json")), QStringLiteral("server"));
    // Joining the two messages lets one assertion cover both peers: either one being non-empty
    // breaks it.
    ASSERT_EQ(impostor.error() + https.error(), QString());
    const struct {
        QString host;
        int porta;
        const char16_t* motivo;  // a part of MotivoRetorno
        int resultado;
    } casos[] = {
        {{}, 0, u"Parametros NFE não configurado para a empresa", TF_SEFAZ::kNaoConsultado},
        {QStringLiteral("192.0.2.10"), 8080, u"PLAIN_HTTP_HOSTS", TF_SEFAZ::kNaoConsultado},
        {QStringLiteral("https://127.0.0.1"), impostor.port(), u"", TF_SEFAZ::kNaoConsultado},
        {QStringLiteral("https://127.0.0.1"), https.port(), u"", TF_SEFAZ::kHabilitado},
    };
    for (const auto& c : casos) {
        db->execute(QStringLiteral("DELETE FROM TARVO_NFE.PARAMETROS"));
        // The case without a host inserts no settings row at all, which is how a company that was
        // never configured is reproduced.
        if (!c.host.isEmpty())
            eDoc(c.host, c.porta);
        EXPECT_EQ(sefaz.ConsultaCNPJ(7, QStringLiteral("12.345.678/0001-90"), QStringLiteral("SP")), c.resultado) << c.host.toStdString();
        EXPECT_TRUE(sefaz.XMLCadastro.MotivoRetorno.contains(QString::fromUtf16(c.motivo)))
            << sefaz.XMLCadastro.MotivoRetorno.toStdString();
        EXPECT_FALSE(sefaz.XMLCadastro.MotivoRetorno.contains(u"s3nha"));
    }
    // The refusal must come before any request is sent, since the request carries the credentials.
    // A recorded one would mean they had reached a server that did not prove its identity.
    EXPECT_TRUE(impostor.records().isEmpty());
    EXPECT_EQ(https.records().size(), 1);

    // The same situation seen from the batch: without settings the order keeps its mark, and the
    // occurrence is still written, with neither file name nor content.
    db->execute(QStringLiteral("DELETE FROM TARVO_NFE.PARAMETROS"));
    EXPECT_EQ(roda(), QSet<qint64>({101}));
    EXPECT_EQ(lista(), QStringList({QStringLiteral("101|    5001-JOAO|NAO CONSULTADO|NÃO|clBlack")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIN.OCORRENCIA_CLIENTE WHERE NOME_ARQUIVO IS NULL "
                                   "AND ARQUIVO IS NULL")),
              qint64(1));
}

// Only a registry answer is kept: a junk answer, or the eDoc server's own error, is a failed
// consultation that stores no file and no cache row.
TEST_F(ConsultaSefaz, StoresOnlyARegistryAnswer) {
    // Bodies that must not pass for a registry answer. The third is the subtle one: it looks like
    // the right document and has cSit 1, but its cStat is empty, so it counts as a failure and not
    // as an enabled client.
    const struct {
        const char* nome;
        QByteArray corpo;
    } casos[] = {
        {"lixo", QByteArray(2 * 1024 * 1024, 'x')},
        {"pagina", "<html><body>Proxy: entre com sua senha</body></html>"},
        {"cStat vazio", "<retConsCad><cStat></cStat><infCad><cSit>1</cSit></infCad></retConsCad>"},
        {"excecao", "br.com.edoc.EspdManNFeException|Falha na comunicação com a SEFAZ;"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The peer script is built in memory instead of being read from a file. Every body is sent
        // with status 200, so a successful HTTP status alone is not enough to make it an answer.
        const QJsonObject resposta{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QString::fromUtf8(c.corpo)}};
        const QJsonObject rota{{QStringLiteral("method"), QStringLiteral("GET")},
                               {QStringLiteral("path"), QStringLiteral("/ManagerAPIWeb/nfe/conscad")},
                               {QStringLiteral("answers"), QJsonArray{resposta}}};
        FakePeer peer(QJsonDocument(QJsonObject{{QStringLiteral("routes"), QJsonArray{rota}}}).toJson());
        ASSERT_EQ(peer.error(), QString());
        // Undoes the previous case as in ClassifiesEachAnswer, except for the cache: it is
        // expected to be empty after each case, so any row found later is an error in itself.
        db->execute(QStringLiteral("DELETE FROM TARVO_NFE.PARAMETROS"));
        db->execute(QStringLiteral("DELETE FROM TARVO_FIN.OCORRENCIA_CLIENTE"));
        db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = NULL"));
        memPedidos.EmptyTable();
        eDoc(QStringLiteral("127.0.0.1"), peer.port());

        EXPECT_EQ(roda(), QSet<qint64>({101}));
        // One request per run: an unusable answer is not asked for again.
        EXPECT_EQ(peer.records().size(), 1);
        EXPECT_EQ(lista(), QStringList({QStringLiteral("101|    5001-JOAO|NAO CONSULTADO|NÃO|clBlack")}));
        EXPECT_EQ(sintegra(101), u"N");
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIN.OCORRENCIA_CLIENTE WHERE NOME_ARQUIVO IS NULL "
                                       "AND ARQUIVO IS NULL")),
                  qint64(1));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO.CACHE_CADASTRO")), qint64(0));
        // The rejected text is not left in the record either, where later code could take it for
        // the registry's document.
        EXPECT_TRUE(sefaz.XMLCadastro.XML.isEmpty());
    }
}

// A row that fails while it is handled is listed so, and the next one is still checked.
TEST_F(ConsultaSefaz, GoesOnAfterARowFails) {
    FakePeer peer(script(QStringLiteral("inativo-111.json")));
    eDoc(QStringLiteral("127.0.0.1"), peer.port());
    cliente(5002, QStringLiteral("123.456.789-09"), QStringLiteral("F"));
    pedidoDe(102, 5002);
    // The peer reports client 5001 as inactive, so handling order 101 has to write the block
    // history, and without this table that write fails. Order 102 belongs to an F client and needs
    // neither the server nor the table.
    db->execute(QStringLiteral("DROP TABLE TARVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"));
    // The failed order keeps its mark and is listed in Red but as not blocked. `roda` also checks
    // the progress, so the row that failed has to count as a step as well.
    EXPECT_EQ(roda({101, 102}), QSet<qint64>({101, 102}));
    EXPECT_EQ(lista(), QStringList({QStringLiteral("101|    5001-JOAO|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red"),
                                    QStringLiteral("102|    5002-JOAO|HABILITADO|NÃO|Green")}));
}

}  // namespace

namespace {

// The window runs the check as it is shown, and is shown only when a marked order needs it.
TEST_F(ConsultaSefaz, WindowShowsTheResultPerOrder) {
    FakePeer peer(script(QStringLiteral("inativo-111.json")));
    eDoc(QStringLiteral("127.0.0.1"), peer.port());
    cliente(5002, QStringLiteral("123.456.789-09"), QStringLiteral("F"));
    pedidoDe(102, 5002);
    // Loaded by hand because this test does not go through `roda`. `executa` receives the query
    // with its rows already in it.
    dados.Localiza(ListaPedidos::Pendentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));

    QStringList visto;
    // Runs while the window is up, and copies what the grid shows into `visto` for checking
    // afterwards. The cast to a reference throws if some other window is shown.
    dialogs.setOnShown([&visto](QWidget& w) {
        auto& janela = dynamic_cast<TF_ConsultaClienteSefazMultiSelecao&>(w);
        QAbstractItemModel* m = janela.grdPedidos->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList linha;
            for (int c = 0; c < m->columnCount(); ++c)
                linha << m->data(m->index(r, c)).toString();
            // The colour is not a column of the grid. It reaches the user as the text colour, so
            // it is read from the foreground role: Red is #ff0000 and Green is #008000.
            linha << m->data(m->index(r, 0), Qt::ForegroundRole).value<QColor>().name();
            visto << linha.join(QLatin1Char('|'));
        }
        for (int c = 0; c < m->columnCount(); ++c)
            visto << m->headerData(c, Qt::Horizontal).toString();
    });
    Marcas marcas(dados.Q_Pedidos, {101, 102});
    TF_ConsultaClienteSefazMultiSelecao::executa(nullptr, dados.Q_Pedidos, marcas);
    EXPECT_EQ(dialogs.texts(QStringLiteral("SHOWN")), QStringList({QStringLiteral("Consulta Cliente Sefaz")}));
    EXPECT_EQ(visto, QStringList({QStringLiteral("101|    5001-JOAO|BLOQUEADO|SIM|#ff0000"),
                                  QStringLiteral("102|    5002-JOAO|HABILITADO|NÃO|#008000"), QStringLiteral("Pedido"),
                                  QStringLiteral("Cliente"), QStringLiteral("Situação Sefaz"), QStringLiteral("Bloqueado")}));
    // The window works on the caller's own marks: the blocked order 101 has lost its mark by the
    // time `executa` returns.
    EXPECT_EQ(marcas.marcados, QSet<qint64>({102}));

    // Nothing left that needs the check: no window.
    dialogs.clearShown();
    Marcas semConsulta(dados.Q_Pedidos, {});
    TF_ConsultaClienteSefazMultiSelecao janela(nullptr, dados.Q_Pedidos, semConsulta);
    // Both results start with values a previous check could have left, so the assertions below
    // show that they are reset even when no window opens.
    janela.bloqueado = true;
    janela.qtdeNaoConsultado = 2;
    janela.gerenciaConsultaClienteSefaz();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(janela.bloqueado);
    EXPECT_EQ(janela.qtdeNaoConsultado, 0);
}

}  // namespace
