// The XE list form and record editor over a small table of their own.
#include "quarnet_fixture.h"

#include "C_DetailGridXE.h"
#include "C_EntryGridXE.h"
#include "U_RotinasBancoXE.h"

#include "db/query.h"
#include "ui/data_controls.h"
#include "ui/query_grid_model.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::db::DataSetState;
using platform::db::ProviderFlag;
using platform::db::ProviderFlags;
using platform::db::Query;

namespace {

const QString kAlterado = u"Dados alterados. Deseja gravar o registro?"_s;

// An editor with an edit on A, a memo on OBS, a check box on ATIVO and a grid over the same rows.
class TelaDetalhe : public TCF_DetailGridXE {
public:
    // The controls and the grid share one query, so a value typed in a control and the grid's
    // current row belong to the same record.
    explicit TelaDetalhe(Query& lista) {
        setWindowTitle(u"Detalhe"_s);
        // The controls are created in the order edtA, mmoObs, ckbAtivo, grdItens, which is Qt's
        // default focus order. The Enter test expects mmoObs to follow edtA, so a new control
        // between them would change its result.
        edtA = new platform::ui::DataEdit(areaCliente());
        edtA->setObjectName(u"edtA"_s);
        edtA->setDataSource(&lista, u"A"_s);
        mmoObs = new platform::ui::DataMemo(areaCliente());
        mmoObs->setObjectName(u"mmoObs"_s);
        mmoObs->setDataSource(&lista, u"OBS"_s);
        ckbAtivo = new platform::ui::DataCheckBox(areaCliente());
        ckbAtivo->setObjectName(u"ckbAtivo"_s);
        ckbAtivo->setDataSource(&lista, u"ATIVO"_s);
        grdItens = new QTableView(areaCliente());
        grdItens->setObjectName(u"grdItens"_s);
        modelo.setQuery(&lista);
        modelo.reload();
        grdItens->setModel(&modelo);
        auto* corpo = new QVBoxLayout(areaCliente());
        for (QWidget* w : std::initializer_list<QWidget*>{edtA, mmoObs, ckbAtivo, grdItens})
            corpo->addWidget(w);
        FirstTabField = edtA;
    }
    platform::ui::DataEdit* edtA;
    platform::ui::DataMemo* mmoObs;
    platform::ui::DataCheckBox* ckbAtivo;
    QTableView* grdItens;
    platform::ui::QueryGridModel modelo;
};

// A query with cached updates over a two-row table, joined to a description from a second table.
// Tests watch three places: the state of lista, the statements collected in comandos and the table
// itself through banco().
struct FormulariosXE : testsupport::QuarnetFixture {
    std::unique_ptr<Query> lista;
    QStringList comandos;

    void SetUp() override {
        // Row 1 has A = 'um', an empty OBS and ATIVO = 1, which the tests use as the starting
        // values. Row 2 has no description, so the LEFT JOIN returns it with a null D.
        host->runScript(uR"(
            CREATE TABLE TARVO.TESTE_XE (K NUMBER(6,0), A VARCHAR2(20), OBS VARCHAR2(200), ATIVO NUMBER(1,0));
            CREATE TABLE TARVO.TESTE_XE_DESCR (K NUMBER(6,0), D VARCHAR2(20));
            INSERT INTO TARVO.TESTE_XE VALUES (1, 'um', NULL, 1);
            INSERT INTO TARVO.TESTE_XE VALUES (2, 'dois', NULL, 0);
            INSERT INTO TARVO.TESTE_XE_DESCR VALUES (1, 'primeiro');
        )"_s);
        conectaAna();
        lista = std::make_unique<Query>(&Global_Library->DBXConnection());
        lista->SQL().setText(u"SELECT T.K, T.A, T.OBS, T.ATIVO, D.D FROM TARVO.TESTE_XE T\n"
                             "LEFT JOIN TARVO.TESTE_XE_DESCR D ON D.K = T.K\nORDER BY T.K"_s);
        lista->setUpdateTable(u"tarvo.teste_xe"_s);
        lista->setCachedUpdates(true);
        // Set before Open(), yet several tests find comandos empty without clearing it: the SELECT
        // is not collected, so an empty list means that nothing was written.
        lista->StatementLog = [this](const QString& sql, const platform::db::Params&) { comandos << sql; };
        lista->Open();
        // The flags belong to the fields of the open query, so this comes after Open(). K becomes
        // the key that the UPDATE searches by.
        TCF_Global_FormXE::SetFlagKey(*lista, {u"K"_s});
        // D comes from the joined table. Without its flags it stays out of the statements written
        // against teste_xe, which has no such column.
        TCF_Global_FormXE::SetFlagField(*lista, {u"D"_s}, {});
    }

    QVariant banco(const QString& sql) { return host->scalar(sql); }
    // The values are prohibitions, in the order insert, update, delete: 1 forbids and 0 allows. So
    // direitos(0, 1, 0) forbids only changing a row.
    void direitos(std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete) {
        host::users::defineDireitos(*host, u"ana"_s, {noInsert, noUpdate, noDelete});
    }
    // Focus and key tests need an active window, hence the wait. The ASSERT leaves only this
    // helper when it fails; the calling test goes on.
    static void mostra(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// One pending edit goes through three saves: refused by a check, failed in the database, and
// written. After a failure the same row must still be in edit, so that the next click can try
// again.
TEST_F(FormulariosXE, GravaKeepsTheRowInEditOnAnyFailureAndEmptiesTheLogOnSuccess) {
    TelaDetalhe tela(*lista);
    // Needed where a test shows the form itself and then clicks B_Grava or closes the window.
    // AlteraRegistro and NovoRegistro are given the query as an argument instead.
    tela.MainTable = lista.get();
    lista->Edit();
    lista->FieldByName(u"A"_s).setValue(u"novo"_s);
    mostra(tela);

    // A before-post check that aborts silently: open, in edit, no transaction, no message.
    lista->BeforePost = [](Query&) { throw platform::Abort(); };
    tela.B_Grava->click();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(lista->State(), DataSetState::Edit);
    // The abort comes before anything is sent, so no open transaction may be left behind to hold
    // locks or swallow the next save.
    EXPECT_FALSE(Global_Library->DBXConnection().inTransaction());
    EXPECT_TRUE(dialogos.shown().isEmpty());

    // The row is gone underneath: the UPDATE touches nothing, is rolled back, the row is back in edit.
    lista->BeforePost = nullptr;
    // Deleted through host and not through lista, so the query still holds its own copy of row 1
    // and has no sign that the row is gone.
    host->execute(u"DELETE FROM TARVO.TESTE_XE WHERE K = 1"_s);
    tela.B_Grava->click();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(lista->State(), DataSetState::Edit);
    EXPECT_FALSE(Global_Library->DBXConnection().inTransaction());
    ASSERT_EQ(dialogos.texts(u"ERROR"_s).size(), 1);
    // The update table was named in lower case in SetUp, so the comparison ignores case.
    EXPECT_TRUE(dialogos.texts(u"ERROR"_s)[0].contains(u"TARVO.TESTE_XE"_s, Qt::CaseInsensitive));

    // Success: one UPDATE of A by K, the log merged, the form closed.
    host->execute(u"INSERT INTO TARVO.TESTE_XE VALUES (1, 'um', NULL, 1)"_s);
    // The failed save sent an UPDATE of its own; without this the list would hold both.
    comandos.clear();
    tela.B_Grava->click();
    EXPECT_FALSE(tela.isVisible());
    EXPECT_FALSE(lista->UpdatesPending());
    // OBS and ATIVO were not changed, so SET names A alone. SetFlagKey took the in-where flag off
    // the other columns, so WHERE names K alone: P1 is 'novo' and P2 is 1.
    EXPECT_EQ(comandos, QStringList{u"UPDATE tarvo.teste_xe SET A = :P1 WHERE K = :P2"_s});
    EXPECT_EQ(banco(u"SELECT A FROM TARVO.TESTE_XE WHERE K = 1"_s), QVariant(u"novo"_s));
}

// What counts is a difference in value, not the fact that a field was assigned. A null pointer, a
// query in browse and a closed query count as unchanged.
TEST_F(FormulariosXE, DataSetAlteradoSeesAChangedField) {
    EXPECT_FALSE(DataSetAlterado(nullptr));
    EXPECT_FALSE(DataSetAlterado(lista.get()));  // browse
    lista->Edit();
    EXPECT_FALSE(DataSetAlterado(lista.get()));
    lista->FieldByName(u"A"_s).setValue(u"um"_s);  // the same text
    EXPECT_FALSE(DataSetAlterado(lista.get()));
    // Row 1 starts with ATIVO = 1, so 0 is a real change.
    lista->FieldByName(u"ATIVO"_s).setValue(0);
    EXPECT_TRUE(DataSetAlterado(lista.get()));
    lista->Cancel();
    lista->Insert();
    // A new row with nothing filled in counts as unchanged, although it is in insert; the first
    // value set turns the answer to true.
    EXPECT_FALSE(DataSetAlterado(lista.get()));
    lista->FieldByName(u"OBS"_s).setValue(u"x"_s);
    EXPECT_TRUE(DataSetAlterado(lista.get()));
    lista->Close();
    EXPECT_FALSE(DataSetAlterado(lista.get()));
}

// Three ways of closing: without a change there is no question, Cancel keeps the form and the
// typed text, and No drops the edit.
TEST_F(FormulariosXE, ClosingAsksOnlyAfterAChange) {
    TelaDetalhe tela(*lista);
    tela.MainTable = lista.get();
    lista->Edit();
    mostra(tela);
    tela.close();  // nothing changed: no question
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(dialogos.texts(u"CONFIRMATION"_s).isEmpty());

    // The same form is shown again, so the row has to be put in edit once more before typing.
    lista->Edit();
    mostra(tela);
    tela.edtA->setFocus();
    // Setting the focus from code selects nothing, so the key is added at the end of the text:
    // 'um' becomes 'umx'.
    QTest::keyClicks(tela.edtA, u"x"_s);
    // The answer is queued beforehand because close() returns only after the question has been
    // answered.
    dialogos.enqueue(u"Cancel"_s);
    tela.close();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(lista->State(), DataSetState::Edit);
    EXPECT_EQ(dialogos.texts(u"CONFIRMATION"_s), QStringList{kAlterado});
    EXPECT_EQ(lista->FieldByName(u"A"_s).AsString(), u"umx"_s);  // the edit handed its text over

    dialogos.enqueue(u"No"_s);
    tela.close();
    EXPECT_FALSE(tela.isVisible());
    // No cancels the edit in the query as well: the field goes from 'umx' back to 'um' and no
    // statement is sent.
    EXPECT_EQ(lista->State(), DataSetState::Browse);
    EXPECT_EQ(lista->FieldByName(u"A"_s).AsString(), u"um"_s);
    EXPECT_TRUE(comandos.isEmpty());
}

// One form instance serves both halves, so the second also proves that the read-only state left by
// the first is undone.
TEST_F(FormulariosXE, NoUpdateMakesTheEditorReadOnlyUntilTheNextNovoRegistro) {
    direitos(0, 1, 0);
    TelaDetalhe tela(*lista);
    // The checks sit in a callback. If the form were never shown they would be skipped without a
    // failure, so the flag proves that they ran.
    bool visto = false;
    dialogos.setOnShown([&](QWidget&) {
        visto = true;
        EXPECT_FALSE(tela.B_Novo->isEnabled());
        EXPECT_FALSE(tela.B_Grava->isEnabled());
        EXPECT_FALSE(tela.Grava1->isEnabled());
        EXPECT_TRUE(tela.B_Sair->isEnabled());
        EXPECT_TRUE(tela.edtA->isReadOnly());
        EXPECT_TRUE(tela.mmoObs->isReadOnly());
        EXPECT_TRUE(tela.ckbAtivo->isDataReadOnly());
        EXPECT_EQ(tela.grdItens->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Row 1 has ATIVO = 1, so the box starts ticked and must still be ticked after the click.
        tela.ckbAtivo->click();  // takes no tick
        EXPECT_TRUE(tela.ckbAtivo->isChecked());
        // Written straight to the field, past the read-only controls. Leaving must still drop the
        // value without asking, because this user could not save it.
        lista->FieldByName(u"A"_s).setValue(u"escrito"_s);
        tela.B_Sair->click();
    });
    tela.AlteraRegistro(*lista);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(dialogos.texts(u"CONFIRMATION"_s).isEmpty());
    EXPECT_EQ(lista->State(), DataSetState::Browse);
    EXPECT_EQ(lista->FieldByName(u"A"_s).AsString(), u"um"_s);
    EXPECT_TRUE(comandos.isEmpty());

    // The rights are changed while the form exists; the next NovoRegistro has to pick them up and
    // open the controls again.
    direitos(0, 0, 0);
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_EQ(lista->State(), DataSetState::Insert);
        EXPECT_TRUE(tela.B_Novo->isEnabled());
        EXPECT_TRUE(tela.B_Grava->isEnabled());
        EXPECT_TRUE(tela.Grava1->isEnabled());
        EXPECT_FALSE(tela.edtA->isReadOnly());
        EXPECT_FALSE(tela.ckbAtivo->isDataReadOnly());
        EXPECT_NE(tela.grdItens->editTriggers(), QAbstractItemView::NoEditTriggers);
    });
    tela.NovoRegistro(*lista);
    EXPECT_EQ(lista->State(), DataSetState::Browse);  // the unsaved row is dropped
    // Still the two rows from SetUp: the insert left no empty row in the query.
    EXPECT_EQ(lista->RecordCount(), 2);
}

TEST_F(FormulariosXE, RightsRefuseDeletingAndInserting) {
    // Inserting and deleting are forbidden, changing is allowed.
    direitos(1, 0, 1);
    TelaDetalhe tela(*lista);
    tela.ExcluiRegistro(*lista, true);
    EXPECT_EQ(dialogos.texts(u"ERROR"_s),
              QStringList{u"OPERAÇÃO NÃO PERMITIDA! Usuário sem permissão para excluir o registro. Por favor verifique."_s});
    // The right is checked before the delete question, so a user without it sees the refusal
    // alone.
    EXPECT_TRUE(dialogos.texts(u"CONFIRMATION"_s).isEmpty());
    EXPECT_EQ(banco(u"SELECT COUNT(*) FROM TARVO.TESTE_XE"_s).toInt(), 2);

    TCF_EntryGridXE listaForm;
    listaForm.MainTable.SQL().setText(u"SELECT K, A FROM TARVO.TESTE_XE"_s);
    listaForm.MainTable.Open();
    // Opening the query enables the button by itself. The rights take effect when the form is
    // shown, so the same button is checked before and after mostra().
    EXPECT_TRUE(listaForm.btnNovo->isEnabled());
    mostra(listaForm);
    EXPECT_FALSE(listaForm.btnNovo->isEnabled());
    EXPECT_FALSE(listaForm.Novo1->isEnabled());
    EXPECT_FALSE(listaForm.btnExclui->isEnabled());
    EXPECT_TRUE(listaForm.btnAltera->isEnabled());
}

// The buttons are updated as the query opens and as its last row goes, without the form being
// shown.
TEST_F(FormulariosXE, ListButtonsFollowTheRows) {
    TCF_EntryGridXE f;
    // Both buttons are hidden but enabled, so the later checks can tell a hidden button that is
    // left alone from one that is switched with the rows.
    f.btnFiltro->setVisible(false);
    f.btnFiltro->setEnabled(true);
    f.btnImprime->setVisible(false);
    f.btnImprime->setEnabled(true);
    f.MainTable.SQL().setText(u"SELECT K, A FROM TARVO.TESTE_XE WHERE K = 1"_s);
    f.MainTable.Open();
    EXPECT_TRUE(f.btnAltera->isEnabled());
    EXPECT_TRUE(f.btnExclui->isEnabled());
    // The delete below is written to this table by this key, so both are set before ExcluiRegistro
    // is called.
    f.MainTable.setUpdateTable(u"TARVO.TESTE_XE"_s);
    f.MainTable.setKeyFields({u"K"_s});
    f.MainTable.setCachedUpdates(true);

    TelaDetalhe tela(f.MainTable);
    tela.ExcluiRegistro(f.MainTable, false, 6);
    // The query selects K = 1 only, so deleting that row empties it, while the table keeps the row
    // with K = 2.
    EXPECT_TRUE(f.MainTable.IsEmpty());
    EXPECT_EQ(banco(u"SELECT COUNT(*) FROM TARVO.TESTE_XE"_s).toInt(), 1);
    EXPECT_TRUE(f.btnNovo->isEnabled());
    EXPECT_FALSE(f.btnAltera->isEnabled());
    EXPECT_FALSE(f.Altera1->isEnabled());
    EXPECT_FALSE(f.btnExclui->isEnabled());
    EXPECT_TRUE(f.btnImprime->isEnabled());  // hidden: keeps its state
    EXPECT_TRUE(f.btnFiltro->isEnabled());

    f.MainTable.Close();
    f.MainTable.SQL().setText(u"SELECT K, A FROM TARVO.TESTE_XE WHERE K < 0"_s);
    // Now that it is visible, the print button follows the rows, and an empty result disables it
    // along with its menu entry.
    f.btnImprime->setVisible(true);
    f.MainTable.Open();
    // Inserting needs no current row, so btnNovo stays enabled on an empty list.
    EXPECT_TRUE(f.btnNovo->isEnabled());
    EXPECT_FALSE(f.btnImprime->isEnabled());
    EXPECT_FALSE(f.Imprime1->isEnabled());
    EXPECT_FALSE(f.Localizar->isVisible());
    EXPECT_FALSE(f.LimparFiltro->isVisible());
}

TEST_F(FormulariosXE, EnterWalksTheGridMovesOnFromAnEditAndBreaksALineInAMemo) {
    TelaDetalhe tela(*lista);
    tela.MainTable = lista.get();
    lista->Edit();
    mostra(tela);

    // Starting in the last column shows the wrap: Enter goes to column 0 and the focus stays in
    // the grid instead of passing to the next control.
    const int ultima = tela.modelo.columnCount() - 1;
    tela.grdItens->setFocus();
    tela.grdItens->setCurrentIndex(tela.modelo.index(0, ultima));
    QTest::keyClick(tela.grdItens, Qt::Key_Return);
    EXPECT_EQ(tela.grdItens->currentIndex().column(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tela.grdItens);

    tela.edtA->setFocus();
    QTest::keyClick(tela.edtA, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela.mmoObs);
    EXPECT_EQ(tela.edtA->text(), u"um"_s);

    QTest::keyClicks(tela.mmoObs, u"a"_s);
    QTest::keyClick(tela.mmoObs, Qt::Key_Return);
    QTest::keyClicks(tela.mmoObs, u"b"_s);
    // In this form the memo keeps Enter for itself, so the key adds a line and the focus does not
    // move.
    EXPECT_EQ(tela.mmoObs->toPlainText(), u"a\nb"_s);
    EXPECT_EQ(QApplication::focusWidget(), tela.mmoObs);

    // The plain XE forms move on from a memo too.
    TCF_Single_FormXE simples;
    // Plain Qt editors with no data source, so the behaviour seen here comes from the form and not
    // from a data control.
    auto* memo = new QPlainTextEdit(simples.areaCliente());
    auto* depois = new QPlainTextEdit(simples.areaCliente());
    auto* corpo = new QVBoxLayout(simples.areaCliente());
    corpo->addWidget(memo);
    corpo->addWidget(depois);
    mostra(simples);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    // The form takes the key before the editor does: no line break is left behind in the memo.
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), depois);
}

TEST_F(FormulariosXE, ARefusingExitHandlerStopsGravaWithOneMessage) {
    TelaDetalhe tela(*lista);
    tela.MainTable = lista.get();
    int saidas = 0;
    // The handler reads the field and not the edit, so the typed text must have reached the field
    // before OnExit runs.
    tela.edtA->dataLink().OnExit = [&](QWidget*) {
        ++saidas;
        if (lista->FieldByName(u"A"_s).AsString() == u"ruim"_s) {
            platform::ui::dialogs().warning(u"Valor recusado."_s);
            throw platform::Abort();
        }
    };
    lista->Edit();
    mostra(tela);
    tela.edtA->setFocus();
    // Without the selection the typed word would follow the old text and give 'umruim', which the
    // handler accepts.
    tela.edtA->selectAll();
    QTest::keyClicks(tela.edtA, u"ruim"_s);
    tela.B_Grava->click();
    // A click made from code does not move the focus, so this single run comes from the save
    // itself. A second run would show the warning twice.
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(dialogos.texts(u"WARNING"_s), QStringList{u"Valor recusado."_s});
    EXPECT_EQ(QApplication::focusWidget(), tela.edtA);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_TRUE(comandos.isEmpty());
    EXPECT_EQ(banco(u"SELECT A FROM TARVO.TESTE_XE WHERE K = 1"_s), QVariant(u"um"_s));

    // Leaving the edit by the focus runs the handler too and keeps the focus there.
    tela.mmoObs->setFocus();
    EXPECT_EQ(saidas, 2);
    // The field still holds 'ruim', so the handler refuses again and the focus returns to the
    // edit.
    EXPECT_EQ(QApplication::focusWidget(), tela.edtA);
}

// A whole-number column is limited by the integer type chosen for its width, not by its digits:
// NUMBER(1,0) takes -128 to 127 and NUMBER(4,0) takes -32768 to 32767. V has decimals and is not
// limited this way, so it accepts 99999.5.
TEST(GlobalLibrary, WholeNumberFieldsHoldWhatTheirWidthHolds) {
    platform::db::Session db(u":memory:"_s);
    db.runScript(u"CREATE TABLE TARVO.T (F NUMBER(1,0), P NUMBER(4,0), V NUMBER(5,2));\nINSERT INTO TARVO.T VALUES (1, 1, 1);"_s);
    Query q(&db, u"SELECT F, P, V FROM TARVO.T"_s);
    // Called before Open(), as in the parameter fixtures, so that the chosen types apply when the
    // query is opened.
    usaTiposXE(q);
    q.Open();
    q.Edit();
    const struct {
        const char* campo;
        double valor;
        bool aceito;
    } casos[] = {{"F", 127, true}, {"F", 128, false}, {"F", -128, true}, {"P", 32768, false}, {"P", -32768, true},
                 {"V", 99999.5, true}};
    for (const auto& c : casos) {
        const auto campo = q.FieldByName(QString::fromUtf8(c.campo));
        if (c.aceito)
            EXPECT_NO_THROW(campo.setValue(c.valor)) << c.campo << c.valor;
        else
            EXPECT_THROW(campo.setValue(c.valor), platform::Error) << c.campo << c.valor;
    }
    // The last accepted value for F is -128; the refused 128 left nothing behind.
    EXPECT_EQ(q.FieldByName(u"F"_s).AsInteger(), -128);
}

TEST(OrdenaPorTitulo, RewritesTheOrderByMarkerLines) {
    // Without markers, both are added at the end. With them, the WHERE part is kept and whatever
    // follows the ORDER BY marker is replaced, here the two lines 'ORDER BY 1' and 'DESC'. A
    // marker counts only as a line of its own, so the one inside the SELECT line is ignored and
    // new ones are added.
    const struct {
        QStringList sql;
        const char* campo;
        QStringList esperado;
    } casos[] = {
        {{u"SELECT NOME FROM TARVO.T"_s}, "NOME",
         {u"SELECT NOME FROM TARVO.T"_s, u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s, u"ORDER BY \"NOME\""_s}},
        {{u"SELECT NOME FROM TARVO.T"_s, u"/* Clausula WHERE */"_s, u"WHERE NOME > 'a'"_s, u"/* Clausula ORDER BY */"_s,
          u"ORDER BY 1"_s, u"DESC"_s},
         "NOME",
         {u"SELECT NOME FROM TARVO.T"_s, u"/* Clausula WHERE */"_s, u"WHERE NOME > 'a'"_s, u"/* Clausula ORDER BY */"_s,
          u"ORDER BY \"NOME\""_s}},
        {{u"/* Clausula ORDER BY */ SELECT NOME FROM TARVO.T"_s}, "NOME",
         {u"/* Clausula ORDER BY */ SELECT NOME FROM TARVO.T"_s, u"/* Clausula WHERE */"_s,
          u"/* Clausula ORDER BY */"_s, u"ORDER BY \"NOME\""_s}},
    };
    platform::db::Session db(u":memory:"_s);
    db.runScript(u"CREATE TABLE TARVO.T (NOME VARCHAR2(10));"_s);
    for (const auto& c : casos) {
        Query q(&db);
        q.SQL().setLines(c.sql);
        ordenaPorTitulo(q, QString::fromUtf8(c.campo));
        EXPECT_EQ(q.SQL().lines(), c.esperado) << c.campo;
        // The test never opens the query: ordenaPorTitulo does so after rewriting the text.
        EXPECT_TRUE(q.Active());
    }
    // A quote inside the name is doubled (the database then decides whether the column exists).
    Query q(&db, u"SELECT NOME FROM TARVO.T"_s);
    EXPECT_THROW(ordenaPorTitulo(q, u"A\"B"_s), platform::Error);
    // The text is rewritten before the query is opened, so the new last line can be read even
    // though the call raised.
    EXPECT_EQ(q.SQL().lines().last(), u"ORDER BY \"A\"\"B\""_s);
}

TEST(FlagsXE, SetFlagKeyAndSetFlagField) {
    platform::db::Session db(u":memory:"_s);
    db.runScript(u"CREATE TABLE TARVO.T (K NUMBER(6,0), A VARCHAR2(10), B VARCHAR2(10));"_s);
    Query q(&db, u"SELECT K, A, B FROM TARVO.T"_s);
    q.Open();
    const ProviderFlags padrao = ProviderFlag::InUpdate | ProviderFlag::InWhere;
    TCF_Global_FormXE::SetFlagKey(q, {u"X"_s});  // no such key: every field only loses in-where
    for (int i = 0; i < q.FieldCount(); ++i)
        EXPECT_EQ(q.Fields(i).providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
    // K gets in-where back together with in-key, which is why the default flags plus in-key are
    // expected.
    TCF_Global_FormXE::SetFlagKey(q, {u"K"_s});
    EXPECT_EQ(q.Fields(0).providerFlags(), padrao | ProviderFlag::InKey);

    // Set so that the call below has something to clear: a field taken out of the update must not
    // be required either.
    q.FieldByName(u"A"_s).setRequired(true);
    try {
        // Names are matched without regard to case, so 'a' finds A. They are handled in order and
        // the unknown one raises: A is already changed, B is not reached.
        TCF_Global_FormXE::SetFlagField(q, {u"a"_s, u"NAOEXISTE"_s, u"B"_s}, {});
        ADD_FAILURE() << "an unknown field must raise";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), u"Campo 'NAOEXISTE' não encontrado."_s);
    }
    EXPECT_EQ(q.FieldByName(u"A"_s).providerFlags(), ProviderFlags());
    EXPECT_FALSE(q.FieldByName(u"A"_s).Required());
    // B has only in-update because the first SetFlagKey call took in-where away; SetFlagField did
    // not touch it.
    EXPECT_EQ(q.FieldByName(u"B"_s).providerFlags(), ProviderFlags(ProviderFlag::InUpdate));
    // Two empty lists must simply be accepted; an exception here would fail the test.
    TCF_Global_FormXE::SetFlagField(q, {}, {});
}

TEST(FormulariosXE_, CaptionsHintsAndShortcuts) {
    TCF_Consult_FormXE c;
    EXPECT_EQ(c.windowTitle(), u"<coloque um título aqui>"_s);
    EXPECT_EQ(c.B_Sair->toolTip(), u"Fechar a janela"_s);
    EXPECT_EQ(c.b_imprime->text(), u"&Imprime"_s);
    EXPECT_EQ(c.b_imprime->toolTip(), u"Imprimir os dados da consulta"_s);
    EXPECT_EQ(c.Sair1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_FALSE(c.Localizar->isVisible());
    EXPECT_FALSE(c.LimparFiltro->isVisible());

    TCF_DetailGridXE d;
    EXPECT_EQ(d.B_Novo->toolTip(), u"Gravar e inserir um registro"_s);
    EXPECT_EQ(d.B_Grava->toolTip(), u"Gravar e fechar a tela"_s);
    EXPECT_EQ(d.Grava1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(d.Modifica1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));

    TCF_EntryGridXE e;
    QStringList barra;
    // The layout gives the order on screen, which a search for child widgets would not. Items that
    // hold no widget, such as stretches, are skipped.
    for (int i = 0; i < e.ToolBar1->layout()->count(); ++i)
        if (QWidget* w = e.ToolBar1->layout()->itemAt(i)->widget())
            barra << w->objectName();
    EXPECT_EQ(barra, (QStringList{u"Template_Separator1"_s, u"Panel_Separator_1"_s, u"btnNovo"_s, u"btnAltera"_s,
                                  u"btnExclui"_s, u"Template_Separator2"_s, u"btnLocaliza"_s, u"btnPesquisa"_s,
                                  u"btnFiltro"_s, u"btnImprime"_s, u"Template_Separator3"_s, u"btnSair"_s}));
    // The form is never shown, so isVisible() would be false for any button. isVisibleTo() tells
    // whether this one would appear with the form.
    EXPECT_FALSE(e.btnPesquisa->isVisibleTo(&e));
    EXPECT_FALSE(e.cxButton1->isVisibleTo(&e));
    EXPECT_EQ(e.Altera1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(e.btnImprime->toolTip(), u"Imprime relatório de conferência"_s);
}

}  // namespace
