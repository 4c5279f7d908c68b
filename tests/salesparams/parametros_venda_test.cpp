// "Parâmetros Módulo de Vendas": the list of the user's companies and its Novo, Altera, Exclui.
#include "quarnet_fixture.h"

#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"

#include "ui/query_grid_model.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

struct ParametrosVendaTest : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> tela;
    QStringList comandos;

    void SetUp() override {
        conectaAna();
        tela = std::make_unique<TF_ParametrosVenda>();
        tela->MainTable.StatementLog = [this](const QString& sql, const platform::db::Params& p) {
            QString linha = sql;
            for (const QString& nome : p.names())
                linha += u" | "_s + nome + u"="_s + p.value(nome).toString();
            comandos << linha;
        };
        tela->show();
    }

    QStringList empresas() const {
        QStringList linhas;
        const auto& m = tela->cxGridParametrosDBTV;
        for (int r = 0; r < m.rowCount(); ++r)
            linhas << m.data(m.index(r, 0)).toString() + u" "_s + m.data(m.index(r, 1)).toString();
        return linhas;
    }
    int linhasNoBanco() { return host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS"_s).toInt(); }
};

TEST_F(ParametrosVendaTest, ShowingListsTheUsersCompaniesByCode) {
    EXPECT_EQ(tela->windowTitle(), u"Parâmetros Módulo de Vendas"_s);
    const auto& m = tela->cxGridParametrosDBTV;
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), u"Empresa"_s);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), u"Razão Social"_s);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), u"1"_s);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), u"3"_s);
    EXPECT_FALSE(tela->btnFiltro->isVisibleTo(tela.get()));
    EXPECT_FALSE(tela->btnImprime->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->cxGridParametros->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ParametrosVendaTest, ExcluiAskedNoChangesNothingYesDeletesWithoutReopening) {
    const int antes = linhasNoBanco();
    dialogos.enqueue(u"No"_s);
    tela->btnExclui->click();
    EXPECT_EQ(dialogos.logLines(), QStringList{u"CONFIRMATION\tDeseja excluir registro?"_s});
    EXPECT_EQ(linhasNoBanco(), antes);
    EXPECT_EQ(F_ParametrosVendaDetalhe, nullptr);

    dialogos.clearShown();
    dialogos.enqueue(u"Yes"_s);
    bool reaberta = false;
    tela->MainTable.AfterOpen = [&reaberta](Query&) { reaberta = true; };
    tela->btnExclui->click();
    EXPECT_EQ(linhasNoBanco(), antes - 1);
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s).toInt(), 0);
    EXPECT_EQ(comandos, QStringList{u"DELETE FROM tarvo_ven.parametros WHERE CODIGO_EMPRESA = :P1 | P1=1"_s});
    EXPECT_FALSE(reaberta);
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 1);
    EXPECT_TRUE(tela->btnExclui->isEnabled());

    dialogos.enqueue(u"Yes"_s);
    tela->btnExclui->click();
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 0);
    EXPECT_FALSE(tela->btnExclui->isEnabled());
    EXPECT_FALSE(tela->btnAltera->isEnabled());
}

TEST_F(ParametrosVendaTest, AlteraWritesOneColumnByTheKeyAndReopens) {
    dialogos.setOnShown([&](QWidget&) {
        ASSERT_NE(F_ParametrosVendaDetalhe, nullptr);
        EXPECT_EQ(F_ParametrosVendaDetalhe->DBLookupComboBox1->currentText(), u"(01) "_s +
                  host->scalar(u"SELECT RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s).toString());
        tela->MainTable.FieldByName(u"EXIBE_PROD_PAI_COMPOSICAO"_s).setValue(0);
        tela->MainTable.FieldByName(u"RAZAO_SOCIAL"_s).setValue(u"não gravada"_s);
        F_ParametrosVendaDetalhe->B_Grava->click();
    });
    tela->btnAltera->click();
    EXPECT_EQ(comandos, QStringList{u"UPDATE tarvo_ven.parametros SET EXIBE_PROD_PAI_COMPOSICAO = :P1 WHERE CODIGO_EMPRESA = :P2 | P1=0 | P2=1"_s});
    EXPECT_EQ(F_ParametrosVendaDetalhe, nullptr);
    EXPECT_EQ(tela->MainTable.FieldByName(u"EXIBE_PROD_PAI_COMPOSICAO"_s).AsInteger(), 0);
    EXPECT_NE(tela->MainTable.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"não gravada"_s);
}

TEST_F(ParametrosVendaTest, NovoSavesTheCompanyChosenInThePicker) {
    host::users::defineEmpresas(*host, u"ana"_s, {1, 3, 4});
    host->execute(u"DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s);
    dialogos.setOnShown([&](QWidget&) {
        auto* combo = F_ParametrosVendaDetalhe->DBLookupComboBox1;
        const int item = combo->findData(4);
        ASSERT_GE(item, 0);
        EXPECT_TRUE(combo->itemText(item).startsWith(u"(04) "_s));
        combo->setCurrentIndex(item);
        emit combo->activated(item);
        // "Grava" wants the greatest-accumulation hour, service on or off.
        F_ParametrosVendaDetalhe->controle<QLineEdit>(u"edtHrExec"_s)->setText(u"00:00"_s);
        F_ParametrosVendaDetalhe->B_Grava->click();
    });
    tela->btnNovo->click();
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s).toInt(), 1);
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 3);
}

TEST_F(ParametrosVendaTest, BillingMethodMFromTheHostsConfiguration) {
    host->execute(u"UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = 'METODO_N'"_s);
    EXPECT_FALSE(tela->Fn_CalculoFaturamentoMetodoM());
    host->execute(u"UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = 'METODO_M'"_s);
    EXPECT_TRUE(tela->Fn_CalculoFaturamentoMetodoM());
}

}  // namespace
