// Two neighbouring controls whose exits both refuse: the first refusal shows its message once and
// keeps the focus, the neighbour's exit does not run meanwhile (no focus handed back and forth).
#include "platform/ui/ui_printers.h"

#include "core/error.h"
#include "db/query.h"
#include "db/session.h"
#include "ui/control_exit.h"
#include "ui/data_controls.h"
#include "ui/query_grid_model.h"
#include "ui/scripted_dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform::ui;

namespace {

enum class Kind { Edit, Combo, GridCell };

const char* nameOf(Kind k) {
    switch (k) {
    case Kind::Edit:
        return "edit";
    case Kind::Combo:
        return "combo";
    case Kind::GridCell:
        return "grid cell";
    }
    return "";
}

// Two controls of each kind over a row and a detail list. The edits and combos named in `recusam`
// refuse with "<name> recusou"; a grid cell refuses a quantity that is not a number.
struct Tela : QDialog {
    explicit Tela(platform::db::Session& db) : registro(&db), empresas(&db), itens(&db) {
        registro.SQL().setText(u"SELECT K, NOME, APELIDO, EMPRESA, FILIAL FROM TARVO.CADASTRO"_s);
        registro.Open();
        empresas.SQL().setText(u"SELECT CODIGO, NOME FROM TARVO.EMPRESA_TESTE ORDER BY CODIGO"_s);
        empresas.Open();
        itens.SQL().setText(u"SELECT ID, QTD FROM TARVO.ITEM ORDER BY ID"_s);
        itens.Open();
        auto* linha = new QHBoxLayout(this);
        const auto recusa = [this, linha](auto* w, const QString& nome, const QString& campo) {
            w->setObjectName(nome);
            w->setDataSource(&registro, campo);
            w->dataLink().OnExit = [this, nome](QWidget*) {
                saidas << nome;
                if (recusam.contains(nome))
                    throw platform::Error(nome + u" recusou"_s);
            };
            linha->addWidget(w);
            return w;
        };
        edits = {recusa(new DataEdit(this), u"edtNome"_s, u"NOME"_s), recusa(new DataEdit(this), u"edtApelido"_s, u"APELIDO"_s)};
        for (const auto& [nome, campo] : {std::pair{u"cmbEmpresa"_s, u"EMPRESA"_s}, std::pair{u"cmbFilial"_s, u"FILIAL"_s}})
            recusa(new DataLookupCombo(this), nome, campo)->setListSource(&empresas, u"CODIGO"_s, u"NOME"_s);
        combos = {findChild<DataLookupCombo*>(u"cmbEmpresa"_s), findChild<DataLookupCombo*>(u"cmbFilial"_s)};
        modelo.setQuery(&itens);
        modelo.reload();
        modelo.setColumnEditor(u"QTD"_s, ColumnEditor::Number);
        grade = new QTableView(this);
        grade->setObjectName(u"grdItens"_s);
        grade->setModel(&modelo);
        grade->setItemDelegate(new QueryGridDelegate(grade));
        linha->addWidget(grade);
    }

    // Closing the screen leaves the focused control: its exit must not reach the gone members.
    ~Tela() override {
        for (QWidget* w : findChildren<QWidget*>())
            if (DataControl* d = dataControlOf(w))
                d->dataLink().OnExit = nullptr;
    }

    // The n-th control of a kind (0 or 1) as the user's focus sees it.
    QWidget* control(Kind k, int n) {
        switch (k) {
        case Kind::Edit:
            return edits[n];
        case Kind::Combo:
            return combos[n];
        case Kind::GridCell:
            return grade;
        }
        return nullptr;
    }

    // The user is in the control with a value its exit refuses: typed into an edit, an entry
    // chosen in a combo, "abc" typed into a cell's editor.
    void entra(Kind k, int n) {
        if (k == Kind::GridCell) {
            const QModelIndex qtd = modelo.index(0, modelo.columnOf(u"QTD"_s));
            grade->setFocus(Qt::MouseFocusReason);
            grade->setCurrentIndex(qtd);
            grade->edit(qtd);
            editorCelula = qobject_cast<QLineEdit*>(grade->indexWidget(qtd));
            ASSERT_NE(editorCelula, nullptr);
            editorCelula->setText(u"abc"_s);
            return;
        }
        QWidget* w = control(k, n);
        w->setFocus(Qt::MouseFocusReason);
        if (k == Kind::Edit)
            QTest::keyClicks(w, u"x"_s);
        else
            combos[n]->setCurrentIndex(1);
        dataControlOf(w)->dataLink().userChanged();
        recusam << w->objectName();
    }

    // A cell whose editor stays open, holding "abc", without the focus.
    void celulaAberta() {
        const QModelIndex qtd = modelo.index(0, modelo.columnOf(u"QTD"_s));
        grade->openPersistentEditor(qtd);
        editorCelula = qobject_cast<QLineEdit*>(grade->indexWidget(qtd));
        ASSERT_NE(editorCelula, nullptr);
        editorCelula->setText(u"abc"_s);
    }

    // A click into the control: the focus goes there.
    void clica(Kind k, int n) {
        if (k == Kind::GridCell && editorCelula)
            editorCelula->setFocus(Qt::MouseFocusReason);
        else
            control(k, n)->setFocus(Qt::MouseFocusReason);
    }

    platform::db::Query registro, empresas, itens;
    QueryGridModel modelo;
    QList<DataEdit*> edits;
    QList<DataLookupCombo*> combos;
    QTableView* grade;
    QLineEdit* editorCelula = nullptr;
    QStringList saidas;
    QSet<QString> recusam;
};

struct RefusingNeighbours : ::testing::Test {
    platform::db::Session db{u":memory:"_s};
    ScriptedDialogService dialogs;
    ScopedDialogs scope{dialogs};
    std::unique_ptr<Tela> tela;

    void SetUp() override {
        db.runScript(uR"(
            CREATE TABLE TARVO.CADASTRO (K NUMBER(6,0), NOME VARCHAR2(20), APELIDO VARCHAR2(20), EMPRESA NUMBER(4,0),
                                         FILIAL NUMBER(4,0));
            CREATE TABLE TARVO.EMPRESA_TESTE (CODIGO NUMBER(4,0), NOME VARCHAR2(20));
            CREATE TABLE TARVO.ITEM (ID NUMBER(6,0), QTD NUMBER(10,2));
            INSERT INTO TARVO.CADASTRO VALUES (1, 'ANA', 'A', 1, 1);
            INSERT INTO TARVO.EMPRESA_TESTE VALUES (1, 'Matriz');
            INSERT INTO TARVO.EMPRESA_TESTE VALUES (3, 'Filial Sul');
            INSERT INTO TARVO.ITEM VALUES (1, 5);
        )"_s);
        abre();
    }

    // A new screen, shown and active.
    void abre() {
        tela.reset();
        tela = std::make_unique<Tela>(db);
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
};

TEST_F(RefusingNeighbours, TheFirstRefusalKeepsTheFocusAndTheNeighboursExitWaits) {
    const struct {
        Kind primeiro, vizinho;
        QString mensagem;
    } casos[] = {
        {Kind::Edit, Kind::Edit, u"edtNome recusou"_s},
        {Kind::Edit, Kind::Combo, u"edtNome recusou"_s},
        {Kind::Combo, Kind::Edit, u"cmbEmpresa recusou"_s},
        {Kind::Combo, Kind::Combo, u"cmbEmpresa recusou"_s},
        {Kind::Edit, Kind::GridCell, u"edtNome recusou"_s},
        {Kind::GridCell, Kind::Edit, u"'abc' não é um valor numérico válido."_s},
        {Kind::GridCell, Kind::Combo, u"'abc' não é um valor numérico válido."_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(nameOf(c.primeiro)) + " then " + nameOf(c.vizinho));
        abre();
        if (HasFatalFailure())
            return;
        const int outro = c.primeiro == c.vizinho ? 1 : 0;
        if (c.vizinho == Kind::GridCell)
            tela->celulaAberta();
        tela->entra(c.primeiro, 0);
        tela->recusam << tela->control(c.vizinho, outro)->objectName();
        dialogs.clearShown();
        tela->saidas.clear();

        tela->clica(c.vizinho, outro);

        EXPECT_EQ(dialogs.logLines(), QStringList{u"ERROR\t"_s + c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), tela->control(c.primeiro, 0));
        const QStringList saidasDoPrimeiro =
            c.primeiro == Kind::GridCell ? QStringList{} : QStringList{tela->control(c.primeiro, 0)->objectName()};
        EXPECT_EQ(tela->saidas, saidasDoPrimeiro);
        EXPECT_EQ(tela->itens.FieldByName(u"QTD"_s).AsInteger(), 5);
    }
}

// Once the refusal is over the neighbour's exit runs again when the user leaves it.
TEST_F(RefusingNeighbours, TheNeighboursExitRunsAgainAfterTheRefusal) {
    tela->entra(Kind::Edit, 0);
    tela->recusam << u"edtApelido"_s;
    tela->clica(Kind::Edit, 1);
    ASSERT_EQ(QApplication::focusWidget(), tela->edits[0]);
    tela->recusam.clear();
    tela->saidas.clear();
    tela->clica(Kind::Edit, 1);
    tela->clica(Kind::Combo, 0);
    EXPECT_EQ(tela->saidas, (QStringList{u"edtNome"_s, u"edtApelido"_s}));
    EXPECT_EQ(QApplication::focusWidget(), tela->combos[0]);
    EXPECT_EQ(tela->registro.FieldByName(u"NOME"_s).AsString(), u"xANA"_s);
}

// A refusal in another window (a dialog opened by an exit) does not hold this window's exits.
TEST_F(RefusingNeighbours, AnExitUnderWayHoldsOnlyItsOwnWindow) {
    QDialog outra;
    auto* campo = new QLineEdit(&outra);
    const ControlExit saindo(campo);
    EXPECT_FALSE(ControlExit::waits(campo));
    EXPECT_TRUE(ControlExit::waits(new QLineEdit(&outra)));
    EXPECT_FALSE(ControlExit::waits(tela->edits[0]));
}

}  // namespace
