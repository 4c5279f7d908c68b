// The invoice pages of the editor tab "Faturamento": product groups taken out of stock on invoice
// import, DANFE substitution fields and history, products giving the volume count, freight
// retention and the freight modalities with their sub-form.
#include "aba_faturamento_fixture.h"
#include "platform/text/printers.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalheHistoricoDadosAdicionais.h"
#include "U_ParametrosVendaDetalheModalidadeFrete.h"
#include "aba_faturamento_notas.h"
#include "mensagens_editor.h"

#include "ui/data_controls.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

// Fixture for the pages that open windows. SetUp installs one handler that answers them as they
// show: the search takes `escolha` and reports its rows in `oferecidos`, and other windows go to
// `outra`. A test sets these members before the click that opens the window.
struct PaginasNotas : testsupport::AbaFaturamentoTela {
    QStringList oferecidos;
    QString escolha;
    // Any window other than the search (a sub-form).
    std::function<void(QWidget&)> outra;

    void SetUp() override {
        AbaFaturamentoTela::SetUp();
        // The members are read when a window shows, not when the handler is installed, so a test
        // may change `escolha` or `outra` between clicks. The test for `outra` matters because
        // calling an empty std::function throws.
        dialogos.setOnShown([this](QWidget& janela) {
            if (qobject_cast<TF_PesquisaGlobalXE*>(&janela))
                testsupport::respondePesquisa(escolha, oferecidos);
            else if (outra)
                outra(janela);
        });
    }

    // Shows the tab "Faturamento" and the page `pagina` of its page control.
    void entra(const QString& pagina) {
        ed->PageControl1->setCurrentWidget(ed->controle(u"TabSheet5"_s));
        auto* paginas = ed->controle<QTabWidget>(u"PageControl4"_s);
        // QTabWidget signals a page change only when the current page differs. Going through index
        // 0 makes the move to `pagina` a real change even if that page was already showing, so
        // code that runs on entering it runs again.
        paginas->setCurrentIndex(0);
        paginas->setCurrentWidget(ed->controle(pagina));
    }
    void clica(const QString& botao) { ed->controle<QAbstractButton>(botao)->click(); }
    // Types into a data edit and leaves it as a person would; the messages shown.
    QString digita(platform::ui::DataEdit* e, const QString& texto) {
        // Cleared first, so the returned text holds just the messages raised by this one edit.
        dialogos.clearShown();
        testsupport::digitaESai(e, texto);
        return mensagens();
    }
    QString digita(const QString& edit, const QString& texto) { return digita(ed->controle<platform::ui::DataEdit>(edit), texto); }
    Query& lista(const QString& nome) { return *ed->dataset(nome); }
    QString mensagens() const {
        QStringList linhas;
        // A log line is the kind of dialog, a tab and the text. Lines of other kinds are dropped,
        // so a search window in the log does not disturb a comparison; with no message the result
        // is an empty string.
        for (const QString& l : dialogos.logLines())
            if (l.startsWith(u"ERROR\t"_s) || l.startsWith(u"WARNING\t"_s) || l.startsWith(u"CONFIRMATION\t"_s))
                linhas << l;
        return linhas.join(u'\n');
    }
    // First column of the result, in query order, as text. It runs on `host` and not on the
    // editor's datasets, so it shows what has reached the database.
    QStringList coluna(const QString& sql) {
        QStringList valores;
        for (const auto& registro : host->run(sql).rows)
            valores << registro[0].toString();
        return valores;
    }
};

// The editor is not saved anywhere in this test: the flags are read back by SQL after each action,
// which shows that the buttons and the grid write by themselves.
TEST_F(PaginasNotas, GroupFlagsAreWrittenAtOnceAndRowsCannotBeAdded) {
    // Five groups of families with a warehouse (two ticked); family 13 has none.
    host->execute(u"INSERT INTO TARVO_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) VALUES "
                  "(11, 113, 'CORTES TEMPERADOS', 1), (12, 122, 'MIÚDOS RESFRIADOS', 1)"_s);
    // The CASE also writes 0 to the groups left out, so the start is known for the whole table:
    // 111 and 121 ticked, the rest not.
    host->execute(u"UPDATE TARVO_MAT.GRUPO SET BAIXA_ESTOQUE_IMPORTACAO_NOTA = CASE WHEN CODIGO_GRUPO IN (111, 121) "
                  "THEN 1 ELSE 0 END"_s);
    // Reads all groups, not just the five listed on the page, so a button that also changed a
    // group of family 13 would show up here.
    const QString marcados = u"SELECT CODIGO_GRUPO FROM TARVO_MAT.GRUPO WHERE BAIXA_ESTOQUE_IMPORTACAO_NOTA = 1 "
                             "ORDER BY CODIGO_GRUPO"_s;
    mostra({{u"GERA_ESTOQUE_IMPORTACAO_NOTA"_s, 1}});
    entra(faturamento_notas::kImportacao);
    Query& q = lista(u"Q_GeraSaidaEstoque"_s);
    ASSERT_TRUE(q.Active());
    ASSERT_EQ(q.RecordCount(), 5);
    EXPECT_TRUE(ed->controle(u"cxGrid1"_s)->isEnabled());

    // Inverting {111, 121} among 111, 112, 113, 121 and 122 leaves 112, 113 and 122.
    clica(u"btnInverterGrupos"_s);
    EXPECT_EQ(coluna(marcados), (QStringList{u"112"_s, u"113"_s, u"122"_s}));
    clica(u"btnMarcarTodosGrupos"_s);
    EXPECT_EQ(coluna(marcados).size(), 5);
    clica(u"btnDesmarcarTodosGrupos"_s);
    EXPECT_TRUE(coluna(marcados).isEmpty());

    // A tick in the grid is written at once.
    auto* grade = ed->controle<QTableView>(u"cxGrid1"_s);
    // Rows count from zero: in the order 111, 112, 113, 121, 122, row 3 is group 121. The buttons
    // have just cleared the flags, so it must be the one group found.
    grade->model()->setData(grade->model()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(coluna(marcados), QStringList{u"121"_s});
    // Back in Browse, so the tick leaves no edit pending on the dataset.
    EXPECT_EQ(q.State(), platform::db::DataSetState::Browse);

    // Inserting adds nothing, from the keyboard or otherwise.
    const int grupos = host->scalar(u"SELECT COUNT(*) FROM TARVO_MAT.GRUPO"_s).toInt();
    QTest::keyClick(grade, Qt::Key_Insert);
    // The dataset itself refuses the new row by raising Abort, so the rule holds for code that
    // appends without the grid.
    EXPECT_THROW(q.Append(), platform::Abort);
    EXPECT_EQ(q.RecordCount(), 5);
    // The table is counted as well as the dataset, because a row outside the page's query would
    // not change RecordCount.
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_MAT.GRUPO"_s).toInt(), grupos);

    // Unticking "Gerar Saída do Estoque" closes the page's controls.
    clica(u"DBCheckBox63"_s);
    for (const QString& c : {u"DBEdit93"_s, u"SpeedButton43"_s, u"pnlEtqOV"_s, u"cxGrid1"_s})
        EXPECT_FALSE(ed->controle(c)->isEnabled()) << c.toStdString();
}

TEST_F(PaginasNotas, ImportWarehouseMustExist) {
    mostra();
    EXPECT_EQ(digita(u"DBEdit93"_s, u"99"_s), u"ERROR\t"_s + mensagens::AlmoxarifadoNaoCadastrado);
    // The refused 99 is not kept: the field ends null, and the next valid code fills in the name.
    EXPECT_TRUE(campo(u"ALMOXARIFADO_ESTOQUE_NOTA"_s).isNull());
    EXPECT_EQ(digita(u"DBEdit93"_s, u"2"_s), QString());
    EXPECT_EQ(campo(u"NOME_ALMOXARIFADO_ESTOQUE_NOTA"_s).toString(), u"CÂMARA DE CONGELADOS"_s);
}

TEST_F(PaginasNotas, SubstitutionFieldsGoInAtTheCaret) {
    mostra({{u"DADOS_ADICIONAIS_DANFE"_s, u"AB"_s}});
    auto* memo = ed->controle<platform::ui::DataMemo>(u"mmDados"_s);
    // Selects from `inicio` to `fim`, then picks `campo` in the search. The first setPosition
    // moves caret and anchor together and the second drags the caret alone, so equal positions
    // give a bare caret. The parameter hides the fixture's campo() inside the lambda.
    const auto escolhe = [&](const QString& campo, int inicio, int fim) {
        QTextCursor c = memo->textCursor();
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
        escolha = campo;
        clica(u"bAdicionaVariavelDados"_s);
    };
    escolhe(u"<trecho_observacoes_consumidor_final>"_s, 1, 1);
    EXPECT_TRUE(oferecidos.contains(u"<trecho_observacoes_consumidor_final>"_s)) << oferecidos.join(u' ').toStdString();
    // The excerpt entry is not inserted under its own name. It becomes a start and an end marker
    // with a space between, here placed between A and B.
    const QString esperado = u"A<inicio_trecho_consumidor_final> <final_trecho_consumidor_final>B"_s;
    EXPECT_EQ(memo->toPlainText(), esperado);
    // The caret stops before the end marker, so that further typing falls inside the excerpt: 1
    // for A, 32 for the start marker and 1 for the space give position 34.
    EXPECT_EQ(memo->textCursor().position(), esperado.indexOf(u"<final_trecho_consumidor_final>"_s));

    // Another field replaces the selection; F3 in the memo opens the same search.
    escolhe(u"<numero_pedido>"_s, 0, 1);
    EXPECT_TRUE(memo->toPlainText().startsWith(u"<numero_pedido><inicio_trecho_consumidor_final>"_s));
    // Emptied so that the count of four comes from the search opened by F3 and not from the
    // earlier ones.
    oferecidos.clear();
    escolha.clear();
    QTest::keyClick(memo, Qt::Key_F3);
    EXPECT_EQ(oferecidos.size(), 4);
}

TEST_F(PaginasNotas, HistoryPutsTheChosenVersionIntoTheMemoOnly) {
    mostra({{u"DADOS_ADICIONAIS_DANFE"_s, u"ATUAL"_s}});
    auto* memo = ed->controle<platform::ui::DataMemo>(u"mmDados"_s);
    QStringList versoes;
    int linhaEscolhida = 1;
    // Stands for the user in the history window: it checks the memo pop-up, collects the versions
    // in the order listed, selects a row and confirms. A failed ASSERT leaves this lambda only, so
    // the checks after the click still run.
    outra = [&](QWidget& janela) {
        auto* h = qobject_cast<TF_ParametrosVendaDetalheHistoricoDadosAdicionais*>(&janela);
        ASSERT_NE(h, nullptr);
        // "Versão Anterior" opens the whole version in a read-only memo pop-up of 436 x 160.
        auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(h->cxGrid1->model());
        EXPECT_EQ(modelo->columnEditor(modelo->columnOf(u"VERSAO"_s)), platform::ui::ColumnEditor::MemoView);
        if (modelo->rowCount() > 0) {
            const QModelIndex celula = modelo->index(0, modelo->columnOf(u"VERSAO"_s));
            // The cell is made current and then edited, which creates the pop-up as a child of the
            // grid; that is why findChild can reach it. Row 0 holds the newest version.
            h->cxGrid1->setCurrentIndex(celula);
            h->cxGrid1->edit(celula);
            auto* popup = h->cxGrid1->findChild<QPlainTextEdit*>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->size(), QSize(436, 160));
            EXPECT_TRUE(popup->isReadOnly());
            EXPECT_EQ(popup->toPlainText(), u"Pedido <numero_pedido> OC <ordem_compra>"_s);
        }
        versoes.clear();
        for (h->Q_historico.First(); !h->Q_historico.Eof(); h->Q_historico.Next())
            versoes << h->Q_historico.FieldByName(u"VERSAO"_s).AsString();
        // Done after the loop, because walking to Eof moves the dataset. With two versions row 1
        // is the older one; with none, 0 < 0 is false and the window is confirmed without a
        // selection.
        if (linhaEscolhida < versoes.size())
            h->cxGrid1->selectRow(linhaEscolhida);
        h->B_Grava->click();
    };
    clica(u"b_modificaDanfe"_s);
    // Newest first.
    EXPECT_EQ(versoes, (QStringList{u"Pedido <numero_pedido> OC <ordem_compra>"_s, u"Pedido <numero_pedido>"_s}));
    EXPECT_EQ(memo->toPlainText(), u"Pedido <numero_pedido>"_s);
    EXPECT_EQ(campo(u"DADOS_ADICIONAIS_DANFE"_s).toString(), u"Pedido <numero_pedido>"_s);
    // The chosen version is in the memo and in the editor's record, while the table keeps the old
    // text because nothing has been saved.
    EXPECT_EQ(host->scalar(u"SELECT DADOS_ADICIONAIS_DANFE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s).toString(),
              u"ATUAL"_s);

    // A company without history: the memo keeps its text.
    host->execute(u"DELETE FROM TARVO.PARAMETRO_LOG"_s);
    ed->escreve(u"DADOS_ADICIONAIS_DANFE"_s, u"MANTIDO"_s);
    linhaEscolhida = 0;
    clica(u"b_modificaDanfe"_s);
    EXPECT_TRUE(versoes.isEmpty());
    EXPECT_EQ(memo->toPlainText(), u"MANTIDO"_s);
}

TEST_F(PaginasNotas, VolumeProductsAreAddedAndRemovedByTheirFlag) {
    const QString comVolume = u"SELECT SEQUENCIAL_PRODUTO FROM TARVO_VEN.PRODUTO WHERE ASSUME_VOLUME_NOTA = 1 "
                              "ORDER BY SEQUENCIAL_PRODUTO"_s;
    mostra();
    entra(faturamento_notas::kVolume);
    Query& q = lista(u"Q_VolumeProduto"_s);
    ASSERT_EQ(q.RecordCount(), 1);

    escolha = u"2"_s;
    clica(u"btnAdicionaProdutoVolume"_s);
    // Product 1 already has the flag, so the search must not offer it again.
    EXPECT_FALSE(oferecidos.contains(u"1"_s));
    EXPECT_EQ(coluna(comVolume), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(q.RecordCount(), 2);

    // The delete button works on the current row, so product 2 is located first. The answer is
    // queued before the click because the confirmation opens during it.
    ASSERT_TRUE(q.Locate(u"SEQUENCIAL_PRODUTO"_s, 2));
    dialogos.clearShown();
    dialogos.enqueue(u"No"_s);
    clica(u"btnExcluiProdutoVolume"_s);
    EXPECT_EQ(mensagens(), u"CONFIRMATION\t"_s + mensagens::DesejaExcluirORegistro);
    EXPECT_EQ(coluna(comVolume).size(), 2);
    // Located again, so the second attempt does not depend on where the refused one left the
    // cursor.
    ASSERT_TRUE(q.Locate(u"SEQUENCIAL_PRODUTO"_s, 2));
    dialogos.enqueue(u"Yes"_s);
    clica(u"btnExcluiProdutoVolume"_s);
    EXPECT_EQ(coluna(comVolume), QStringList{u"1"_s});
    // Removing a product from the list clears its flag; the product row itself must stay.
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 2"_s).toInt(), 1);
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST_F(PaginasNotas, FreightRetentionRulesAndCfop) {
    mostra({{u"FECHAMENTO_FRETE_FATURAMENTO"_s, 1}, {u"RETENCAO_ICMS_FRETE"_s, 1}, {u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s, 12},
            {u"RETENCAO_ICMS_FRETE_CFOP"_s, 6352}});
    auto* aliquota = ed->controle<platform::ui::DataEdit>(u"edtAliquotaICMSFrete"_s);
    EXPECT_FALSE(aliquota->isDataReadOnly());
    EXPECT_EQ(campo(u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s).toDouble(), 12);

    EXPECT_EQ(digita(u"edtCFOPICMSFrete"_s, u"1352"_s), u"ERROR\t"_s + mensagens::NaturezaSaidaNaoEncontrada);
    // A refused code empties the field, even though it held 6352 when the editor opened.
    EXPECT_TRUE(campo(u"RETENCAO_ICMS_FRETE_CFOP"_s).isNull());
    EXPECT_EQ(digita(u"edtCFOPICMSFrete"_s, u"5352"_s), QString());
    EXPECT_EQ(campo(u"RETENCAO_ICMS_FRETE_CFOP_DESC"_s).toString(), u"PRESTAÇÃO DE SERVIÇO DE TRANSPORTE - DENTRO DO ESTADO"_s);

    clica(u"chkRetencaoICMSFrete"_s);
    // Unticking retention locks the rate and clears rate, code and description together, so no
    // values of a retention that is switched off remain.
    EXPECT_TRUE(aliquota->isDataReadOnly());
    for (const QString& c : {u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s, u"RETENCAO_ICMS_FRETE_CFOP"_s, u"RETENCAO_ICMS_FRETE_CFOP_DESC"_s})
        EXPECT_TRUE(campo(c).isNull()) << c.toStdString();
    clica(u"chkRetencaoICMSFrete"_s);
    EXPECT_FALSE(aliquota->isDataReadOnly());
    // Ticking again starts from 0; the earlier 12 does not come back.
    EXPECT_EQ(campo(u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s).toDouble(), 0);

    // No freight closing at invoicing: neither automatic freight nor retention.
    ed->escreve(u"CALCULA_FRETE_AUTOMATICO"_s, 1);
    clica(u"DBCheckBox37"_s);
    // Automatic freight was set to 1 just before and retention was ticked again above, so both
    // zeros result from this click.
    EXPECT_EQ(campo(u"CALCULA_FRETE_AUTOMATICO"_s).toInt(), 0);
    EXPECT_EQ(campo(u"RETENCAO_ICMS_FRETE"_s).toInt(), 0);
    EXPECT_TRUE(campo(u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s).isNull());
    EXPECT_FALSE(ed->controle(u"DBCheckBox52"_s)->isEnabled());
    EXPECT_FALSE(ed->controle(u"chkRetencaoICMSFrete"_s)->isEnabled());
    EXPECT_TRUE(aliquota->isDataReadOnly());

    // Entering "Frete" shows its page "Geral".
    auto* frete = ed->controle<QTabWidget>(u"PageControlFreteFaturamento"_s);
    // Another page is chosen first, so that entering "Frete" has something to put back.
    frete->setCurrentIndex(1);
    entra(faturamento_notas::kFrete);
    EXPECT_EQ(frete->currentWidget()->objectName(), u"TabSheetFreteGeral"_s);
}

TEST_F(PaginasNotas, FreightModalitiesAreEditedInTheirSubForm) {
    mostra();
    Query& q = lista(u"Q_ModalidadeFrete"_s);
    QStringList codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << q.FieldByName(u"CODIGO_MODALIDADE_FRETE"_s).AsString() + u' ' +
                       q.FieldByName(u"TIPO_TRANSPORTE_DESC"_s).AsString();
    // The codes are text but are listed in numeric order, with 10 after 9 and not after 1. Code 9
    // has no kind of transport and shows a dash.
    EXPECT_EQ(codigos, (QStringList{u"0 Terceiro"_s, u"1 Terceiro"_s, u"2 Terceiro"_s, u"3 Próprio"_s, u"4 Próprio"_s,
                                    u"9 -"_s, u"10 Próprio"_s}));
    EXPECT_EQ(ed->controle<QComboBox>(u"dblkModalidadeFrete"_s)->count(), 6);

    QStringList vistas;
    QString codigo;
    // Saves twice in one opening, first without a transport type and then with one, and adds the
    // messages of each attempt to `vistas`. It captures `codigo` by reference, so the test changes
    // the code between openings.
    outra = [&](QWidget& janela) {
        auto* sub = qobject_cast<TF_ParametrosVendaDetalheModalidadeFrete*>(&janela);
        ASSERT_NE(sub, nullptr);
        // "Tipo Transporte" in three columns: the items side by side.
        const auto itens = sub->DBRadioGroup1->findChildren<QRadioButton*>();
        ASSERT_EQ(itens.size(), 3);
        EXPECT_EQ(sub->DBRadioGroup1->columns(), 3);
        EXPECT_EQ(itens[0]->y(), itens[2]->y());
        EXPECT_LT(itens[0]->x(), itens[1]->x());
        EXPECT_LT(itens[1]->x(), itens[2]->x());
        digita(sub->DBEdit18, codigo);
        digita(sub->DBEdit1, u"ENTREGA EXPRESSA"_s);
        dialogos.clearShown();
        sub->B_Grava->click();
        vistas << mensagens();
        // Index 2 is the third option, which is stored as X.
        sub->DBRadioGroup1->chooseItem(2);
        dialogos.clearShown();
        sub->B_Grava->click();
        vistas << mensagens();
        // Runs only if the window is still open after the second save. An answer queued with no
        // dialog to take it could go to a later question, such as the deletion at the end of the
        // test.
        if (sub->isVisible()) {
            dialogos.enqueue(u"No"_s);
            sub->B_Sair->click();
        }
    };
    codigo = u"5"_s;
    clica(u"btnAdicionaModalidadeFrete"_s);
    // The first save stops at the missing transport type and the second goes through without a
    // message.
    EXPECT_EQ(vistas, (QStringList{u"ERROR\t"_s + mensagens::TipoTransporteModalidadeFrete, QString()}));
    EXPECT_EQ(host->scalar(u"SELECT TIPO_TRANSPORTE FROM TARVO_FIS.MODALIDADE_FRETE_NFE WHERE CODIGO_MODALIDADE_FRETE = '5'"_s),
              u"X"_s);
    EXPECT_EQ(q.RecordCount(), 8);

    // A code already used fails with the database's message and adds nothing.
    vistas.clear();
    codigo = u"9"_s;
    clica(u"btnAdicionaModalidadeFrete"_s);
    // Asserted before indexing: both saves must have run. The second has a transport type, so it
    // gets as far as the database, which refuses the duplicate 9.
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_TRUE(vistas[1].startsWith(u"ERROR\t"_s)) << vistas[1].toStdString();
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_FIS.MODALIDADE_FRETE_NFE"_s).toInt(), 8);
    EXPECT_EQ(q.RecordCount(), 8);

    ASSERT_TRUE(q.Locate(u"CODIGO_MODALIDADE_FRETE"_s, u"10"_s));
    dialogos.enqueue(u"Yes"_s);
    clica(u"btnExcluiModalidadeFrete"_s);
    EXPECT_EQ(host->scalar(u"SELECT COUNT(*) FROM TARVO_FIS.MODALIDADE_FRETE_NFE WHERE CODIGO_MODALIDADE_FRETE = '10'"_s).toInt(), 0);
}

TEST_F(PaginasNotas, ReadOnlyModeLeavesTheSharedListsAlone) {
    host::users::defineDireitos(*host, u"ana"_s, {0, 1, 0});
    mostra({{u"GERA_ESTOQUE_IMPORTACAO_NOTA"_s, 1}});
    // Hidden so that AlteraRegistro shows the editor again, which hands the editor itself to
    // `outra` as the window shown.
    ed->hide();
    bool visto = false;
    outra = [&](QWidget& janela) {
        ASSERT_EQ(&janela, ed.get());
        // Checked after the call: without it the test would pass with none of the checks in this
        // handler having run.
        visto = true;
        entra(faturamento_notas::kImportacao);
        for (const QString& b : {u"btnInverterGrupos"_s, u"btnAdicionaProdutoVolume"_s, u"btnExcluiProdutoVolume"_s,
                                 u"btnAdicionaModalidadeFrete"_s, u"btnExcluiModalidadeFrete"_s})
            EXPECT_FALSE(ed->controle(b)->isEnabled()) << b.toStdString();
        auto* grade = ed->controle<QTableView>(u"cxGrid1"_s);
        ASSERT_GT(grade->model()->rowCount(), 0);
        // The model refuses the change by returning false, and the query at the end confirms that
        // group 111 kept its flag.
        EXPECT_FALSE(grade->model()->setData(grade->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        ed->close();
    };
    ed->AlteraRegistro(*linha);
    EXPECT_TRUE(visto);
    EXPECT_EQ(host->scalar(u"SELECT BAIXA_ESTOQUE_IMPORTACAO_NOTA FROM TARVO_MAT.GRUPO WHERE CODIGO_GRUPO = 111"_s).toInt(), 1);
}

}  // namespace
