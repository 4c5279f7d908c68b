// The route screen's order lists and measures, without the screen.
#include "routing_fixture.h"

#include "pedidos_roteirizacao.h"

#include "text/number_format.h"

namespace {

using testrouting::Linha;

// Gives the tests two steps: pedidos() runs a list for the fixed period, and valor() then reads
// single columns from the rows it loaded.
struct Listas : testrouting::RoteirizacaoFixture {
    PedidosRoteirizacao dados;

    // SEQUENCIAL_PEDIDO of each row of the list for 16/11/2026 to 16/12/2026.
    QList<qint64> pedidos(ListaPedidos lista) {
        // Runs the query again on each call, so that data or parameters changed by a test since
        // the last call take effect.
        dados.Localiza(lista, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
        QList<qint64> out;
        auto& q = dados.lista(lista);
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsInteger();
        return out;
    }
    // Needs an earlier pedidos() call for the same list. If the order is not found the check fails
    // but the function goes on, so the value returned then says nothing about that order.
    QVariant valor(ListaPedidos lista, qint64 pedido, const char* campo) {
        auto& q = dados.lista(lista);
        EXPECT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido)) << pedido;
        return q.FieldByName(QString::fromUtf8(campo)).Value();
    }
};

TEST_F(Listas, MeasuresOfAnOrder) {
    // Product 1 of the demo weighs 1.2 kg and is sold by the kilogram; product 5 is set to 2.5 kg.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PRODUTO SET PESO_LIQUIDO = 2.5, CODIGO_UNIDADE_PESO = 'KG' WHERE SEQUENCIAL_PRODUTO = 5"));
    pedido(101);
    // Sold by the unit: 10 x 2.5 kg = 25 kg, worth 25 x 4 = 100, and counted as 10 volumes.
    item(101, {{QStringLiteral("SEQUENCIAL_PRODUTO"), 5}, {QStringLiteral("TIPO_UNIDADE_MEDIDA"), QStringLiteral("U")},
               {QStringLiteral("QUANTIDADE"), 10}, {QStringLiteral("VALOR_UNITARIO"), 4}});
    // Sold by weight: 30 kg at an average of 12 gives 2.5 volumes, not rounded, worth 30 x 5 =
    // 150. Order 101 thus totals 12.5 volumes, 55 kg and 250.
    item(101, {{QStringLiteral("QUANTIDADE"), 30}, {QStringLiteral("PESO_MEDIO_ESTOQUE"), 12}, {QStringLiteral("VALOR_UNITARIO"), 5}});
    // The dispatched figures differ from the ordered 30 so that the result shows which were used:
    // 3 volumes, 31.2 kg and 31.2 x 5 = 156.
    const Linha expedido{{QStringLiteral("EXPEDIDO"), 1},
                         {QStringLiteral("MODO_EMBARQUE"), QStringLiteral("C")},
                         {QStringLiteral("QUANTIDADE"), 30},
                         {QStringLiteral("QUANTIDADE_EXPEDIDO"), 3},
                         {QStringLiteral("QUANTIDADE_PESO"), 31.2},
                         {QStringLiteral("VALOR_UNITARIO"), 5}};
    pedido(102);
    item(102, expedido);
    pedido(103);
    // Without MODO_EMBARQUE the weight falls back to the ordered 30, while volumes and value still
    // come from the dispatched figures, 3 and 156.
    item(103, testrouting::com(expedido, {{QStringLiteral("MODO_EMBARQUE"), QVariant()}}));
    // Without an average weight: one volume, and the list opens.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PRODUTO SET PESO_LIQUIDO = NULL WHERE SEQUENCIAL_PRODUTO = 4"));
    pedido(104);
    item(104, {{QStringLiteral("SEQUENCIAL_PRODUTO"), 4}, {QStringLiteral("QUANTIDADE"), 5}});
    // Each item's value is rounded before the sum: 0.335 x 3 = 1.005 gives 1.01, three of them
    // 3.03 (the rounded sum would be 3.02).
    pedido(105);
    // Each item counts as one volume, though 0.335 is less than the product's 1.2 kg, so the order
    // shows 3 volumes and 1.005 kg.
    for (int i = 0; i < 3; ++i)
        item(105, {{QStringLiteral("QUANTIDADE"), 0.335}, {QStringLiteral("VALOR_UNITARIO"), 3}});

    // Loads the list that valor() reads below, and stops the test if an order is missing.
    ASSERT_EQ(pedidos(ListaPedidos::Pendentes), QList<qint64>({101, 102, 103, 104, 105}));
    const struct {
        qint64 pedido;
        double qtde, peso, valor;
    } casos[] = {
        {101, 12.5, 55, 250}, {102, 3, 31.2, 156}, {103, 3, 30, 156}, {104, 1, 5, 10}, {105, 3, 1.005, 3.03},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(valor(ListaPedidos::Pendentes, c.pedido, "TOTAL_QTDE").toDouble(), c.qtde) << c.pedido;
        // Sums such as 3 x 0.335 are not exact in binary, hence the tolerance. At 1e-9 it is still
        // far too small to let 3.02 pass for 3.03.
        EXPECT_NEAR(valor(ListaPedidos::Pendentes, c.pedido, "TOTAL_PESO").toDouble(), c.peso, 1e-9) << c.pedido;
        EXPECT_NEAR(valor(ListaPedidos::Pendentes, c.pedido, "VALOR_TOTAL").toDouble(), c.valor, 1e-9) << c.pedido;
    }
}

// The orders differ from a plain pending one by a column or two, so that a change in a list's
// filter shows up as a particular order number.
TEST_F(Listas, WhichOrdersEachListHolds) {
    pedido(201);
    item(201);                                                                          // pending
    // Without a category an order is not pending; the B in SITUACAO_SINTEGRA is what brings it
    // into the inconsistent list. Order 203 lacks the category alone and so appears nowhere.
    pedido(202, {{QStringLiteral("SITUACAO_SINTEGRA"), QStringLiteral("B")},
                 {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QVariant()}});
    item(202);                                                                          // inconsistent only
    pedido(203, {{QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QVariant()}});
    item(203);                                                                          // in no list
    pedido(204);
    item(204, {{QStringLiteral("ROTULO"), QStringLiteral("R1")}});                      // every item labelled
    // The period ends at 16/12/2026 00:00, not at the end of that day: ten o'clock is outside,
    // while order 207 at midnight is inside.
    pedido(205, {{QStringLiteral("DATA_EMISSAO"), QDateTime(QDate(2026, 12, 16), QTime(10, 0))}});
    item(205);                                                                          // after the period's end
    // Neither the situation C nor the open state keeps an order out of the sent list; it is shown
    // there with PEDIDO_INATIVO as S.
    pedido(206, {{QStringLiteral("SITUACAO"), QStringLiteral("C")}, {QStringLiteral("FECHADO"), 0}});
    item(206);
    // This record is what makes order 206 a sent one, and it supplies the file name read below.
    testrouting::insere(*db, QStringLiteral("TARVO_VEN.PEDIDO_INTEGRACAO"),
                        {{QStringLiteral("ID_PEDIDO_INTEGRACAO"), 1}, {QStringLiteral("SEQUENCIAL_PEDIDO"), 206},
                         {QStringLiteral("SITUACAO_INTEGRACAO"), QStringLiteral("E")},
                         {QStringLiteral("NOME_ARQUIVO"), QStringLiteral("PEDIDOS.TXT")}});  // sent only
    pedido(207, {{QStringLiteral("DATA_EMISSAO"), QDateTime(QDate(2026, 12, 16), QTime(0, 0))}});
    item(207);                                                                          // the last day, midnight

    EXPECT_EQ(pedidos(ListaPedidos::Pendentes), QList<qint64>({201, 207}));
    EXPECT_EQ(pedidos(ListaPedidos::Inconsistentes), QList<qint64>({202}));
    // The list gives the text for the code B, not the code itself.
    EXPECT_EQ(valor(ListaPedidos::Inconsistentes, 202, "SITUACAO_SINTEGRA"), QVariant(QStringLiteral("Bloqueado na SEFAZ")));
    EXPECT_EQ(pedidos(ListaPedidos::Enviados), QList<qint64>({206}));
    EXPECT_EQ(valor(ListaPedidos::Enviados, 206, "PEDIDO_INATIVO"), QVariant(QStringLiteral("S")));
    EXPECT_EQ(valor(ListaPedidos::Enviados, 206, "NOME_ARQUIVO"), QVariant(QStringLiteral("PEDIDOS.TXT")));

    // With this filter value the three lists come back empty. The parameter is read when a list is
    // run, so the same dados object follows the change.
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"), QStringLiteral("X")}});
    for (const auto lista : {ListaPedidos::Pendentes, ListaPedidos::Inconsistentes, ListaPedidos::Enviados})
        EXPECT_TRUE(pedidos(lista).isEmpty());
}

TEST_F(Listas, ColumnsOfPlaceAndClient) {
    // The hyphen is there to be removed: the list must give 01310100.
    db->execute(QStringLiteral("UPDATE TARVO_FIN.LOCAL_ENTREGA SET CEP = '01310-100' WHERE SEQUENCIAL_LOCAL_ENTREGA = 1"));
    // Missing client data must give NUMERO 0 and BAIRRO as one blank, not null.
    db->execute(QStringLiteral("UPDATE TARVO_FIN.CLIENTE SET NUMERO = NULL, BAIRRO = NULL WHERE CODIGO_CLIENTE = 102"));
    // The service time is the difference of the two hours, 480 - 420 = 60.
    pedido(301, {{QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), 1}, {QStringLiteral("OBSERVACAO_PEDIDO"), QStringLiteral("DOCA 3")},
                 {QStringLiteral("HORA_INICIAL"), 420}, {QStringLiteral("HORA_FINAL"), 480}});
    item(301);
    // No delivery place, observation or hours, so the client's own address is used, the service
    // time is 20, and a text of 20 characters fills the observation.
    pedido(302, {{QStringLiteral("CODIGO_CLIENTE"), 102}});
    item(302);
    ASSERT_EQ(pedidos(ListaPedidos::Pendentes), QList<qint64>({301, 302}));
    // Order 301 reads its address from the place and joins the number as ", 3300"; order 302 has
    // no number, and its address ends without a comma.
    const struct {
        qint64 pedido;
        const char* campo;
        QVariant esperado;
    } casos[] = {
        {301, "ENDERECO", QString::fromUtf8("AVENIDA JAMEL CECÍLIO, 3300")},
        {301, "BAIRRO", QString::fromUtf8("JARDIM GOIÁS")},
        {301, "CIDADE", QString::fromUtf8("GOIÂNIA")},
        {301, "UF", QStringLiteral("GO")},
        {301, "ESTADO", QString::fromUtf8("GOIÁS")},
        {301, "CEP", QStringLiteral("01310100")},
        {301, "OBSERVACAO_PEDIDO", QStringLiteral("DOCA 3")},
        {301, "TEMPO_SERVICO", 60},
        {301, "TELEFONE", QStringLiteral("6232518800")},
        {301, "FAX", QStringLiteral("6232518800")},
        {301, "REPRESENTANTE", QStringLiteral("TONICO")},
        {301, "CONSULTA_SEFAZ", 1},
        {302, "ENDERECO", QString::fromUtf8("RUA BARÃO DO RIO BRANCO")},
        {302, "NUMERO", 0},
        {302, "BAIRRO", QStringLiteral(" ")},
        {302, "OBSERVACAO_PEDIDO", QString::fromUtf8("CASA DE CARNES SÃO J")},
        {302, "TEMPO_SERVICO", 20},
        {302, "ID_ENTRADA", QStringLiteral("A")},
    };
    // Compared as text, so that the numeric type the database returns for 60 or 0 does not matter.
    for (const auto& c : casos)
        EXPECT_EQ(valor(ListaPedidos::Pendentes, c.pedido, c.campo).toString(), c.esperado.toString())
            << c.pedido << ' ' << c.campo;
}

// The numbers are the weight and volumes of order 101 above. The decimal sign is a comma, and a
// half is rounded up, so 12.5 volumes are shown as 13 though the list holds 12.5.
TEST(MedidasFormato, ShownAsTheGridsShowThem) {
    EXPECT_EQ(platform::text::formatFloat(QStringLiteral("##,##0.00"), 55), QStringLiteral("55,00"));
    EXPECT_EQ(platform::text::formatFloat(QStringLiteral("##,##0"), 12.5), QStringLiteral("13"));
}

}  // namespace
