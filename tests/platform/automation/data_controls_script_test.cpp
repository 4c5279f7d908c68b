// The screen driver on data-aware controls: input reaches the field as a person's would.
#include "platform/ui/ui_printers.h"

#include "db/query.h"
#include "db/session.h"
#include "ui/data_controls.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/scripted_dialogs.h"
#include "platform/automation/ui_script.h"
#include "platform/automation/ui_script_driver.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform::ui;
using namespace platform::automation;

namespace {

// Runs script commands against a dialog whose controls are bound to fields of a one-row query,
// then checks the field values, the state of the query and the handlers that ran. The dialog opens
// its queries while it is built, so the fixture creates the tables first, then shows the dialog
// and waits until it is active. A script is parsed, run on the dialog, and its error comes back as
// text, empty for success. Handlers leave their traces in saidas and teclas, which the tests
// compare afterwards.
struct TelaDados : QDialog {
    explicit TelaDados(platform::db::Session& db) : registro(&db), empresas(&db) {
        setWindowTitle(u"Dados"_s);
        registro.SQL().setText(u"SELECT K, NOME, ATIVO, TIPO, EMPRESA, INICIO, FIXO FROM TARVO.CADASTRO"_s);
        registro.Open();
        empresas.SQL().setText(u"SELECT CODIGO, NOME FROM TARVO.EMPRESA_TESTE ORDER BY CODIGO"_s);
        empresas.Open();
        // Names the control for the script, binds it to a field of registro and adds it to the
        // layout. layout() is looked up when the lambda runs, so the QVBoxLayout has to be created
        // before the first call, not before this definition.
        const auto cria = [this](auto* w, const char* nome, const char* campo) {
            w->setObjectName(QString::fromUtf8(nome));
            w->setDataSource(&registro, QString::fromUtf8(campo));
            layout()->addWidget(w);
            return w;
        };
        new QVBoxLayout(this);
        edtNome = cria(new DataEdit(this), "edtNome", "NOME");
        edtNome->setUpperCase(true);
        ckbAtivo = cria(new DataCheckBox(this), "ckbAtivo", "ATIVO");
        ckbAtivo->setText(u"Ativo"_s);
        rgTipo = cria(new DataRadioGroup(this), "rgTipo", "TIPO");
        // Captions and stored values pair up by position: choosing Atacado stores A, and a stored
        // V shows Varejo. The script gives the caption without its ampersand.
        rgTipo->setItems({u"&Atacado"_s, u"&Varejo"_s}, {u"A"_s, u"V"_s});
        cmbEmpresa = cria(new DataLookupCombo(this), "cmbEmpresa", "EMPRESA");
        // The list shows NOME but the field holds CODIGO, so a stored 3 is displayed as Filial
        // Sul.
        cmbEmpresa->setListSource(&empresas, u"CODIGO"_s, u"NOME"_s);
        edtInicio = cria(new DataDateEdit(this), "edtInicio", "INICIO");
        edtHora = cria(new DataHourEdit(this), "edtHora", "FIXO");
        // Bound to FIXO like edtHora, so a time entered there has to show up here although this
        // control refuses input.
        edtFixo = cria(new DataEdit(this), "edtFixo", "FIXO");
        edtFixo->setDataReadOnly(true);
        lblNome = cria(new DataLabel(this), "lblNome", "NOME");
        edtNome->dataLink().OnExit = [this](QWidget*) { ++saidas; };
        edtNome->OnKeyDown = [this](QKeyEvent* k) {
            if (k->key() != Qt::Key_F3)
                return false;
            teclas << u"F3"_s;
            return true;
        };
        connect(ckbAtivo, &QCheckBox::toggled, this, [this](bool marcado) {
            // toggled fires for a change from the field as well as for a click, so isLoading() is
            // what tells the two apart in the trace.
            teclas << (ckbAtivo->dataLink().isLoading() ? u"carga "_s : u"usuário "_s) + QString::number(marcado);
        });
    }
    platform::db::Query registro;
    platform::db::Query empresas;
    DataEdit* edtNome;
    DataCheckBox* ckbAtivo;
    DataRadioGroup* rgTipo;
    DataLookupCombo* cmbEmpresa;
    DataDateEdit* edtInicio;
    DataHourEdit* edtHora;
    DataEdit* edtFixo;
    DataLabel* lblNome;
    int saidas = 0;
    QStringList teclas;
};

struct DataControlsScript : ::testing::Test {
    // Members are destroyed in reverse order: tela goes first, while the session its queries use
    // and the dialog service still exist.
    platform::db::Session db{u":memory:"_s};
    ScriptedDialogService dialogs;
    ScopedDialogs scope{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<TelaDados> tela;

    void SetUp() override {
        db.runScript(uR"(
            CREATE TABLE TARVO.CADASTRO (K NUMBER(6,0), NOME VARCHAR2(20), ATIVO NUMBER(1,0), TIPO VARCHAR2(1),
                                         EMPRESA NUMBER(4,0), INICIO DATE, FIXO VARCHAR2(5));
            CREATE TABLE TARVO.EMPRESA_TESTE (CODIGO NUMBER(4,0), NOME VARCHAR2(20));
            INSERT INTO TARVO.CADASTRO VALUES (1, 'ANA', NULL, 'V', 3, NULL, '08:30');
            INSERT INTO TARVO.EMPRESA_TESTE VALUES (1, 'Matriz');
            INSERT INTO TARVO.EMPRESA_TESTE VALUES (3, 'Filial Sul');
        )"_s);
        tela = std::make_unique<TelaDados>(db);
        tela->show();
        tela->activateWindow();
        // Focus moves between controls only in an active window, and the exit count relies on
        // those moves. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }

    // Returns the message of a script error, or an empty string when the commands ran through.
    // Other exceptions are not caught and fail the test.
    QString run(const QString& script) {
        try {
            runUiCommands(*tela, parseUiScript(script).commands);
            return {};
        } catch (const UiScriptError& e) {
            return e.message();
        }
    }
    QString campo(const char* nome) { return tela->registro.FieldByName(QString::fromUtf8(nome)).AsString(); }
};

TEST_F(DataControlsScript, SetWritesTheFieldsAndLeavesTheEditOnce) {
    EXPECT_FALSE(tela->ckbAtivo->isChecked());  // Null shows unchecked
    EXPECT_EQ(tela->rgTipo->itemCaption(), u"&Varejo"_s);
    EXPECT_EQ(tela->cmbEmpresa->currentText(), u"Filial Sul"_s);
    ASSERT_EQ(run(u"set edtNome bruno\n"
                  "set ckbAtivo 1\n"
                  "set rgTipo Atacado\n"
                  "set cmbEmpresa 1\n"
                  "set edtInicio 05/03/2024\n"
                  "set edtHora 06:15\n"_s),
              QString());
    // One exit for six commands: the later ones go to other controls and do not come back to
    // edtNome.
    EXPECT_EQ(tela->saidas, 1);
    // The query is still in Edit, so the values checked below are in the current record without
    // having been posted.
    EXPECT_EQ(tela->registro.State(), platform::db::DataSetState::Edit);
    EXPECT_EQ(campo("NOME"), u"BRUNO"_s);
    EXPECT_EQ(campo("ATIVO"), u"1"_s);
    EXPECT_EQ(campo("TIPO"), u"A"_s);
    EXPECT_EQ(campo("EMPRESA"), u"1"_s);
    EXPECT_EQ(campo("INICIO"), u"05/03/2024"_s);
    EXPECT_EQ(campo("FIXO"), u"06:15"_s);
    EXPECT_EQ(tela->lblNome->text(), u"BRUNO"_s);
    EXPECT_EQ(tela->edtFixo->text(), u"06:15"_s);  // the other control on the field follows

    // The lookup accepts the shown name as well as the code: 1 was given above, and Filial Sul
    // here stores 3.
    ASSERT_EQ(run(u"set ckbAtivo 0\nset cmbEmpresa \"Filial Sul\"\nkey edtNome F3"_s), QString());
    EXPECT_EQ(campo("ATIVO"), u"0"_s);
    tela->registro.FieldByName(u"ATIVO"_s).setValue(1);  // a load, not the user
    // The two set commands, the F3 key and the direct field write leave one entry each, in that
    // order. The write changes ATIVO from 0 to 1; with an equal value the box would not toggle and
    // no entry would appear.
    EXPECT_EQ(tela->teclas, (QStringList{u"usuário 1"_s, u"usuário 0"_s, u"F3"_s, u"carga 1"_s}));
    EXPECT_EQ(campo("EMPRESA"), u"3"_s);

    const QString arquivo = dir.filePath(u"tela.txt"_s);
    ASSERT_EQ(run(u"describe "_s + arquivo), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // A line holds name, text, visible and enabled, separated by tabs. The test looks for single
    // lines, so it does not depend on their order.
    for (const QString& linha : {u"edtNome\tBRUNO\t1\t1"_s, u"rgTipo\tAtacado\t1\t1"_s, u"cmbEmpresa\tFilial Sul\t1\t1"_s,
                                 u"edtInicio\t05/03/2024\t1\t1"_s, u"lblNome\tBRUNO\t1\t1"_s})
        EXPECT_TRUE(texto.contains(linha)) << linha.toStdString();
}

TEST_F(DataControlsScript, InputToAReadOnlyOrDisabledControlStopsTheRun) {
    EXPECT_EQ(run(u"set edtFixo 07:00"_s), u"Linha 1: \"edtFixo\" é somente leitura."_s);
    tela->ckbAtivo->setDataReadOnly(true);
    EXPECT_EQ(run(u"set ckbAtivo 1"_s), u"Linha 1: \"ckbAtivo\" é somente leitura."_s);
    tela->rgTipo->setEnabled(false);
    EXPECT_EQ(run(u"set rgTipo Atacado"_s), u"Linha 1: \"rgTipo\" está desabilitado."_s);
    // Refused input must not start an edit: the query is still in Browse and FIXO keeps its first
    // value.
    EXPECT_EQ(tela->registro.State(), platform::db::DataSetState::Browse);
    EXPECT_EQ(campo("FIXO"), u"08:30"_s);
}

}  // namespace
