// The property grid as a person uses it: its editors, Enter and Tab, rows on, off and hidden, and
// the screen driver naming its rows.
#include "platform/ui/ui_printers.h"

#include "db/query.h"
#include "db/session.h"
#include "ui/dialogs.h"
#include "ui/property_grid.h"
#include "ui/scripted_dialogs.h"
#include "platform/automation/ui_script.h"
#include "platform/automation/ui_script_driver.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform::ui;
using namespace platform::automation;

namespace {

// Drives a property grid bound to a one-row query, partly through script commands and partly
// through simulated keys, and checks the shown texts, the stored fields, the focused row and the
// events. The fixture creates the table before the dialog, whose constructor opens the query and
// builds the categories and rows. A change made in an editor reaches the field first and then the
// row's handler, which appends the row name and the new value to eventos. One row has no field and
// takes its text from a function over lista.
struct TelaGrade : QDialog {
    explicit TelaGrade(platform::db::Session& db) : registro(&db) {
        setWindowTitle(u"Grade"_s);
        registro.SQL().setText(u"SELECT K, ATIVO, TIPO, PESO, HORA, INICIO, NOME, QTDE FROM TARVO.PARAMETRO_TESTE"_s);
        registro.Open();
        grade = new PropertyGrid(this);
        grade->setObjectName(u"grade"_s);
        grade->setHeaderWidth(180);
        (new QVBoxLayout(this))->addWidget(grade);
        auto* r = &registro;
        grade->addCategory(u"catGeral"_s, u"Geral"_s);
        grade->addRow(u"gATIVO"_s, u"catGeral"_s, u"Ativo"_s, PropertyGrid::toggle(r, u"ATIVO"_s));
        grade->addRow(u"gTIPO"_s, u"catGeral"_s, u"Tipo"_s,
                      PropertyGrid::radio(r, u"TIPO"_s, {u"Atacado"_s, u"Varejo"_s}, {u"A"_s, u"V"_s}));
        // The format groups thousands and keeps three decimals, so 1234.5 is shown as 1.234,500.
        grade->addRow(u"gPESO"_s, u"catGeral"_s, u"Peso"_s, PropertyGrid::number(r, u"PESO"_s, u",0.000;-,0.000"_s));
        // The last argument starts the category collapsed, which the focus and script tests rely
        // on.
        grade->addCategory(u"catDatas"_s, u"Datas"_s, {}, true);
        grade->addRow(u"gINICIO"_s, u"catDatas"_s, u"Início"_s, PropertyGrid::date(r, u"INICIO"_s));
        grade->addRow(u"gHORA"_s, u"catDatas"_s, u"Hora"_s, PropertyGrid::time(r, u"HORA"_s));
        grade->addRow(u"gQTDE"_s, u"catDatas"_s, u"Quantidade"_s, PropertyGrid::spin(r, u"QTDE"_s));
        grade->addCategory(u"catOutros"_s, u"Outros"_s);
        grade->addRow(u"gNOME"_s, u"catOutros"_s, u"Nome"_s, PropertyGrid::textWithButton(r, u"NOME"_s));
        // This row's text is whatever the function returns when the grid calls it, so a change to
        // lista stays unseen until the next call.
        grade->addRow(u"gLISTA"_s, u"catOutros"_s, u"Lista"_s,
                      PropertyGrid::readOnlyTextWithButton([this] { ++leituras; return lista; }, u"Incluir"_s));
        // gLISTA is left out because it has no field to read.
        for (const QString& linha : {u"gATIVO"_s, u"gTIPO"_s, u"gPESO"_s, u"gINICIO"_s, u"gHORA"_s, u"gQTDE"_s, u"gNOME"_s})
            grade->onValueChanged(linha, [this, linha] {
                // A row name here is the letter g before the field name, so mid(1) turns gPESO
                // into PESO. A row added to this list has to keep that pattern.
                eventos << linha + u'=' + registro.FieldByName(linha.mid(1)).AsString();
            });
        connect(grade->button(u"gNOME"_s), &QToolButton::clicked, this, [this] { eventos << u"botão"_s; });
    }
    platform::db::Query registro;
    PropertyGrid* grade;
    QString lista = u"A;B"_s;
    int leituras = 0;
    QStringList eventos;
};

struct GradePropriedades : ::testing::Test {
    // tela is declared last and so is destroyed first, before the session and the dialog service
    // it works with.
    platform::db::Session db{u":memory:"_s};
    ScriptedDialogService dialogs;
    ScopedDialogs scope{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<TelaGrade> tela;

    void SetUp() override {
        db.runScript(uR"(
            CREATE TABLE TARVO.PARAMETRO_TESTE (K NUMBER(6,0), ATIVO NUMBER(1,0), TIPO VARCHAR2(1), PESO NUMBER(15,3),
                                                HORA NUMBER, INICIO DATE, NOME VARCHAR2(20), QTDE NUMBER(10,0));
            INSERT INTO TARVO.PARAMETRO_TESTE VALUES (1, 0, 'A', 1234.5, 0.5, NULL, 'ANA', 4);
        )"_s);
        tela = std::make_unique<TelaGrade>(db);
        tela->resize(500, 400);
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    PropertyGrid& grade() { return *tela->grade; }
    QString run(const QString& script) {
        try {
            runUiCommands(*tela, parseUiScript(script).commands);
            return {};
        } catch (const UiScriptError& e) {
            return e.message();
        }
    }
    QString campo(const char* nome) { return tela->registro.FieldByName(QString::fromUtf8(nome)).AsString(); }
    // For rows whose value editor is a line edit. On a spin row the cast gives null, which is why
    // the tests cast that editor themselves.
    QString texto(const QString& linha) { return qobject_cast<QLineEdit*>(grade().valueEditor(linha))->text(); }
    // Runs a command that writes a file and returns the file's text. A script error is returned in
    // its place, so a failed comparison shows the reason.
    QString arquivo(const QString& comando) {
        const QString caminho = dir.filePath(u"saida.txt"_s);
        if (const QString erro = run(comando + u' ' + caminho); !erro.isEmpty())
            return erro;
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(GradePropriedades, EachEditorShowsItsFieldAndPostsAChangeAtOnceWithItsEvent) {
    EXPECT_EQ(texto(u"gPESO"_s), u"1.234,500"_s);
    EXPECT_EQ(texto(u"gHORA"_s), u"12:00"_s);  // half a day
    EXPECT_EQ(qobject_cast<QCheckBox*>(grade().editor(u"gATIVO"_s))->text(), u"Não"_s);
    EXPECT_EQ(qobject_cast<QSpinBox*>(grade().valueEditor(u"gQTDE"_s))->value(), 4);
    // Times are stored as a fraction of a day: 08:30 is 8.5 / 24, which reads back as
    // 0,354166666666667 in the event below.
    ASSERT_EQ(run(u"set gATIVO 1\n"
                  "set gTIPO Varejo\n"
                  "set gPESO 2,5\n"
                  "set gINICIO 05/03/2024\n"
                  "set gHORA 08:30\n"
                  "set gQTDE 12\n"
                  "set gNOME bruno\n"_s),
              QString());
    // Each handler ran once, the new value already in the field.
    EXPECT_EQ(tela->eventos, (QStringList{u"gATIVO=1"_s, u"gTIPO=V"_s, u"gPESO=2,5"_s, u"gINICIO=05/03/2024"_s, u"gHORA=0,354166666666667"_s,
                                          u"gQTDE=12"_s, u"gNOME=bruno"_s}));
    EXPECT_EQ(qobject_cast<QCheckBox*>(grade().editor(u"gATIVO"_s))->text(), u"Sim"_s);
    EXPECT_EQ(texto(u"gPESO"_s), u"2,500"_s);
    EXPECT_EQ(campo("INICIO"), u"05/03/2024"_s);
    EXPECT_EQ(texto(u"gHORA"_s), u"08:30"_s);
    // The spin's arrow key steps the value; leaving it posts the value with its event.
    grade().focusRow(u"gQTDE"_s);
    // The key goes to whichever widget holds the focus inside the row, looked up again for Tab. Up
    // takes the value from 12 to 13.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(campo("QTDE"), u"13"_s);
    EXPECT_EQ(tela->eventos.last(), u"gQTDE=13"_s);
    // The typed number is plain while the edit has the focus.
    grade().focusRow(u"gPESO"_s);
    EXPECT_EQ(texto(u"gPESO"_s), u"2,5"_s);
}

TEST_F(GradePropriedades, EnterAndTabGoToTheNextRowShown) {
    grade().setRowVisible(u"gTIPO"_s, false);
    grade().focusRow(u"gATIVO"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(grade().focusedRow(), u"gPESO"_s);  // the hidden row skipped
    // PESO held 1234.5 and ends as 7, so typing after Tab replaces the old text and does not add
    // to it.
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(campo("PESO"), u"7"_s);  // posted on leaving
    EXPECT_EQ(grade().focusedRow(), u"gNOME"_s);  // the collapsed category skipped
    // For a grid the focused command writes the grid's name, a tab and the row's name.
    EXPECT_EQ(arquivo(u"focused"_s), u"grade\tgNOME\n"_s);
    // The keypad's Enter is a different key code from Return, and both have to move to the next
    // row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(grade().focusedRow(), u"gLISTA"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the last row keeps the focus
    EXPECT_EQ(grade().focusedRow(), u"gLISTA"_s);
}

TEST_F(GradePropriedades, TheDriverNamesRowsOnOffHiddenAndInClosedCategories) {
    grade().setRowEnabled(u"gNOME"_s, false);
    grade().setRowVisible(u"gTIPO"_s, false);
    // The grid's own line comes first with an empty text, then categories and rows in grid order,
    // with captions, not values. Rows of the closed category still count as visible; only the
    // hidden gTIPO gets 0 in the third column, and the disabled gNOME gets 0 in the fourth.
    EXPECT_EQ(arquivo(u"describe"_s), u"Grade\n"
                                      "grade\t\t1\t1\n"
                                      "catGeral\tGeral\t1\t1\n"
                                      "gATIVO\tAtivo\t1\t1\n"
                                      "gTIPO\tTipo\t0\t1\n"
                                      "gPESO\tPeso\t1\t1\n"
                                      "catDatas\tDatas\t1\t1\n"
                                      "gINICIO\tInício\t1\t1\n"
                                      "gHORA\tHora\t1\t1\n"
                                      "gQTDE\tQuantidade\t1\t1\n"
                                      "catOutros\tOutros\t1\t1\n"
                                      "gNOME\tNome\t1\t0\n"
                                      "gLISTA\tLista\t1\t1\n"_s);
    // A disabled row is reported as read-only, unlike a plain disabled control, which has its own
    // message.
    EXPECT_EQ(run(u"set gNOME carla"_s), u"Linha 1: \"gNOME\" é somente leitura."_s);
    EXPECT_EQ(run(u"set gTIPO Varejo"_s), u"Linha 1: \"gTIPO\" não está visível."_s);
    EXPECT_EQ(campo("TIPO"), u"A"_s);
    // A row in a collapsed category is opened as a person would.
    ASSERT_EQ(run(u"set gINICIO 01/02/2025"_s), QString());
    // The set command expanded the category itself, and the focus stays on the row it changed.
    EXPECT_TRUE(grade().item(u"catDatas"_s)->isExpanded());
    EXPECT_EQ(campo("INICIO"), u"01/02/2025"_s);
    EXPECT_EQ(grade().focusedRow(), u"gINICIO"_s);
    // click presses the row's button.
    grade().setRowEnabled(u"gNOME"_s, true);
    ASSERT_EQ(run(u"click gNOME"_s), QString());
    EXPECT_EQ(tela->eventos.last(), u"botão"_s);
}

TEST_F(GradePropriedades, AReadOnlyTextIsReadAgainWhenDrawn) {
    // Forces a first reading, so the comparison does not depend on whether the grid has been
    // painted yet.
    grade().refreshTexts();
    EXPECT_EQ(texto(u"gLISTA"_s), u"A;B"_s);
    tela->lista = u"A;B;C"_s;
    // grab() renders the dialog into a pixmap at once, so the row is drawn, and its text read
    // again, without waiting for a paint event.
    tela->grab();
    EXPECT_EQ(texto(u"gLISTA"_s), u"A;B;C"_s);
    tela->lista = u"C"_s;
    // refreshTexts() picks up the new text without drawing.
    grade().refreshTexts();
    EXPECT_EQ(texto(u"gLISTA"_s), u"C"_s);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(grade().valueEditor(u"gLISTA"_s))->isReadOnly());
}

}  // namespace
