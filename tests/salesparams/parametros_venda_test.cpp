// "Parâmetros Módulo de Vendas": the list of the user's companies and its Novo, Altera, Exclui.
#include "quarnet_fixture.h"

#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"

#include "support/parametros.h"
#include "ui/data_controls.h"
#include "ui/query_grid_model.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

// Each test starts with Quarnet running over its own temporary database, ana connected and the
// list window already shown. The window is a member of this derived struct, which means it is
// destroyed before the base destructor calls encerraQuarnet.
struct ParametrosVendaTest : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> tela;
    QStringList comandos;

    void SetUp() override {
        conectaAna();
        tela = std::make_unique<TF_ParametrosVenda>();
        // Hooked before the window is shown, this log receives only the statements that apply the
        // table's updates. Tests can therefore compare the whole list, and an empty list means
        // nothing was written through MainTable.
        registraComandos(tela->MainTable, comandos);
        tela->show();
    }

    // Read from the grid's model instead of the query, as "code name" per row, to give what the
    // list displays.
    QStringList empresas() const {
        QStringList linhas;
        const auto& m = tela->cxGridParametrosDBTV;
        for (int r = 0; r < m.rowCount(); ++r)
            linhas << m.data(m.index(r, 0)).toString() + u" "_s + m.data(m.index(r, 1)).toString();
        return linhas;
    }
    // What the dialog service showed besides the editor's window.
    QStringList mensagens() const {
        QStringList linhas = dialogos.logLines();
        linhas.removeIf([](const QString& l) { return l.startsWith(u"SHOWN"_s); });
        return linhas;
    }
    // Counts through the host's session, independent of the rows MainTable holds in memory.
    int linhasNoBanco() { return host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS"_s).toInt(); }
};

TEST_F(ParametrosVendaTest, ShowingListsTheUsersCompaniesByCode) {
    EXPECT_EQ(tela->windowTitle(), u"Parâmetros Módulo de Vendas"_s);
    const auto& m = tela->cxGridParametrosDBTV;
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), u"Empresa"_s);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), u"Razão Social"_s);
    // The fixture grants ana companies 1 and 3, which gives two rows in code order.
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), u"1"_s);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), u"3"_s);
    // isVisibleTo the window tells whether the button itself was hidden, whatever the state of the
    // window on screen.
    EXPECT_FALSE(tela->btnFiltro->isVisibleTo(tela.get()));
    EXPECT_FALSE(tela->btnImprime->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->cxGridParametros->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ParametrosVendaTest, ExcluiAskedNoChangesNothingYesDeletesWithoutReopening) {
    const int antes = linhasNoBanco();
    // The answer must be queued before the click, because the question is asked and answered
    // inside click().
    dialogos.enqueue(u"No"_s);
    tela->btnExclui->click();
    // Comparing the unfiltered log also proves that no editor window was shown, since that would
    // add a SHOWN line.
    EXPECT_EQ(dialogos.logLines(), QStringList{u"CONFIRMATION\tDeseja excluir registro?"_s});
    EXPECT_EQ(linhasNoBanco(), antes);
    EXPECT_EQ(F_ParametrosVendaDetalhe, nullptr);

    dialogos.clearShown();
    dialogos.enqueue(u"Yes"_s);
    bool reaberta = false;
    // The hook is set after the first opening, so the flag can only turn true if the deletion
    // opens the query again.
    tela->MainTable.AfterOpen = [&reaberta](Query&) { reaberta = true; };
    tela->btnExclui->click();
    EXPECT_EQ(linhasNoBanco(), antes - 1);
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s).toInt(), 0);
    // The log has run since SetUp, so this single entry also shows that the "No" answer sent no
    // statement. The row is found by the company code alone, here 1, the first row of the list.
    EXPECT_EQ(comandos, QStringList{u"DELETE FROM tarvo_ven.parametros WHERE CODIGO_EMPRESA = :P1 | P1=1"_s});
    EXPECT_FALSE(reaberta);
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 1);
    EXPECT_TRUE(tela->btnExclui->isEnabled());

    // Company 3 is the last row left. Deleting it empties the list, and the two buttons that need
    // a current row must then be disabled.
    dialogos.enqueue(u"Yes"_s);
    tela->btnExclui->click();
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 0);
    EXPECT_FALSE(tela->btnExclui->isEnabled());
    EXPECT_FALSE(tela->btnAltera->isEnabled());
}

TEST_F(ParametrosVendaTest, AlteraWritesOneColumnByTheKeyAndReopens) {
    // The callback plays the user while the editor is open. The click on btnAltera returns only
    // after B_Grava has ended the edit, so every check after it sees the finished save.
    dialogos.setOnShown([&](QWidget&) {
        ASSERT_NE(F_ParametrosVendaDetalhe, nullptr);
        EXPECT_EQ(F_ParametrosVendaDetalhe->DBLookupComboBox1->currentText(), u"(01) "_s +
                  host->scalar(u"SELECT RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s).toString());
        // The stored value must start at 0 for the 5 set next to count as a change and reach the
        // UPDATE.
        EXPECT_EQ(tela->MainTable.FieldByName(u"PERCENTUAL_LIMITE_TROCA"_s).AsFloat(), 0);
        tela->MainTable.FieldByName(u"PERCENTUAL_LIMITE_TROCA"_s).setValue(5);
        // display columns, joined and computed, are never written
        tela->MainTable.FieldByName(u"RAZAO_SOCIAL"_s).setValue(u"não gravada"_s);
        tela->MainTable.FieldByName(u"DESC_CATEGORIA_TRANSF"_s).setValue(u"não gravada"_s);
        tela->MainTable.FieldByName(u"EMPRESA_LOCAL"_s).setValue(u"não gravada"_s);
        F_ParametrosVendaDetalhe->B_Grava->click();
    });
    tela->btnAltera->click();
    // Four fields were set in the editor, but the statement holds only the real column that
    // changed, with P1 as its new value and P2 as the key.
    EXPECT_EQ(comandos, QStringList{u"UPDATE tarvo_ven.parametros SET PERCENTUAL_LIMITE_TROCA = :P1 WHERE CODIGO_EMPRESA = :P2 | P1=5 | P2=1"_s});
    EXPECT_EQ(mensagens(), QStringList{});
    EXPECT_EQ(F_ParametrosVendaDetalhe, nullptr);
    // Still reads company 1, so the reopening after the save has kept the current row.
    EXPECT_EQ(tela->MainTable.FieldByName(u"PERCENTUAL_LIMITE_TROCA"_s).AsFloat(), 5);
    EXPECT_EQ(host->scalar(u"SELECT PERCENTUAL_LIMITE_TROCA FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s).toDouble(), 5);
    // The text typed into the display columns disappears because the reopened query reads them
    // from the database again.
    EXPECT_NE(tela->MainTable.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"não gravada"_s);
    EXPECT_EQ(tela->MainTable.FieldByName(u"DESC_CATEGORIA_TRANSF"_s).AsString(), u"TRANSFERÊNCIA ENTRE FILIAIS"_s);
}

TEST_F(ParametrosVendaTest, NovoStartsFromTheDefaultsAndSavesTheCompanyChosen) {
    // Company 4 becomes available to ana, and any row it has is deleted. The insert then meets no
    // existing row for that company.
    host::users::defineEmpresas(*host, u"ana"_s, {1, 3, 4});
    host->execute(u"DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s);
    // The same table is checked twice: against the new row while the editor is open, then against
    // the database after the save. An empty QVariant stands for a column that must stay Null.
    const struct { const char* coluna; QVariant valor; } casos[] = {
        {"ESPECIE", u"NF"_s}, {"SERIE", u"1"_s}, {"ESPECIE_NOTA_FRETE", u"CTRC"_s}, {"SERIE_NOTA_FRETE", u"U"_s},
        {"PESO_MINIMO_EXPEDICAO", 60}, {"PESO_MAXIMO_EXPEDICAO", 40}, {"PESO_LIMITE_EXPEDICAO", 100},
        {"TIPO_MONITORAMENTO", u"DRI"_s}, {"LAYOUT_EXPORTACAO_DADOS", 1}, {"EXIBIR_PEDIDO_NOTA_AVULSA", u"0"_s},
        {"TARA_RECEPCAO", u"B"_s}, {"VALIDAR_PRODUCAO_EXPEDICAO", 1}, {"RETENCAO_ICMS_FRETE_ALIQUOTA", QVariant()},
        {"HR_EXECUCAO_JOB_CANCEL_PEDIDO", 0.25},
    };
    dialogos.setOnShown([&](QWidget&) {
        for (const auto& c : casos)
            EXPECT_EQ(tela->MainTable.FieldByName(QLatin1String(c.coluna)).Value(), c.valor) << c.coluna;
        // This default is the text "0", not a number, so the type is checked as well as the value.
        EXPECT_EQ(tela->MainTable.FieldByName(u"EXIBIR_PEDIDO_NOTA_AVULSA"_s).Value().typeId(), QMetaType::QString);
        EXPECT_EQ(tela->MainTable.FieldByName(u"UTILIZA_NOTIFICACAO_LIB_PRECO"_s).Value(), 0);
        // the hour texts stay empty until the row is saved and read again
        EXPECT_TRUE(tela->MainTable.FieldByName(u"DESC_HR_EXECUCAO_CANCEL_PED"_s).IsNull());
        auto* combo = F_ParametrosVendaDetalhe->DBLookupComboBox1;
        const int item = combo->findData(4);
        ASSERT_GE(item, 0);
        EXPECT_TRUE(combo->itemText(item).startsWith(u"(04) "_s));
        combo->setCurrentIndex(item);
        // In Qt, setCurrentIndex does not emit activated, which is kept for a choice made by the
        // user. The test emits it to have the company choice handled as a real one.
        emit combo->activated(item);
        // The defaults alone do not satisfy the save. For example, the rural-producer series
        // defaults to "1" but must lie between 920 and 969, so 920 is typed.
        testsupport::preencheNovaLinha(*F_ParametrosVendaDetalhe);
        F_ParametrosVendaDetalhe->B_Grava->click();
    });
    tela->btnNovo->click();
    EXPECT_EQ(mensagens(), QStringList{});
    ASSERT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s).toInt(), 1);
    for (const auto& c : casos)
        EXPECT_EQ(host->scalar(u"SELECT %1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 4"_s.arg(QLatin1String(c.coluna))), c.valor)
            << c.coluna;
    // Companies 1, 3 and the new 4.
    EXPECT_EQ(tela->cxGridParametrosDBTV.rowCount(), 3);
    ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 4));
    // The hour is stored as a fraction of a day: 0.25 × 24 = 6 hours, shown as 06:00 once the row
    // has been read again.
    EXPECT_EQ(tela->MainTable.FieldByName(u"DESC_HR_EXECUCAO_CANCEL_PED"_s).AsString(), u"06:00"_s);
}

// A row made by the tests' builder goes through the editor's save unchanged.
TEST_F(ParametrosVendaTest, BuilderRowSavesThroughTheEditor) {
    testsupport::gravaParametros(*host, 1);
    // SetUp opened the list before the builder wrote the row, so it must be read again for the
    // editor to work on the new values.
    tela->btnLocalizaClick();
    dialogos.setOnShown([&](QWidget&) { F_ParametrosVendaDetalhe->B_Grava->click(); });
    tela->btnAltera->click();
    EXPECT_EQ(mensagens(), QStringList{});
    // No field was changed in the editor, so the save passes its checks and sends no UPDATE.
    EXPECT_EQ(comandos, QStringList{});
    EXPECT_EQ(host->scalar(u"SELECT ESPECIE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s), u"NF"_s);
}

// Codes pointing nowhere leave their descriptions Null; the Multi CT-e account never hides a row.
TEST_F(ParametrosVendaTest, DisplayColumnsFollowTheRowsCodes) {
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET CATEGORIA_TRANSFERENCIA = 999, MULTICTE_CONTA_CONTABIL = '4.1.2.05' WHERE CODIGO_EMPRESA = 3"_s);
    // Changing the account's code leaves the one named by company 1's row without a match, which
    // the last case below expects as a Null description.
    host->execute(u"UPDATE TARVO_FIS.CONTA_CONTABIL SET CONTA = '9.9.9' WHERE CODIGO_CONTA_CONTABIL = 2"_s);
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET MULTICTE_CONTA_CONTABIL = '2.1.3.01' WHERE CODIGO_EMPRESA = 2"_s);
    // Company 2 is added to ana's companies to bring its row into the list. The count of 3 then
    // proves that a code without a match does not drop its row.
    host::users::defineEmpresas(*host, u"ana"_s, {1, 2, 3});
    tela->btnLocalizaClick();
    EXPECT_EQ(empresas().size(), 3);
    const struct { int empresa; const char* coluna; QVariant valor; } casos[] = {
        {1, "DESC_CATEGORIA_TRANSF", u"TRANSFERÊNCIA ENTRE FILIAIS"_s},
        {3, "DESC_CATEGORIA_TRANSF", QVariant()},
        {1, "RAZAO_SOCIAL_TRANSPORTADORA", host->scalar(u"SELECT RAZAO_SOCIAL FROM TARVO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = 1"_s)},
        {1, "CODIGO_ESPECIE_MEIA_NOTA", u"DP"_s},
        {1, "CODIGO_CONDICAO_PAGTO_RE", 1},
        // an account of company 2 on company 3's row: listed, no description
        {3, "DESCR_CONTA_CONTABIL_MC", QVariant()},
        // company 2 is a branch of company 1, whose account it names
        {2, "DESCR_CONTA_CONTABIL_MC", u"ICMS ST ANTECIPADO A RECOLHER"_s},
        // the account of company 1 itself is gone
        {1, "DESCR_CONTA_CONTABIL_MC", QVariant()},
    };
    for (const auto& c : casos) {
        // Locate makes the company's row current, and FieldByName reads from that row.
        ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, c.empresa));
        EXPECT_EQ(tela->MainTable.FieldByName(QLatin1String(c.coluna)).Value(), c.valor) << c.empresa << " " << c.coluna;
    }
}

TEST_F(ParametrosVendaTest, ComputedDisplayColumns) {
    // With the table emptied first, job 57 is the only one. Company 1 points to it and gets its
    // dates; company 3 points to 58 and gets Null.
    host->execute(u"DELETE FROM DBA_JOBS"_s);
    host->execute(u"INSERT INTO DBA_JOBS (JOB, WHAT, NEXT_DATE, INTERVAL, LAST_DATE) VALUES (57, 'x', TIMESTAMP '2024-03-11 06:30:00', 'y', TIMESTAMP '2024-03-10 06:30:00')"_s);
    // 0.2708333 of a day is 389.99995 minutes, just short of 06:30, so the expected text depends
    // on rounding; cutting off the seconds would give 06:29. The three ALMOXARIFADO_PRODUTO
    // columns cover a code without a registered link (3), one with a link (1) and Null.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET HR_EXECUCAO_JOB_CANCEL_PEDIDO = 0.2708333, NUMERO_JOB_PONTUALIDADE = 57, "
                  "CODIGO_EMPRESA_LOCAL = NULL, ALMOXARIFADO_PRODUTO_1 = 3, ALMOXARIFADO_PRODUTO_2 = 1, ALMOXARIFADO_PRODUTO_3 = NULL, "
                  "ID_AUTO_TEXTO_LIBERACAO_PRECO = NULL WHERE CODIGO_EMPRESA = 1"_s);
    // A filled text id turns UTILIZA_NOTIFICACAO_LIB_PRECO into 1, while the Null on company 1
    // gives 0.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET NUMERO_JOB_PONTUALIDADE = 58, CODIGO_EMPRESA_LOCAL = 3, "
                  "ID_AUTO_TEXTO_LIBERACAO_PRECO = 4 WHERE CODIGO_EMPRESA = 3"_s);
    tela->btnLocalizaClick();
    const struct { int empresa; const char* coluna; QVariant valor; } casos[] = {
        {1, "DESC_HR_EXECUCAO_CANCEL_PED", u"06:30"_s},
        {1, "DESC_PROXIMA_EXEC_PONTUALIDADE", QDateTime(QDate(2024, 3, 11), QTime(6, 30))},
        {1, "DESC_ULTIMA_EXEC_PONTUALIDADE", QDateTime(QDate(2024, 3, 10), QTime(6, 30))},
        {3, "DESC_PROXIMA_EXEC_PONTUALIDADE", QVariant()},
        {3, "DESC_ULTIMA_EXEC_PONTUALIDADE", QVariant()},
        {1, "EMPRESA_LOCAL", u"A Empresa Local será a mesma do título"_s},
        {3, "EMPRESA_LOCAL", host->scalar(u"SELECT RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3"_s)},
        {1, "DESCRICAO_DBLINK01", u"DBLink não cadastrado!"_s},
        {1, "DESCRICAO_DBLINK02", u"UNIDADE_GOIANIA"_s},
        {1, "DESCRICAO_DBLINK03", QVariant()},
        {1, "DESCRICAO_ALMOX_PRODUTO_02", u"CÂMARA DE RESFRIADOS"_s},
        {1, "UTILIZA_NOTIFICACAO_LIB_PRECO", 0},
        {3, "UTILIZA_NOTIFICACAO_LIB_PRECO", 1},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, c.empresa));
        const auto campo = tela->MainTable.FieldByName(QLatin1String(c.coluna));
        // Dates are compared through AsDateTime. The Null dates expected for company 3 hold no
        // QDateTime and take the other branch, as plain values.
        if (c.valor.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(campo.AsDateTime(), c.valor.toDateTime()) << c.empresa << " " << c.coluna << ": " << qPrintable(campo.AsString());
        else
            EXPECT_EQ(campo.Value(), c.valor) << c.empresa << " " << c.coluna << ": " << qPrintable(campo.AsString());
    }
}

// After open: the key alone locates the row, display columns are neither written nor required,
// and the fields carry their display formats.
TEST_F(ParametrosVendaTest, UpdateFlagsAndDisplayFormatsAfterOpen) {
    using platform::db::ProviderFlag;
    const auto& q = tela->MainTable;
    EXPECT_TRUE(q.FieldByName(u"CODIGO_EMPRESA"_s).providerFlags().testFlag(ProviderFlag::InKey));
    // Ordinary columns are written but stay out of the WHERE, which leaves the key alone to find
    // the row.
    EXPECT_FALSE(q.FieldByName(u"ESPECIE"_s).providerFlags().testFlag(ProviderFlag::InWhere));
    EXPECT_TRUE(q.FieldByName(u"ESPECIE"_s).providerFlags().testFlag(ProviderFlag::InUpdate));
    for (const char* exibida : {"RAZAO_SOCIAL", "DESCR_CONTA_CONTABIL_MC", "DESCRICAO_DBLINK10", "UTILIZA_NOTIFICACAO_LIB_PRECO"})
        EXPECT_EQ(q.FieldByName(QLatin1String(exibida)).providerFlags(), platform::db::ProviderFlags{}) << exibida;
    EXPECT_TRUE(q.FieldByName(u"SEPARACAO_PRODUTOS_POR_LOTE"_s).providerFlags().testFlag(ProviderFlag::InUpdate));
    // The table has this column, but the list's query does not bring it;
    // Q_ObservacaoBloqueioDevolucao reads it separately.
    EXPECT_FALSE(q.HasField(u"OBSERVACAO"_s));
    EXPECT_EQ(q.FieldByName(u"VALOR_MINIMO_BOLETO"_s).DisplayFormat(), u"R$###,###,##0.00"_s);
    EXPECT_EQ(q.FieldByName(u"PESO_MEDIO_GANCHO"_s).DisplayFormat(), u"###,###,##0.000"_s);
    EXPECT_EQ(q.FieldByName(u"ESPECIE"_s).DisplayFormat(), QString());

    // A label without a mask of its own shows the field with the field's.
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET VALOR_MINIMO_BOLETO = 1234.5 WHERE CODIGO_EMPRESA = 1"_s);
    tela->btnLocalizaClick();
    platform::ui::DataLabel rotulo;
    rotulo.setDataSource(&tela->MainTable, u"VALOR_MINIMO_BOLETO"_s);
    // In the mask, comma and point mark the grouping and decimal places, and the text uses the
    // Brazilian signs for them: 1234.5 becomes R$1.234,50.
    EXPECT_EQ(rotulo.text(), u"R$1.234,50"_s);
}

TEST_F(ParametrosVendaTest, ObservationViewReadsTheCurrentCompany) {
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET OBSERVACAO = 'devolução pendente' WHERE CODIGO_EMPRESA = 3"_s);
    // MainTable must stand on company 3 before the view is opened, since the view follows the
    // current row.
    ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 3));
    tela->Q_ObservacaoBloqueioDevolucao.Open();
    EXPECT_EQ(tela->Q_ObservacaoBloqueioDevolucao.FieldByName(u"OBSERVACAO"_s).AsString(), u"devolução pendente"_s);
    EXPECT_EQ(tela->Q_ObservacaoBloqueioDevolucao.FieldByName(u"ID_SETOR_INDUSTRIA"_s).AsInteger(), 1);
}

TEST_F(ParametrosVendaTest, BillingMethodMFromTheHostsConfiguration) {
    host->execute(u"UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = 'METODO_N'"_s);
    EXPECT_FALSE(tela->Fn_CalculoFaturamentoMetodoM());
    host->execute(u"UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = 'METODO_M'"_s);
    // The same window answers differently after the second UPDATE, so the setting is read at each
    // call and not kept from the first.
    EXPECT_TRUE(tela->Fn_CalculoFaturamentoMetodoM());
}

}  // namespace
