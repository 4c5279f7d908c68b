// Cross-docking of a loading list, and the details window of a return where the user sets it.

#include "routing_fixture.h"

#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_RoteirizadosDetalhes.h"
#include "cross_docking.h"

#include "ui/query_grid_model.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

using testrouting::insere;

// Fixture for switching a loading list's cross-docking on and off. It writes lists with known
// loading and delivery positions and reads back the positions and the CROSS_DOCKING mark.
struct CrossDocking : testrouting::RoteirizacaoFixture {
    // Loading list `romaneio` of company 7 with orders from `primeiro` on, their loading and
    // delivery positions given; every order linked to return 1.
    void lista(int romaneio, int primeiro, const QList<QVariant>& carregamento, const QList<QVariant>& entrega) {
        insere(*db, QStringLiteral("TARVO_VEN.ROMANEIO"),
               {{QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                {QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 16), QTime(8, 0))}});
        // The two position lists run in parallel, so `entrega` must be at least as long as
        // `carregamento`. Orders are numbered upwards from `primeiro`, and that number also
        // identifies the link to the return, so the ranges of two lists must not overlap.
        for (int i = 0; i < carregamento.size(); ++i) {
            pedido(primeiro + i, {{QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio},
                                  {QStringLiteral("ORDEM_CARREGAMENTO"), carregamento[i]},
                                  {QStringLiteral("ORDEM_ENTREGA"), entrega[i]}});
            insere(*db, QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"),
                   {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR_PEDIDO"), primeiro + i}, {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), 1},
                    {QStringLiteral("CODIGO_EMPRESA"), kEmpresa}, {QStringLiteral("SEQUENCIAL_PEDIDO"), primeiro + i}});
        }
    }
    // Sorted by order number and not by position, so entry i belongs to the order that was given
    // entry i in `lista`.
    QList<QVariant> carregamento(int romaneio) {
        QList<QVariant> ordem;
        for (const QVariantList& r : db->run(QStringLiteral("SELECT ORDEM_CARREGAMENTO FROM TARVO_VEN.PEDIDO WHERE "
                                                            "SEQUENCIAL_ROMANEIO = :R ORDER BY SEQUENCIAL_PEDIDO"),
                                             {{QStringLiteral("R"), romaneio}})
                                         .rows)
            ordem << r.value(0);
        return ordem;
    }
    // A list whose cross-docking was never set gives an invalid variant, which the tests
    // distinguish from 0, the value left after switching it off.
    QVariant marca(int romaneio) {
        return db->scalar(QStringLiteral("SELECT CROSS_DOCKING FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R"),
                          {{QStringLiteral("R"), romaneio}});
    }
};

// Switching on copies the delivery positions into the loading positions. Switching off renumbers
// the orders from 1, starting with the highest loading position.
TEST_F(CrossDocking, LoadsInDeliveryOrderAndClearsToTheReverse) {
    const QVariant nulo;
    lista(555, 98001, {1, 2, 3}, {3, 2, 1});
    ligarCrossDocking(555);
    EXPECT_EQ(marca(555), qint64{1});
    EXPECT_EQ(carregamento(555), (QList<QVariant>{qint64{3}, qint64{2}, qint64{1}}));

    // Puts the loading positions back to 1, 2, 3 (98001 - 98000 = 1 and so on). Without this the
    // list would still read 3, 2, 1 from the first half, and the expected result could not be told
    // from no change at all.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - 98000 "
                               "WHERE SEQUENCIAL_ROMANEIO = 555"));
    desligarCrossDocking(555);
    EXPECT_EQ(marca(555), qint64{0});
    EXPECT_EQ(carregamento(555), (QList<QVariant>{qint64{3}, qint64{2}, qint64{1}}));

    // An order without a loading position comes first when the sequence is reversed: the null
    // takes 1, position 2 takes 2 and position 1 takes 3, which read by order number is 1, 3, 2.
    lista(556, 98101, {nulo, 1, 2}, {1, 2, 3});
    desligarCrossDocking(556);
    EXPECT_EQ(carregamento(556), (QList<QVariant>{qint64{1}, qint64{3}, qint64{2}}));
    // Neither function may leave its transaction open for the caller.
    EXPECT_FALSE(db->inTransaction());
}

struct Detalhes : CrossDocking {
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;

    // Return 1 with three lists of two orders each. In all of them delivery is the reverse of
    // loading, so a list switched to cross-docking changes visibly from 1, 2 to 2, 1.
    void SetUp() override {
        CrossDocking::SetUp();
        insere(*db, QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR"),
               {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), 1}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                {QStringLiteral("DATA_IMPORTACAO"), QDateTime(QDate(2026, 12, 16), QTime(9, 0))}});
        lista(555, 98001, {1, 2}, {2, 1});
        lista(556, 98101, {1, 2}, {2, 1});
        lista(557, 98201, {1, 2}, {2, 1});
        // Loading of list 556 has started.
        item(98101);
        // `proximoItem - 1` is the item just created for order 98101, so no other item may be
        // added between the two statements. This lot row is what makes list 556 count as started.
        insere(*db, QStringLiteral("TARVO_VEN.ITEM_PEDIDO_LOTE"),
               {{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO_LOTE"), 1}, {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), proximoItem - 1},
                {QStringLiteral("SEQUENCIAL_PRODUTO"), 1}});
    }
    // The global pointer is cleared before the window it points to is destroyed, and the window
    // goes before the base class tears down what it was using.
    void TearDown() override {
        F_IntegracaoPedidosRoteirizacao = nullptr;
        tela.reset();
        CrossDocking::TearDown();
    }
    // Opens the screen on company 7 with `crossDocking`, lists the return and shows its details;
    // `olha` runs while the window is up.
    void detalhes(int crossDocking, const std::function<void(TF_RoteirizadosDetalhes&)>& olha) {
        // Written before the screen is constructed, so that the settings are in place whenever the
        // screen reads them.
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 3},
                                                     {QStringLiteral("ROTEIRIZACAO_CROSSDOCKING"), crossDocking}});
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        F_IntegracaoPedidosRoteirizacao = tela.get();
        tela->show();
        QApplication::processEvents();
        tela->B_Localizar->click();
        // Forgets whatever was shown while the screen opened and searched, so the tests see just
        // what the details button brings up.
        dialogs.clearShown();
        dialogs.setOnShown([&olha](QWidget& janela) { olha(dynamic_cast<TF_RoteirizadosDetalhes&>(janela)); });
        tela->btnDetalhesRota->click();
        // The callback refers to `olha`, which belongs to the caller, so it is removed before this
        // method returns.
        dialogs.setOnShown({});
    }
};

TEST_F(Detalhes, StartedListsRefuseCrossDockingAndSelectAllSkipsThem) {
    // The checks live inside the callback and would pass unnoticed if the window never opened.
    // This flag, asserted afterwards, rules that out.
    bool visto = false;
    detalhes(1, [&](TF_RoteirizadosDetalhes& j) {
        visto = true;
        EXPECT_EQ(j.lblRetorno->text(), QStringLiteral("Retorno: 1"));
        EXPECT_EQ(j.qryRomaneios.RecordCount(), 3);
        EXPECT_FALSE(j.cxGridPedidos->isColumnHidden(0));
        EXPECT_FALSE(j.pnlBotoesSelecao->isHidden());
        auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(j.cxGridPedidos->model());
        QStringList titulos;  // as the grid shows them, left to right
        // Walks the header by visual position and maps each one to its model column, because the
        // order on screen may differ from the model's. Hidden columns are left out.
        const QHeaderView* colunas = j.cxGridPedidos->horizontalHeader();
        for (int visual = 0; visual < colunas->count(); ++visual) {
            const int c = colunas->logicalIndex(visual);
            if (!colunas->isSectionHidden(c))
                titulos << modelo->headerData(c, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Romaneio"), QStringLiteral("Cross Docking"), QStringLiteral("Data Saída"),
                                        QStringLiteral("Hora Saída"), QStringLiteral("Placa"), QStringLiteral("Modelo"),
                                        QStringLiteral("Proprietário")}));
        EXPECT_TRUE(j.cxGridPedidos->isColumnHidden(modelo->columnOf(QStringLiteral("ID_INTEGRACAO_RAVEX"))));
        EXPECT_EQ(j.cxGridPedidosDetalhe->model()->rowCount(), 2);  // the orders of the current list

        // Checking a started list by hand is refused: the row stays unchecked and the warning
        // expected below appears.
        modelo->setChecked(1, true);  // list 556
        EXPECT_FALSE(modelo->isChecked(1));
        // Select all passes over the started list in silence; just one warning is expected in
        // total, the one from the attempt by hand.
        j.b_SelecionarTodos->click();
        EXPECT_TRUE(modelo->isChecked(0));
        EXPECT_FALSE(modelo->isChecked(1));
        EXPECT_TRUE(modelo->isChecked(2));
    });
    ASSERT_TRUE(visto);
    QStringList vistos;
    for (const auto& s : dialogs.shown())
        vistos << s.kind + u'\t' + s.text;
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("SHOWN\tPedidos Detalhes"),
                                   QStringLiteral("WARNING\tNão é possível selecionar um Romaneio com o carregamento já iniciado!")}));
    EXPECT_EQ(marca(555), qint64{1});
    // Still unset, not 0: the refused list was not written to at all.
    EXPECT_FALSE(marca(556).isValid());
    EXPECT_EQ(marca(557), qint64{1});
    // The check marks reached the database without any save step in this test, and the loading
    // positions now follow delivery, 2 and 1 in place of 1 and 2.
    EXPECT_EQ(carregamento(557), (QList<QVariant>{qint64{2}, qint64{1}}));
}

// With the company's setting at 0 the window still opens, but the check column and the panel of
// selection buttons are hidden.
TEST_F(Detalhes, WithoutCrossDockingNeitherColumnNorButtonsShow) {
    bool visto = false;
    detalhes(0, [&](TF_RoteirizadosDetalhes& j) {
        visto = true;
        EXPECT_TRUE(j.cxGridPedidos->isColumnHidden(0));
        EXPECT_TRUE(j.pnlBotoesSelecao->isHidden());
    });
    EXPECT_TRUE(visto);
}

}  // namespace
