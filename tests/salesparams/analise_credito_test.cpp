// The sub-tab "Análise Crédito" of the parameter editor on screen: the credit-analysis users, the
// approval levels with their users, and the copy of the rules to the branches.
#include "quarnet_fixture.h"

#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/band_header.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

// The key under which the library's connection records calls of the copy routine. The copy tests
// use it to read the recorded calls and to make the routine fail.
const QString kCopiar = u"TARVO_VEN.PKG_ALCADA_LIMITE_CREDITO.COPIAR_REGRAS_ANALISE_CREDITO"_s;

// The dialog log gives a line as kind, tab, text, so aviso("x") is "WARNING\tx". Comparing with it
// checks the kind of the message box as well as its words.
QString aviso(const QString& m) { return u"WARNING\t"_s + m; }

// Runs a test's body inside the editor. The test stores its rows, then calls edita, which puts the
// body in `corpo` and clicks the button that opens the editor; the hook set in SetUp runs the body
// when the editor is shown and closes the editor afterwards. The same hook answers the user
// search, taking the answer from `escolha` and leaving the names on offer in `oferecidos`.
struct AnaliseCredito : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> tela;
    QStringList oferecidos;
    // Must be set before the action that opens the search, because the hook answers while that
    // action is still running. Empty stands for leaving the search without a choice.
    QString escolha;
    // Used once: the hook empties it as it takes it, so a value still here after the click in
    // edita tells that no editor was shown.
    std::function<void(TF_ParametrosVendaDetalhe&)> corpo;

    void SetUp() override {
        conectaAna();
        // The demo's staff users JOAO and MARIA as database users.
        for (const QString& u : {u"maria"_s, u"joao"_s})
            host::users::criaUsuario(*host, u, u"x"_s);
        // The users go before the levels because their rows carry a level's id. Both tables start
        // empty, so a test can count rows and pick ids without regard to the demo data.
        host->execute(u"DELETE FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO"_s);
        host->execute(u"DELETE FROM TARVO_VEN.ALCADA_LIMITE_CREDITO"_s);
        tela = std::make_unique<TF_ParametrosVenda>();
        tela->show();
        // Called for each dialog shown, including those a test's body opens from within the
        // editor. The search is answered and left at once; the editor counts only while a body is
        // waiting; other windows pass through untouched.
        dialogos.setOnShown([this](QWidget& janela) {
            if (qobject_cast<TF_PesquisaGlobalXE*>(&janela)) {
                testsupport::respondePesquisa(escolha, oferecidos);
                return;
            }
            if (F_ParametrosVendaDetalhe && &janela == F_ParametrosVendaDetalhe && corpo) {
                TF_ParametrosVendaDetalhe& ed = *F_ParametrosVendaDetalhe;
                // Emptied before the call, not after it: the body opens dialogs of its own, which
                // come back into this hook, and a body still stored there could be started again.
                // The local copy keeps the closure alive while it runs.
                const auto f = std::exchange(corpo, {});
                f(ed);
                // A row still being edited would make the close ask whether to save. Cancelling
                // first lets a body end with unsaved changes without queueing an answer for that
                // question.
                if (ed.MainTable->State() != DataSetState::Browse)
                    ed.MainTable->Cancel();
                ed.close();
            }
        });
    }

    // Opens the editor on company 1 on the sub-tab and runs `f` inside it.
    void edita(std::function<void(TF_ParametrosVendaDetalhe&)> f) {
        // Reopened so that a second edita in the same test starts from the stored rows and not
        // from those the first one read.
        tela->MainTable.Close();
        tela->MainTable.Open();
        // An ASSERT in a helper leaves only the helper, so after a failure here the test itself
        // goes on without its body having run.
        ASSERT_TRUE(tela->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1));
        // The sub-tab is made current before the body starts, since the mouse clicks and cell
        // rectangles of some tests need a grid that is on screen.
        corpo = [f](TF_ParametrosVendaDetalhe& ed) {
            auto* paginas = ed.controle<QTabWidget>(u"pgCreditoCobranca"_s);
            paginas->setCurrentWidget(ed.controle(u"tbsAnaliseCredito"_s));
            f(ed);
        };
        // The whole body runs during this click, so the check after it catches an editor that
        // never appeared; otherwise such a test would pass without having checked anything.
        tela->btnAltera->click();
        EXPECT_FALSE(corpo) << "the editor was not shown";
    }

    // Inserts directly through the host, past the editor's checks, so a test chooses both id and
    // bounds. Call it before edita, so that the grid finds the level when it loads.
    void faixa(int id, double inicial, double final_) {
        host->execute(u"INSERT INTO TARVO_VEN.ALCADA_LIMITE_CREDITO (ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, VALOR_FINAL) "
                      "VALUES (:ID, :I, :F)"_s,
                      {{u"ID"_s, id}, {u"I"_s, inicial}, {u"F"_s, final_}});
    }
    // `faixa` is the id given to the helper of that name, not a position in the grid. The
    // operation is fixed at 'A', which the duplicate case with 'V' relies on.
    void usuarioNaFaixa(int id, int faixa, const QString& usuario) {
        host->execute(u"INSERT INTO TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO (ID_ALCADA_LIMITE_CREDITO_USUAR, "
                      "ID_ALCADA_LIMITE_CREDITO, USUARIO, OPERACAO) VALUES (:ID, :F, :U, 'A')"_s,
                      {{u"ID"_s, id}, {u"F"_s, faixa}, {u"U"_s, usuario}});
    }
    // Asks the host's session and not the editor's datasets, so it tells what was stored and not
    // what a row still holds unposted. It also serves to read a single value; a null comes out as
    // 0.
    int conta(const QString& sql) { return host->scalar(sql).toInt(); }
    // Belongs to the library's own connection, the one the editor's copy goes through, and not to
    // the host's session.
    platform::db::RoutineRegistry& rotinas() { return Global_Library->DBXConnection().routines(); }

    // Runs `f` as a handler would (a refusal aborts), and gives what it showed.
    QStringList mostra(const std::function<void()>& f) {
        // Cleared first so that the result holds just what `f` showed. Only Abort is swallowed:
        // another exception passes through and fails the test.
        dialogos.clearShown();
        try {
            f();
        } catch (const platform::Abort&) {
        }
        return dialogos.logLines();
    }
    // Finds the action by object name. trigger() does nothing on a disabled QAction, so a test for
    // a switched-off item has to look at isEnabled() instead.
    static void menu(TF_ParametrosVendaDetalhe& ed, const QString& item) { ed.findChild<QAction*>(item)->trigger(); }
    // The dataset belongs to the editor, so the reference is for use inside the body and must not
    // be kept after it.
    static Query& dados(TF_ParametrosVendaDetalhe& ed, const QString& nome) { return *ed.dataset(nome); }
};

// Two ranges collide when each starts no later than the other ends. Against the stored 4000 to
// 9000, the range 9000 to 12000 collides because both hold 9000, while 9000.01 to 12000 is clear
// by one cent.
TEST_F(AnaliseCredito, LevelsRefuseOverlapsAndAreWrittenAtOnce) {
    faixa(50, 4000, 9000);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        ASSERT_TRUE(faixas.Active());
        const QVariant nulo;
        // The accepted range has to come last: it stays in the table, and a case after it would be
        // checked against it as well. The message for reversed bounds also fixes the number
        // format, a decimal comma and no padding zeros: 9500.5 is shown as 9500,5 and 9000 as
        // 9000.
        const struct {
            QVariant inicial, final_;
            QString mensagem;  // empty: accepted
        } casos[] = {
            {nulo, 500, mensagens::ValorInicialObrigatorio},
            {500, nulo, mensagens::ValorFinalObrigatorio},
            {9500.5, 9000, u"Atenção! O Valor Final [ 9000 ] não pode ser Menor que Valor Inicial [ 9500,5 ]."_s},
            {1000, 5000, mensagens::FaixaJaCadastrada},
            {9000, 12000, mensagens::FaixaJaCadastrada},  // the bounds count
            {1000, 10000, mensagens::FaixaJaCadastrada},  // around the stored one
            {9000.01, 12000, {}},
        };
        for (const auto& c : casos) {
            menu(ed, u"MenuItem4"_s);
            ASSERT_EQ(faixas.State(), DataSetState::Insert);
            faixas.FieldByName(u"VALOR_INICIAL"_s).setValue(c.inicial);
            faixas.FieldByName(u"VALOR_FINAL"_s).setValue(c.final_);
            const QStringList vistos = mostra([&] { faixas.Post(); });
            EXPECT_EQ(vistos, c.mensagem.isEmpty() ? QStringList{} : QStringList{aviso(c.mensagem)}) << c.mensagem.toStdString();
            if (!c.mensagem.isEmpty()) {
                // A refused post leaves the row open with its values, so the user can correct it.
                // The test has to cancel it before the menu can start the next case on a fresh
                // row.
                EXPECT_EQ(faixas.State(), DataSetState::Insert);
                faixas.Cancel();
            }
        }
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO WHERE VALOR_INICIAL = 9000.01 AND VALOR_FINAL = 12000"_s), 1);

        // A level keeps its own range; a level post saves the edited row first and leaves it in edit.
        ed.escreve(u"APROVAR_DESBLOQUEIO_INATIVOS"_s, 2);
        // The cursor is still on the level just inserted, so the stored one must be found again
        // before the edit item, which works on the current row.
        ASSERT_TRUE(faixas.Locate(u"ID_ALCADA_LIMITE_CREDITO"_s, 50));
        menu(ed, u"MenuItem5"_s);
        // 4000 to 8999 lies inside the stored 4000 to 9000, so the check has to leave out the
        // row's own id or no level could be narrowed.
        faixas.FieldByName(u"VALOR_FINAL"_s).setValue(8999);
        EXPECT_EQ(mostra([&] { faixas.Post(); }), QStringList{});
        EXPECT_EQ(conta(u"SELECT VALOR_FINAL FROM TARVO_VEN.ALCADA_LIMITE_CREDITO WHERE ID_ALCADA_LIMITE_CREDITO = 50"_s), 8999);
        EXPECT_EQ(conta(u"SELECT APROVAR_DESBLOQUEIO_INATIVOS FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s), 2);
        EXPECT_EQ(ed.linha().State(), DataSetState::Edit);
    });
}

// 5000.01 to 9000 shares no value with 1000 to 5000. Levels are meant to follow each other by one
// cent, so the comparison must not round the cents away.
TEST_F(AnaliseCredito, TheNextCentAfterALevelStartsAnother) {
    faixa(50, 1000, 5000);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        menu(ed, u"MenuItem4"_s);
        faixas.FieldByName(u"VALOR_INICIAL"_s).setValue(5000.01);
        faixas.FieldByName(u"VALOR_FINAL"_s).setValue(9000);
        EXPECT_EQ(mostra([&] { faixas.Post(); }), QStringList{});
        // Matching on 5000.01 also shows that the cents were stored as typed; a bound rounded to
        // 5000 would give a count of 0.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO WHERE VALOR_INICIAL = 5000.01"_s), 1);
    });
}

// The same duplicate rule is reached by three ways: a post on the dataset, a name typed in the
// grid and a choice from the search. The second level shows that the rule holds within one level
// and not across them.
TEST_F(AnaliseCredito, UsersOfALevelAreCheckedOncePerTypedValue) {
    faixa(50, 5000.01, 9000);
    faixa(60, 9000.01, 20000);
    usuarioNaFaixa(1, 50, u"MARIA"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        Query& usuarios = dados(ed, u"Qr_Alcada_Limite_Credito_Usuario"_s);
        ASSERT_TRUE(faixas.Locate(u"ID_ALCADA_LIMITE_CREDITO"_s, 50));
        // The users dataset follows the current level: one row here for level 50, and none later
        // when the cursor moves to level 60.
        ASSERT_EQ(usuarios.RecordCount(), 1);
        // The text names the bounds of the level, with a decimal comma and cents only where there
        // are some: 5000.01 becomes 5000,01 and 9000 stays 9000.
        const QString jaNaFaixa = u"Usuário MARIA já cadastrado para a faixa 5000,01 a 9000!"_s;
        // MARIA is stored in level 50 with 'A' and refused here with 'V': a user may stand once in
        // a level, whatever the operation.
        const struct {
            QString usuario, operacao, mensagem;
        } casos[] = {
            {u""_s, u"A"_s, mensagens::UsuarioObrigatorio},
            {u"JOAO"_s, u""_s, mensagens::OperacaoObrigatoria},
            {u"ANA"_s, u"A"_s, mensagens::UsuarioNaoCadastrado},  // a database user who is no staff
            {u"MARIA"_s, u"V"_s, jaNaFaixa},
        };
        for (const auto& c : casos) {
            // Appended on the dataset itself, since the menu item would open the search and so
            // could not bring in an empty or unknown name.
            usuarios.Append();
            usuarios.FieldByName(u"USUARIO"_s).setValue(c.usuario);
            usuarios.FieldByName(u"OPERACAO"_s).setValue(c.operacao);
            EXPECT_EQ(mostra([&] { usuarios.Post(); }), QStringList{aviso(c.mensagem)}) << c.usuario.toStdString();
            usuarios.Cancel();
        }

        // Typed in the grid: the message once, the same value again goes through unchecked.
        auto* grade = ed.controle<QTableView>(u"Grid_UsuarioAutorizados"_s);
        auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(grade->model());
        usuarios.Append();
        // Stands in for the cell's editor. Handing it to the delegate takes the path of a
        // committed cell, without keyboard focus or an open editor in the grid.
        QLineEdit editor;
        editor.setText(u"maria"_s);
        const auto digita = [&] {
            // The index is worked out on each call from the dataset's current row, which is the
            // appended one, and from the field's name, so the order of the columns doesn't matter.
            const QModelIndex celula = modelo->index(usuarios.row(), modelo->columnOf(u"USUARIO"_s));
            dialogos.clearShown();
            grade->itemDelegate()->setModelData(&editor, modelo, celula);
            return dialogos.logLines();
        };
        EXPECT_EQ(digita(), QStringList{aviso(jaNaFaixa)});
        EXPECT_EQ(digita(), QStringList{});
        // Typed in small letters and held in capitals, the form in which the users are stored.
        EXPECT_EQ(usuarios.FieldByName(u"USUARIO"_s).AsString(), u"MARIA"_s);
        // Dropped without a post, so the second MARIA of this level never reaches the table; the
        // last count of the test depends on that.
        usuarios.Cancel();

        // From the search: users of the level are not offered; the chosen one is written at once.
        escolha = u"JOAO"_s;
        menu(ed, u"MenuItem7"_s);
        // MARIA is missing because she is already in the level, ANA because she is no staff.
        EXPECT_EQ(oferecidos, QStringList{u"JOAO"_s});
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO WHERE ID_ALCADA_LIMITE_CREDITO = 50 "
                        "AND USUARIO = 'JOAO' AND OPERACAO = 'A'"_s),
                  1);
        // The same user in another level is accepted.
        ASSERT_TRUE(faixas.Locate(u"ID_ALCADA_LIMITE_CREDITO"_s, 60));
        EXPECT_EQ(usuarios.RecordCount(), 0);
        usuarios.Append();
        // No operation is set here and the post still passes, though the case above with an
        // emptied operation was refused: a new row has to start with one filled in.
        usuarios.FieldByName(u"USUARIO"_s).setValue(u"MARIA"_s);
        EXPECT_EQ(mostra([&] { usuarios.Post(); }), QStringList{});
        // One row in level 50 from the setup and one in level 60 from this post.
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO WHERE USUARIO = 'MARIA'"_s), 2);
    });
}

// The steps build on each other: level 50 can't go while MARIA is in it, goes once she is deleted,
// and after level 60 has gone too there is no level left to add a user to.
TEST_F(AnaliseCredito, DeletesAskFirstAndALevelWithUsersStays) {
    faixa(50, 0, 5000);
    faixa(60, 5000.01, 9000);
    usuarioNaFaixa(1, 50, u"MARIA"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        const QString faixas_ = u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO"_s;
        const QString usuarios_ = u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO"_s;
        ASSERT_TRUE(faixas.Locate(u"ID_ALCADA_LIMITE_CREDITO"_s, 50));
        // The log must hold the warning alone. A level with users is refused before the question,
        // so the user isn't asked to confirm something that can't be done.
        EXPECT_EQ(mostra([&] { menu(ed, u"MenuItem6"_s); }), QStringList{aviso(mensagens::FaixaComUsuarios)});
        EXPECT_EQ(conta(faixas_), 2);

        const QString pergunta = u"CONFIRMATION\t"_s + mensagens::DesejaExcluir;
        // Answers are queued before the action, because the question is answered while the action
        // runs.
        dialogos.enqueue(u"No"_s);
        EXPECT_EQ(mostra([&] { menu(ed, u"MenuItem9"_s); }), QStringList{pergunta});
        EXPECT_EQ(conta(usuarios_), 1);
        dialogos.enqueue(u"Yes"_s);
        menu(ed, u"MenuItem9"_s);
        EXPECT_EQ(conta(usuarios_), 0);
        // No answer is queued for this call; the empty log shows that no question came up.
        EXPECT_EQ(mostra([&] { menu(ed, u"MenuItem9"_s); }), QStringList{});  // nothing on an empty grid

        dialogos.enqueue(u"Yes"_s);
        menu(ed, u"MenuItem6"_s);
        EXPECT_EQ(conta(faixas_), 1);
        // The dataset must agree with the table without being reopened by the test: level 60 is
        // left in both, and the next delete works on it.
        EXPECT_EQ(faixas.RecordCount(), 1);
        dialogos.enqueue(u"Yes"_s);
        menu(ed, u"MenuItem6"_s);
        // With no level left, adding a user ends in a warning instead of opening the search, as
        // there would be no level id to store with the user.
        EXPECT_EQ(mostra([&] { menu(ed, u"MenuItem7"_s); }), QStringList{aviso(mensagens::SemFaixaAlcada)});
    });
}

// The panel of levels and the "Aprovar" column exclude each other: with levels in use the panel
// shows and the column is hidden, and without them it is the other way round.
TEST_F(AnaliseCredito, ApprovalLevelsAndTheSwitchShowAndEnableTheirControls) {
    faixa(50, 0, 5000);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        auto* painel = ed.controle(u"Pn_AlcadaParaAprovacao"_s);
        auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(
            ed.controle<QTableView>(u"grdAnaliseCredito"_s)->model());
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        // Picks the button by its caption. A caption that matches none clicks nothing, and the
        // checks after the call are what would notice it.
        const auto opcao = [&](const QString& texto) {
            for (auto* b : ed.controle(u"RG_AlcadaParaAprovacao"_s)->findChildren<QRadioButton*>())
                if (b->text() == texto)
                    b->click();
        };
        // The demo row uses levels.
        EXPECT_FALSE(painel->isHidden());
        EXPECT_TRUE(modelo->isHidden(u"APROVAR_CREDITO"_s));
        opcao(u"Não Utiliza"_s);
        EXPECT_TRUE(painel->isHidden());
        EXPECT_FALSE(modelo->isHidden(u"APROVAR_CREDITO"_s));
        // The levels are closed along with their panel. Choosing "Utiliza" has to open them again,
        // which the record count further down confirms by finding level 50.
        EXPECT_FALSE(faixas.Active());
        // The click changes the edited row right away, before a save.
        EXPECT_EQ(ed.linha().FieldByName(u"ALCADA_APROVAR_AVFINANCEIRA"_s).AsInteger(), 0);
        opcao(u"Utiliza"_s);
        EXPECT_FALSE(painel->isHidden());
        EXPECT_EQ(faixas.RecordCount(), 1);

        const QStringList controles{u"btnAdicionaAnaliseCredito"_s, u"btnExcluiAnaliseCredito"_s, u"grdAnaliseCredito"_s,
                                    u"RG_AlcadaParaAprovacao"_s, u"RG_DesbloqueioInadimplentes"_s,
                                    u"RG_DesbloqueioInativos"_s, u"Grid_Alcadas"_s, u"Grid_UsuarioAutorizados"_s,
                                    u"SpB_CopiarRegrasAnaliseCredito"_s};
        auto* ativar = ed.controle<QAbstractButton>(u"chkAtivarControleAnalise"_s);
        // The box starts ticked, so the first click clears it and the second sets it again. The
        // order of the two values follows from that; the second pass shows that the controls come
        // back.
        for (const bool marcado : {false, true}) {
            ativar->click();
            EXPECT_EQ(ativar->isChecked(), marcado);
            for (const QString& c : controles)
                EXPECT_EQ(ed.controle(c)->isEnabled(), marcado) << c.toStdString();
        }
    });
}

TEST_F(AnaliseCredito, ReadOnlyLeavesEveryListActionOff) {
    // Set before edita, so the editor finds these rights when it opens; the ASSERT in the body
    // makes sure that they do give a read-only editor before the rest is judged.
    host::users::defineDireitos(*host, u"ana"_s, {0, 1, 0});
    faixa(50, 0, 5000);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        ASSERT_TRUE(ed.somenteLeitura());
        // The copy button belongs here too: it changes nothing on this screen but writes the rules
        // to the branches.
        for (const QString& c : {u"btnAdicionaAnaliseCredito"_s, u"btnExcluiAnaliseCredito"_s, u"SpB_CopiarRegrasAnaliseCredito"_s})
            EXPECT_FALSE(ed.controle(c)->isEnabled()) << c.toStdString();
        for (const QString& item : {u"MenuItem4"_s, u"MenuItem6"_s, u"MenuItem7"_s, u"MenuItem9"_s})
            EXPECT_FALSE(ed.findChild<QAction*>(item)->isEnabled()) << item.toStdString();
    });
}

TEST_F(AnaliseCredito, CreditUsersAreAddedFromStaffAndDeletedAtOnce) {
    // Leaves JOAO as the one staff user without a permission row. MARIA keeps hers, which is why
    // the search below may offer him alone.
    host->execute(u"DELETE FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'JOAO'"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        escolha = u"JOAO"_s;
        // The click opens the search, the hook answers it, and the row is in the table when the
        // click returns. Both permissions start at 0, so adding a user grants nothing yet.
        ed.controle<QAbstractButton>(u"btnAdicionaAnaliseCredito"_s)->click();
        EXPECT_EQ(oferecidos, QStringList{u"JOAO"_s});
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE CODIGO_EMPRESA = 1 "
                        "AND USUARIO = 'JOAO' AND SOLICITAR_CREDITO = 0 AND APROVAR_CREDITO = 0"_s),
                  1);

        // Ticking "Solicitar" in the grid writes the row at once.
        Query& analise = dados(ed, u"Q_AnaliseCredito"_s);
        auto* grade = ed.controle<QTableView>(u"grdAnaliseCredito"_s);
        auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(grade->model());
        ASSERT_TRUE(analise.Locate(u"USUARIO"_s, u"JOAO"_s));
        // The key goes straight to the delegate, which toggles the check box as it would for a
        // cell with focus.
        QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QStyleOptionViewItem opcao;
        // Qt's standard delegate ignores the event when the option isn't marked enabled, and a
        // default-built option carries no such mark.
        opcao.state = QStyle::State_Enabled;
        EXPECT_TRUE(grade->itemDelegate()->editorEvent(
            &espaco, modelo, opcao, modelo->index(analise.row(), modelo->columnOf(u"SOLICITAR_CREDITO"_s))));
        // Back in Browse means that the toggle posted the row itself; in Edit the tick would still
        // be pending.
        EXPECT_EQ(analise.State(), DataSetState::Browse);
        EXPECT_EQ(conta(u"SELECT SOLICITAR_CREDITO FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'JOAO'"_s), 1);

        // Kept to compare after the delete: refreshing the list of users must not replace the
        // dataset that the editor is working on.
        Query* linha = ed.MainTable;
        ASSERT_TRUE(analise.Locate(u"USUARIO"_s, u"MARIA"_s));
        dialogos.enqueue(u"Yes"_s);
        ed.controle<QAbstractButton>(u"btnExcluiAnaliseCredito"_s)->click();
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'MARIA'"_s), 0);
        EXPECT_EQ(ed.MainTable, linha);
    });
}

// The permissions have a dataset of their own, so an edit pending there is saved apart from the
// company row. Both halves set up a case where the company row is not saved and the permission
// must be.
TEST_F(AnaliseCredito, PendingPermissionsAreWrittenByGravaAndOnClose) {
    // "Grava": written even though the row's own save is refused afterwards.
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& analise = dados(ed, u"Q_AnaliseCredito"_s);
        ASSERT_TRUE(analise.Locate(u"USUARIO"_s, u"JOAO"_s));
        analise.Edit();
        analise.FieldByName(u"APROVAR_CREDITO"_s).setValue(1);
        // Switching this on and emptying the number of days makes the company row invalid, so
        // "Grava" ends in an error after the permission has been written.
        ed.escreve(u"PROCESSA_BLOQUEIO_INATIVIDADE"_s, 1);
        ed.escreve(u"QUANTIDADE_DIAS_DESBLOQUEADO"_s, {});
        EXPECT_EQ(mostra([&] { ed.B_Grava->click(); }), QStringList{u"ERROR\t"_s + mensagens::PreenchaDesbloqueado});
        EXPECT_EQ(conta(u"SELECT APROVAR_CREDITO FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'JOAO'"_s), 1);
        ed.linha().Cancel();
    });
    // Closing: written also when the question is answered "No".
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& analise = dados(ed, u"Q_AnaliseCredito"_s);
        ASSERT_TRUE(analise.Locate(u"USUARIO"_s, u"JOAO"_s));
        analise.Edit();
        analise.FieldByName(u"SOLICITAR_CREDITO"_s).setValue(0);
        // A change to the company row gives the close something to ask about; the pending
        // permission is saved without a question.
        ed.escreve(u"APROVAR_DESBLOQUEIO_INATIVOS"_s, 2);
        dialogos.enqueue(u"No"_s);
        // Closed by the body itself, since the hook would cancel the row first and the question
        // would never come up.
        ed.close();
        EXPECT_FALSE(analise.Active());
    });
    EXPECT_EQ(conta(u"SELECT SOLICITAR_CREDITO FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO WHERE USUARIO = 'JOAO'"_s), 0);
    // "No" threw the 2 away and left the 1, while the permission above was kept: the answer
    // decides about the company row alone.
    EXPECT_EQ(conta(u"SELECT APROVAR_DESBLOQUEIO_INATIVOS FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s), 1);
}

// Goes through the three outcomes in turn: declined, copied and failed. The question comes first
// each time, and the routine is reached only after a "Yes".
TEST_F(AnaliseCredito, CopyRulesCallsThePackageWithTheRowsApprovalValues) {
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        auto* copiar = ed.controle<QAbstractButton>(u"SpB_CopiarRegrasAnaliseCredito"_s);
        const QString pergunta = u"CONFIRMATION\t"_s + mensagens::CopiarRegras;
        dialogos.enqueue(u"No"_s);
        EXPECT_EQ(mostra([&] { copiar->click(); }), QStringList{pergunta});
        EXPECT_TRUE(rotinas().calls(kCopiar).isEmpty());

        // The edited row is saved first.
        ed.escreve(u"APROVAR_DESBLOQ_INADIMPLENTE"_s, 1);
        dialogos.enqueue(u"Yes"_s);
        // The order counts: the question, then the notice that the copy is done. The value set
        // above is saved without a message of its own.
        EXPECT_EQ(mostra([&] { copiar->click(); }), (QStringList{pergunta, u"INFORMATION\t"_s + mensagens::CopiaRealizada}));
        const auto copias = rotinas().calls(kCopiar);
        // The count covers the whole test so far, so it also confirms that the declined attempt
        // made no call.
        ASSERT_EQ(copias.size(), 1);
        // Compared as integers, so the numeric type in which each argument was bound makes no
        // difference.
        QList<int> argumentos;
        for (const QVariant& v : copias[0])
            argumentos << v.toInt();
        EXPECT_EQ(argumentos, (QList<int>{1, 1, 1, 1}));
        EXPECT_EQ(conta(u"SELECT APROVAR_DESBLOQ_INADIMPLENTE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s), 1);
        // The copy must end its transaction; one left open would take in whatever the editor
        // writes next.
        EXPECT_FALSE(Global_Library->DBXConnection().inTransaction());

        // Makes the routine raise this text. The user must see it under the editor's own heading,
        // so the cause given by the database isn't lost.
        rotinas().failWith(kCopiar, u"ORA-20010: sem filiais"_s);
        dialogos.enqueue(u"Yes"_s);
        EXPECT_EQ(mostra([&] { copiar->click(); }),
                  (QStringList{pergunta, u"ERROR\tErro ao realizar a copia.\\rORA-20010: sem filiais"_s}));  // the log shows CR as \r
    });
}

// With no permission rows the click gives a warning in place of the question, and the routine
// isn't called. The rows are removed before edita so that the grid opens empty.
TEST_F(AnaliseCredito, NothingToCopyIsSaid) {
    host->execute(u"DELETE FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        EXPECT_EQ(mostra([&] { ed.controle<QAbstractButton>(u"SpB_CopiarRegrasAnaliseCredito"_s)->click(); }),
                  QStringList{aviso(mensagens::NadaACopiar)});
        EXPECT_TRUE(rotinas().calls(kCopiar).isEmpty());
    });
}

}  // namespace

namespace {

// Gives null for a view with another kind of model; the callers use the result unchecked, so pass
// grids fed by a query.
platform::ui::QueryGridModel* modeloDe(QTableView* grade) {
    return qobject_cast<platform::ui::QueryGridModel*>(grade->model());
}

// Compares each band with the columns it should span, first with "Aprovar" hidden and then with it
// shown, when the band has to grow.
TEST_F(AnaliseCredito, GridsCarryTheirBandsOverTheirColumns) {
    faixa(50, 0, 5000);
    usuarioNaFaixa(1, 50, u"MARIA"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        // The band's extent, as the span of the columns it should cover.
        const auto confere = [&](const QString& grade, const QString& caption, const QStringList& campos) {
            auto* view = ed.controle<QTableView>(grade);
            auto* header = qobject_cast<platform::ui::BandHeader*>(view->horizontalHeader());
            ASSERT_TRUE(header) << grade.toStdString();
            ASSERT_EQ(header->bands().size(), 1);
            EXPECT_EQ(header->bands()[0].caption, caption);
            int esquerda = INT_MAX, largura = 0;
            for (const QString& c : campos) {
                const int coluna = modeloDe(view)->columnOf(c);
                // Stops at a field without a column, since an index of -1 would give meaningless
                // positions.
                ASSERT_GE(coluna, 0) << c.toStdString();
                esquerda = qMin(esquerda, header->sectionViewportPosition(coluna));
                largura += header->sectionSize(coluna);
            }
            const QRect faixa = header->bandRect(0);
            EXPECT_EQ(faixa.left(), esquerda) << grade.toStdString();
            EXPECT_EQ(faixa.width(), largura) << grade.toStdString();
        };
        // The demo row uses levels: "Aprovar" is hidden and leaves the band.
        confere(u"grdAnaliseCredito"_s, u"Limite Crédito"_s, {u"SOLICITAR_CREDITO"_s});
        confere(u"Grid_Alcadas"_s, u"Alçada"_s, {u"ID_ALCADA_LIMITE_CREDITO"_s, u"VALOR_INICIAL"_s, u"VALOR_FINAL"_s});
        confere(u"Grid_UsuarioAutorizados"_s, u"Usuários Autorizados"_s, {u"USUARIO"_s, u"OPERACAO"_s});
        for (auto* b : ed.controle(u"RG_AlcadaParaAprovacao"_s)->findChildren<QRadioButton*>())
            if (b->text() == u"Não Utiliza"_s)
                b->click();
        confere(u"grdAnaliseCredito"_s, u"Limite Crédito"_s, {u"SOLICITAR_CREDITO"_s, u"APROVAR_CREDITO"_s});
    });
}

TEST_F(AnaliseCredito, TheUserCellsSearchButtonAddsAUserToTheLevel) {
    faixa(50, 0, 5000);
    usuarioNaFaixa(1, 50, u"MARIA"_s);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& usuarios = dados(ed, u"Qr_Alcada_Limite_Credito_Usuario"_s);
        auto* grade = ed.controle<QTableView>(u"Grid_UsuarioAutorizados"_s);
        // Taken once and used for both clicks. That works because the first click leaves no row
        // behind, so MARIA is still in row 0 for the second.
        const QRect celula = grade->visualRect(modeloDe(grade)->index(0, modeloDe(grade)->columnOf(u"USUARIO"_s)));
        // An empty rectangle would mean that the cell isn't on screen, and the clicks would land
        // somewhere else.
        ASSERT_FALSE(celula.isEmpty());
        const QString naFaixa = u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO WHERE ID_ALCADA_LIMITE_CREDITO = 50"_s;
        // Cleared before each click, so names found afterwards come from a search that this click
        // opened.
        const auto clica = [&](QPoint p) {
            oferecidos.clear();
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
        };

        // No choice: the new row is dropped.
        escolha.clear();
        // Three pixels inside the right edge is where the cell's search button sits; the middle of
        // the cell would miss it.
        clica(QPoint(celula.right() - 3, celula.center().y()));
        EXPECT_EQ(oferecidos, QStringList{u"JOAO"_s});
        EXPECT_EQ(usuarios.State(), DataSetState::Browse);
        EXPECT_EQ(usuarios.RecordCount(), 1);
        // A choice is written at once.
        escolha = u"JOAO"_s;
        clica(QPoint(celula.right() - 3, celula.center().y()));
        EXPECT_EQ(conta(naFaixa + u" AND USUARIO = 'JOAO' AND OPERACAO = 'A'"_s), 1);
        // The click was on MARIA's row, yet she stays and JOAO joins her: the button adds a row
        // and doesn't overwrite the one clicked.
        EXPECT_EQ(usuarios.RecordCount(), 2);
        EXPECT_EQ(usuarios.State(), DataSetState::Browse);
    });
}

// Follows a new level through the ways of leaving it: an empty one is dropped, a half-filled one
// is held back with a warning, and a complete one is written.
TEST_F(AnaliseCredito, MovingDownPastTheLastLevelStartsANewOne) {
    faixa(50, 0, 5000);
    edita([&](TF_ParametrosVendaDetalhe& ed) {
        Query& faixas = dados(ed, u"Qr_Alcada_Limite_Credito"_s);
        auto* grade = ed.controle<QTableView>(u"Grid_Alcadas"_s);
        const QString gravadas = u"SELECT COUNT(*) FROM TARVO_VEN.ALCADA_LIMITE_CREDITO"_s;
        // Returns what this one key press caused: the log is cleared before it, and keyClick
        // returns after the grid has handled the key.
        const auto tecla = [&](Qt::Key k) {
            dialogos.clearShown();
            QTest::keyClick(grade, k);
            return dialogos.logLines();
        };
        grade->setFocus();
        // Row 0 is also the last row, with one level stored, so the next key down already goes
        // past the end.
        ASSERT_TRUE(platform::ui::setCurrentQueryRow(*grade, 0));

        // A new row with its id; down again on it adds nothing; up drops it unwritten.
        EXPECT_EQ(tecla(Qt::Key_Down), QStringList{});
        ASSERT_EQ(faixas.State(), DataSetState::Insert);
        // The id is there before anything is typed, so a row with just an id still counts as empty
        // and may be dropped.
        EXPECT_FALSE(faixas.FieldByName(u"ID_ALCADA_LIMITE_CREDITO"_s).IsNull());
        EXPECT_EQ(platform::ui::currentQueryRow(*grade), 1);
        EXPECT_EQ(tecla(Qt::Key_Down), QStringList{});
        // The two are the stored level and the unwritten row; a second new row would make three.
        EXPECT_EQ(faixas.RecordCount(), 2);
        EXPECT_EQ(tecla(Qt::Key_Up), QStringList{});
        EXPECT_EQ(faixas.State(), DataSetState::Browse);
        EXPECT_EQ(faixas.RecordCount(), 1);
        EXPECT_EQ(platform::ui::currentQueryRow(*grade), 0);

        // A half-filled level is checked as any post and stays; a filled one is written and the
        // next starts.
        tecla(Qt::Key_Down);
        faixas.FieldByName(u"VALOR_INICIAL"_s).setValue(5000.01);
        // Moving on from a row with a value in it posts it first, and the refused post keeps the
        // cursor there.
        EXPECT_EQ(tecla(Qt::Key_Down), QStringList{aviso(mensagens::ValorFinalObrigatorio)});
        EXPECT_EQ(faixas.State(), DataSetState::Insert);
        faixas.FieldByName(u"VALOR_FINAL"_s).setValue(9000);
        EXPECT_EQ(tecla(Qt::Key_Down), QStringList{});
        EXPECT_EQ(conta(gravadas), 2);
        EXPECT_EQ(faixas.State(), DataSetState::Insert);
        // Two written levels, 0 to 5000 and 5000.01 to 9000, plus the empty row that the same key
        // press started.
        EXPECT_EQ(faixas.RecordCount(), 3);

        // A click on another row, and "Grava", drop an empty new level without a word.
        const QRect primeira = grade->visualRect(grade->model()->index(0, 1));
        dialogos.clearShown();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, primeira.center());
        EXPECT_EQ(dialogos.logLines(), QStringList{});
        EXPECT_EQ(faixas.State(), DataSetState::Browse);
        EXPECT_EQ(faixas.RecordCount(), 2);
        // Back on the last written level, because a new row starts only from there.
        ASSERT_TRUE(platform::ui::setCurrentQueryRow(*grade, 1));
        tecla(Qt::Key_Down);
        ASSERT_EQ(faixas.State(), DataSetState::Insert);
        // Looks just for the absence of this warning, since "Grava" may show other messages about
        // the company row.
        EXPECT_FALSE(mostra([&] { ed.B_Grava->click(); }).contains(aviso(mensagens::ValorInicialObrigatorio)));
        EXPECT_NE(faixas.State(), DataSetState::Insert);
        EXPECT_EQ(conta(gravadas), 2);
    });
}

}  // namespace
