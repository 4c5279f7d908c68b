/*
 * Checks the keyboard and title-click behaviour of the two form bases. TelaTeste gathers widgets
 * that treat Enter differently and counts uses of the exit button; mostraAtiva makes a window
 * active first, because focus and shortcuts depend on it. The later tests use TF_Consult_Form5,
 * where a title click rewrites the ORDER BY lines of a query, reopens it and reloads the grid.
 * That rewriting is also tested alone through ordenaPorColuna, with no session, while the tests on
 * real rows use the demo session.
 */
#include "support/host_fixture.h"

#include "C_Consult_Form5.h"
#include "C_Form5.h"

#include "db/query.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// These two lines divide the SQL text into parts. They must match the marker text that
// ordenaPorColuna looks for and adds.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A screen as the libraries build them: two edits, a memo and a grid below the tool bar.
class TelaTeste : public TF_Single_Form5 {
public:
    TelaTeste() {
        setObjectName(QStringLiteral("F_TelaTeste"));
        edt1 = new QLineEdit(QStringLiteral("ab"), areaCliente());
        edt2 = new QLineEdit(areaCliente());
        memo = new QPlainTextEdit(areaCliente());
        grade = new QTableView(areaCliente());
        // Two rows by three columns is enough to tell a wrap within the row from a step to the
        // next one.
        modelo.setRowCount(2);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
        auto* corpo = new QVBoxLayout(areaCliente());
        for (QWidget* w : {static_cast<QWidget*>(edt1), static_cast<QWidget*>(edt2), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(grade)})
            corpo->addWidget(w);
    }

    QLineEdit* edt1;
    QLineEdit* edt2;
    QPlainTextEdit* memo;
    QTableView* grade;
    QStandardItemModel modelo;
    // Counts exits, so a key handled twice shows as 2.
    int sair = 0;

protected:
    void B_SairClick() override {
        ++sair;
        // The base method does the closing, so the override counts first and then passes the call
        // on.
        TF_Single_Form5::B_SairClick();
    }
};

void mostraAtiva(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    // ASSERT returns from this helper alone; the calling test goes on, but it is already marked as
    // failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

TEST(Form5, WhatEnterDoesForEachKindOfWidget) {
    QWidget janela;
    auto* tabela = new QTableView(&janela);
    // A cell editor is a child of the grid's viewport, as the one a view creates itself. It is a
    // line edit by type, yet it must be treated by the grid it sits in.
    auto* editorDeCelula = new QLineEdit(tabela->viewport());
    const struct {
        const char* nome;
        QWidget* widget;
        AcaoEnter esperada;
    } casos[] = {
        {"line edit", new QLineEdit(&janela), AcaoEnter::ProximoControle},
        {"combo", new QComboBox(&janela), AcaoEnter::ProximoControle},
        {"list", new QListView(&janela), AcaoEnter::ProximoControle},
        {"memo", new QPlainTextEdit(&janela), AcaoEnter::DoControle},
        {"rich memo", new QTextEdit(&janela), AcaoEnter::DoControle},
        {"push button", new QPushButton(&janela), AcaoEnter::DoControle},
        {"grid", tabela, AcaoEnter::ProximaColuna},
        {"editor of a grid cell", editorDeCelula, AcaoEnter::ProximaColuna},
    };
    // Single-line inputs and lists pass Enter on to the next control, memos and buttons keep it,
    // and a grid or its editor goes to the next column.
    for (const auto& c : casos)
        EXPECT_EQ(acaoEnter(c.widget), c.esperada) << c.nome;
    // The search goes up from the editor, past the viewport, to the table itself.
    EXPECT_EQ(gradeDe(editorDeCelula), tabela);
}

TEST(Form5, EnterInAnEditMovesOnWithoutTypingIt) {
    TelaTeste tela;
    mostraAtiva(tela);
    tela.edt1->setFocus();
    // Watches for the edit receiving the key. The count of 0 below shows that Enter was taken
    // before it reached the edit, so code tied to returnPressed does not run.
    QSignalSpy enter(tela.edt1, &QLineEdit::returnPressed);
    QTest::keyClick(tela.edt1, Qt::Key_Return);
    EXPECT_TRUE(tela.edt2->hasFocus());
    EXPECT_EQ(enter.count(), 0);
    EXPECT_EQ(tela.edt1->text(), QStringLiteral("ab"));
}

TEST(Form5, EnterInAMemoBreaksTheLine) {
    TelaTeste tela;
    mostraAtiva(tela);
    tela.memo->setFocus();
    QTest::keyClicks(tela.memo, QStringLiteral("ab"));
    // The memo must both receive the key and keep the focus, so the c typed next lands on the
    // second line.
    QTest::keyClick(tela.memo, Qt::Key_Return);
    QTest::keyClicks(tela.memo, QStringLiteral("c"));
    EXPECT_TRUE(tela.memo->hasFocus());
    EXPECT_EQ(tela.memo->toPlainText(), QStringLiteral("ab\nc"));
}

TEST(Form5, EnterInAGridWalksTheVisibleColumnsAndWraps) {
    TelaTeste tela;
    mostraAtiva(tela);
    tela.grade->setFocus();
    // Starts in the last column of the last row, where there is nowhere further to go without
    // wrapping.
    tela.grade->setCurrentIndex(tela.modelo.index(1, 2));
    QSignalSpy ativada(tela.grade, &QAbstractItemView::activated);

    QTest::keyClick(tela.grade, Qt::Key_Return);
    // The move wraps from column 2 to column 0 and stays in row 1.
    EXPECT_EQ(tela.grade->currentIndex(), tela.modelo.index(1, 0));
    EXPECT_EQ(ativada.count(), 1) << "the grid sees the key too";

    // With column 1 hidden, Enter goes from column 0 straight to column 2.
    tela.grade->horizontalHeader()->hideSection(1);
    QTest::keyClick(tela.grade, Qt::Key_Return);
    EXPECT_EQ(tela.grade->currentIndex(), tela.modelo.index(1, 2));
    EXPECT_TRUE(tela.grade->hasFocus());
}

TEST(Form5, EnterInACellEditorCommitsAndMovesToTheNextColumn) {
    TelaTeste tela;
    mostraAtiva(tela);
    tela.grade->setFocus();
    tela.grade->setCurrentIndex(tela.modelo.index(0, 0));
    // Opens the view's own editor, which takes the focus; that is how the next line finds it.
    tela.grade->edit(tela.modelo.index(0, 0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The typed text must reach the model before the current cell moves from column 0 to 1, or the
    // edit would be lost.
    EXPECT_EQ(tela.modelo.index(0, 0).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(tela.grade->currentIndex(), tela.modelo.index(0, 1));
}

TEST(Form5, EscLeavesThroughTheExitButton) {
    // Esc can arrive in two ways: through the exit action's shortcut when the window is active, or
    // as a plain key press on the form when it is not. Both must end in one call of the exit
    // button's handler.
    for (const bool ativa : {true, false}) {
        TelaTeste tela;
        if (ativa) {
            mostraAtiva(tela);
            tela.edt2->setFocus();
        } else {
            tela.show();  // no active window: the key reaches the form without the shortcut
        }
        QTest::keyClick(ativa ? static_cast<QWidget*>(tela.edt2) : &tela, Qt::Key_Escape);
        // Exactly one exit, so the shortcut and the key handling must not both act on the same
        // press.
        EXPECT_EQ(tela.sair, 1) << ativa;
        EXPECT_FALSE(tela.isVisible()) << ativa;
        // Leaving by Esc counts as a rejection, which a caller running the form as a dialog can
        // test.
        EXPECT_EQ(tela.result(), QDialog::Rejected) << ativa;
    }
}

TEST(Form5, ComponentsCarryTheirNamesAndCaptions) {
    TF_Consult_Form5 tela;
    const struct {
        const char* nome;
        const char* caption;
        const char* hint;
    } botoes[] = {
        {"B_Sair", "&Sair", "Fechar a janela"},
        {"B_Localiza", "&Localizar", "Localiza um registro"},
        {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado"},
        {"b_imprime", "&Imprime", "Imprimir os dados da consulta"},
        {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta"},
    };
    QList<QToolButton*> ordem;
    // Other code finds these buttons by object name, so the names are checked in the exact case,
    // including the lower-case b_ ones.
    for (const auto& b : botoes) {
        auto* botao = tela.findChild<QToolButton*>(QString::fromUtf8(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(b.hint));
        ordem << botao;
    }
    // The chart button starts hidden. It is left out of the order check below because the layout
    // gives a hidden widget no place.
    EXPECT_TRUE(tela.b_grafico->isHidden());
    ordem.removeAll(tela.b_grafico);
    tela.show();
    // Positions are settled once the pending layout events have run.
    QApplication::processEvents();
    // Compares neighbours by their left edge, so the table above also fixes the order from left to
    // right.
    for (int i = 1; i < ordem.size(); ++i)
        EXPECT_LT(ordem[i - 1]->x(), ordem[i]->x()) << "tool bar order";
    for (const char* nome : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1", "Bevel_Panel",
                             "ToolButton1"})
        EXPECT_NE(tela.findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
    auto* sair1 = tela.findChild<QAction*>(QStringLiteral("Sair1"));
    ASSERT_NE(sair1, nullptr);
    EXPECT_EQ(sair1->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(sair1->shortcut(), QKeySequence(Qt::Key_Escape));

    // The base form has its own hint for the same button and a placeholder title, both of which
    // differ from the consult form.
    TF_Single_Form5 simples;
    EXPECT_EQ(simples.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(simples.windowTitle(), QStringLiteral("<Inserir um Título>"));
}

TEST(Form5, LocalizarPostsTheFocusedEditor) {
    TF_Consult_Form5 tela;
    auto* edit = new QLineEdit(tela.areaCliente());
    (new QVBoxLayout(tela.areaCliente()))->addWidget(edit);
    mostraAtiva(tela);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    // The signal comes when an edit loses focus or gets Return. The spy is made after typing and
    // before the click, so it counts what the click causes.
    QSignalSpy terminou(edit, &QLineEdit::editingFinished);
    // A tool button does not take focus when clicked, so the handler has to move it away from the
    // edit; otherwise the text just typed would not be posted.
    QTest::mouseClick(tela.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(terminou.count(), 1);
    EXPECT_FALSE(edit->hasFocus());
}

TEST(Form5, TitleClickRewritesOnlyTheOrderLines) {
    // What comes after the last ORDER BY marker is replaced by one quoted clause, and the lines
    // before it stay as they were. In the third case the indented marker is still recognised, and
    // both lines of the old order, A and B, give way to Especie. A marker in the first line does
    // not count, so that text gets both markers added as if it had none.
    const struct {
        const char* caso;
        QStringList antes;
        const char* campo;
        QStringList depois;
    } casos[] = {
        {"no markers", {"SELECT A FROM T"}, "DATA",
         {"SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"DATA\""}},
        {"second click", {"SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"DATA\""}, "CHAVE",
         {"SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"CHAVE\""}},
        {"own order kept apart", {"SELECT A FROM T", kWhere, "AND A > 1", "   " + kOrderBy, "ORDER BY A", "  , B"},
         "Especie", {"SELECT A FROM T", kWhere, "AND A > 1", kOrderBy, "ORDER BY \"Especie\""}},
        {"last marker wins", {"SELECT A FROM T", kOrderBy, "X", kOrderBy, "ORDER BY A"}, "B",
         {"SELECT A FROM T", kOrderBy, "X", kOrderBy, "ORDER BY \"B\""}},
        {"first line is never the marker", {kOrderBy + " SELECT A FROM T"}, "A",
         {kOrderBy + " SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"A\""}},
    };
    for (const auto& c : casos) {
        platform::db::Query q;
        // The query has no session: just its text is used here.
        q.SQL().setLines(c.antes);
        ordenaPorColuna(q.SQL(), QString::fromLatin1(c.campo));
        EXPECT_EQ(q.SQL().lines(), c.depois) << c.caso;
    }

    platform::db::Query q;
    q.SQL().setLines({"SELECT A FROM T"});
    // A double quote in the field name would end the quoted identifier and let the rest through as
    // SQL, so the name is refused.
    EXPECT_THROW(ordenaPorColuna(q.SQL(), QStringLiteral("A\" , (SELECT 1) \"")), platform::Error);
    // The refusal comes before the text is touched.
    EXPECT_EQ(q.SQL().lines(), QStringList{"SELECT A FROM T"});
}

TEST(Form5, TitleClickSortsAndReopensTheQuery) {
    auto db = testsupport::demoSession();
    platform::db::Query q(db.get());
    // The query starts ordered by code, so the sorted names below come from the click.
    q.SQL().setLines({"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA", kWhere, kOrderBy,
                      "ORDER BY CODIGO_EMPRESA"});
    q.Open();
    TF_Consult_Form5 tela;

    tela.CliqueTitulo(q, QStringLiteral("RAZAO_SOCIAL"));
    ASSERT_TRUE(q.Active());
    // With fewer than two rows, an order could not be checked.
    ASSERT_GE(q.RecordCount(), 2);
    QStringList nomes;
    for (q.First(); !q.Eof(); q.Next())
        nomes << q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
    QStringList ordenados = nomes;
    ordenados.sort();
    EXPECT_EQ(nomes, ordenados);
    // Still four lines: the old clause was replaced and not added to.
    EXPECT_EQ(q.SQL().count(), 4);

    // An unknown column passes the name check but fails when the query reopens. The text already
    // has the new clause by then and keeps it, the query stays closed, and the error goes to the
    // caller.
    EXPECT_ANY_THROW(tela.CliqueTitulo(q, QStringLiteral("NAO_EXISTE")));
    // A busy cursor set during the reopening would have to be removed on the error path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.SQL().lines().last(), QStringLiteral("ORDER BY \"NAO_EXISTE\""));
}

TEST(Form5, TitleClickOnAGridSortsAndReloadsIt) {
    auto db = testsupport::demoSession();
    platform::db::Query q(db.get());
    // The second column calls a stored routine, which lets the test make a later reopening fail on
    // demand. The descending start order makes the first click visible in the rows.
    q.SQL().setLines({"SELECT CODIGO_EMPRESA, TARVO.PKG_ERRO.MENSAGEM_ERRO(NOME_FANTASIA) NOME FROM TARVO_FIS.EMPRESA",
                      kWhere, kOrderBy, "ORDER BY CODIGO_EMPRESA DESC"});
    q.Open();
    TF_Consult_Form5 tela;
    QStringList erros;
    platform::ui::ExceptionSink sink;
    // Collects the messages that would otherwise be shown, so the test can tell a sort that worked
    // from one whose error was swallowed.
    sink.install([&](const std::exception& e) { erros << platform::ui::messageOf(e); });
    platform::ui::attachExceptionSink(&tela, &sink);
    auto* grade = new QTableView(tela.areaCliente());
    (new QVBoxLayout(tela.areaCliente()))->addWidget(grade);
    platform::ui::QueryGridModel modelo;
    modelo.setQuery(&q);
    grade->setModel(&modelo);
    // Connects the header's clicks to the sort of the model's query; it is done after the grid has
    // its model.
    tela.ligaCliqueTitulo(*grade, modelo);
    tela.show();
    // The header needs its final sizes before a click position can be worked out.
    QApplication::processEvents();

    const auto clicaTitulo = [&](int coluna) {
        QHeaderView* titulos = grade->horizontalHeader();
        // Middle of the title, in viewport coordinates, since the click is sent to the header's
        // viewport. Staying away from the section edges avoids the resize handles.
        const int meio = titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2;
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(meio, titulos->height() / 2));
    };
    clicaTitulo(0);
    // An error in the click handler does not reach this test as an exception, so it is checked
    // first and its text printed.
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    ASSERT_EQ(modelo.rowCount(), 5);
    // Row 0 must show company 1 and row 4 company 5, the reverse of the starting order.
    for (int linha = 0; linha < 5; ++linha)
        EXPECT_EQ(modelo.index(linha, 0).data().toString(), QString::number(linha + 1));
    EXPECT_EQ(q.SQL().lines().last(), QStringLiteral("ORDER BY \"CODIGO_EMPRESA\""));

    // The open fails: the error goes to the screen's handler and the grid lets go of the closed query.
    db->routines().failWith(QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO"), QStringLiteral("ORA-03113: fim de arquivo"));
    clicaTitulo(1);
    // One failed click gives one report, with no second one from the grid's reload.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("ORA-03113"))) << erros[0].toStdString();
    EXPECT_FALSE(q.Active());
    // A grid still showing rows would be reading from a closed query.
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // As with the direct call, the new clause stays in the text after the failure, here under the
    // column's alias.
    EXPECT_EQ(q.SQL().lines().last(), QStringLiteral("ORDER BY \"NOME\""));
}

}  // namespace
