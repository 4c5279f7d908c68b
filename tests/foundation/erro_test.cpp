/*
 * Checks what appears when a screen handler throws a database error. The fixture's button has a
 * guarded handler, and the sink attached to it leads the error to the application's handling,
 * which shows a translated message or, for a text with CTB_ONLINE, the list of accounting
 * inconsistencies. Scripted dialogs replace the real ones, and their setOnShown callback is where
 * an open window can be examined, so tests copy what they need into locals there. The log of
 * routine calls and the row counts then show what happened in the database.
 */
#include "support/host_fixture.h"

#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "library_application.h"
#include "library_frame.h"

#include "db/db_error.h"
#include "ui/handler_guard.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Shown = platform::ui::ScriptedDialogService::Shown;

const QString kGrava = QStringLiteral("TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
const QString kZera = QStringLiteral("TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA");

// The library after DBSync, and a screen button whose handler raises `falha`.
struct ErroFixture : ::testing::Test {
    // The library receives a bare pointer to this session. TearDown ends the library before the
    // fixture's members are destroyed, so the session outlives its use.
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};
    QPushButton botao;

    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        platform::ui::attachExceptionSink(&botao, &Application->exceptions());
        // The pattern has wildcards on both sides, so "ORA-20001: falha X" matches it and becomes
        // "Falha traduzida".
        db->execute(QStringLiteral("INSERT INTO TARVO.TRADUCAO_ERRO (ID_TRADUCAO_ERRO, ORDEM, PADRAO, MENSAGEM) "
                                   "VALUES (100, 1, '%falha X%', 'Falha traduzida')"));
        // Calls made while setting up must not count in the tests, which expect exact numbers.
        db->routines().clearCalls();
    }
    void TearDown() override { LibExitBiblioteca(); }

    // Throws through a real click, so the error takes the same path as on a screen. Each call
    // connects one more handler to the button, so a second call in the same test would raise both
    // errors.
    void levanta(const QString& falha) {
        QObject::connect(&botao, &QPushButton::clicked, &botao,
                         platform::ui::guarded(&botao, [falha] { throw platform::db::DatabaseError(falha); }));
        botao.click();
    }

    // Inserts rows with keys K1, K2 and so on, alike in their other shown fields. They go into the
    // pending table, before the error that causes them to be recorded and listed.
    void pendentes(int quantas) {
        for (int i = 1; i <= quantas; ++i)
            db->execute(QStringLiteral("INSERT INTO TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE "
                                       "(ID_INCONSISTENCIA, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                       "VALUES (:ID, 1, DATE '2024-03-05', :CHAVE, 'NFS', '123', 'Conta sem contrapartida')"),
                        {{QStringLiteral("ID"), i}, {QStringLiteral("CHAVE"), QStringLiteral("K%1").arg(i)}});
    }

    int linhas(const char* tabela) {
        // A table name cannot be a bind parameter, so it is put into the text; callers pass
        // literals.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toInt();
    }
};

TEST_F(ErroFixture, ShowsTheTranslationAndCopiesBothTexts) {
    QString exibida;
    // The memo holds just the translation, while the copy action joins it with the original text
    // under two headings. The action is triggered here because it belongs to the open window.
    dialogos.setOnShown([&](QWidget& janela) {
        exibida = janela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        janela.findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
    });

    levanta(QStringLiteral("ORA-20001: falha X"));

    EXPECT_EQ(exibida, QStringLiteral("Falha traduzida"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\n"
                             "Falha traduzida\n"
                             "\n"
                             "****** Mensagem Técnica ******\n"
                             "ORA-20001: falha X"));
    EXPECT_EQ(dialogos.shown(), (QList<Shown>{{QStringLiteral("SHOWN"), QStringLiteral("Mensagem")}}));
    ASSERT_EQ(db->routines().calls(QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO")).size(), 1);
    // The routine gets the raw text with its ORA prefix, not a shortened one.
    EXPECT_EQ(db->routines().calls(QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO"))[0].value(0),
              QStringLiteral("ORA-20001: falha X"));
}

TEST_F(ErroFixture, EnterClosesTheDialog) {
    bool fechou = false;
    // Dialog results are 0 or 1, so -1 left at the end would mean the callback did not run.
    int resultado = -1;
    dialogos.setOnShown([&](QWidget& janela) {
        auto& dialogo = static_cast<QDialog&>(janela);
        // Activation may not be granted on a headless platform, so the result of the wait is
        // ignored and the key is sent anyway.
        dialogo.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialogo);
        // The key goes to the memo and not to the dialog, so the test fails if the memo keeps
        // Return to itself.
        QTest::keyClick(dialogo.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")), Qt::Key_Return);
        // Visibility and result are read while the dialog object is certain to exist.
        fechou = !dialogo.isVisible();
        resultado = dialogo.result();
    });
    levanta(QStringLiteral("ORA-20001: falha X"));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(resultado, QDialog::Accepted);
}

TEST_F(ErroFixture, AFailingTranslationShowsTheMessageAsItCame) {
    // The translation routine itself now fails. Its own error, ORA-03113, must not replace the
    // message the user needs to see.
    db->routines().failWith(QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO"), QStringLiteral("ORA-03113: fim de arquivo"));
    QString exibida;
    dialogos.setOnShown([&](QWidget& janela) {
        exibida = janela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    });
    levanta(QStringLiteral("ORA-20001: falha X"));
    EXPECT_EQ(exibida, QStringLiteral("ORA-20001: falha X"));
    EXPECT_EQ(dialogos.shown(), (QList<Shown>{{QStringLiteral("SHOWN"), QStringLiteral("Mensagem")}}));
}

TEST_F(ErroFixture, OnlineAccountingListsTheRecordedInconsistencies) {
    pendentes(2);
    int linhasNaGrade = -1;
    QString rodape;
    QStringList titulos;
    QStringList primeiraLinha;
    // Starts at -1 so that the 0 expected later proves that the callback looked at the log while
    // the list was open.
    qsizetype zeradasAntes = -1;
    dialogos.setOnShown([&](QWidget& janela) {
        auto* grade = janela.findChild<QTableView*>(QStringLiteral("cxGrid1"));
        linhasNaGrade = grade->model()->rowCount();
        // Titles and first row are collected in the same pass, so position n in one list belongs
        // to position n in the other.
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            titulos << grade->model()->headerData(coluna, Qt::Horizontal).toString();
            primeiraLinha << grade->model()->index(0, coluna).data().toString();
        }
        rodape = janela.findChild<QLabel*>(QStringLiteral("cxGrid1Total"))->text();
        zeradasAntes = db->routines().calls(kZera).size();
    });

    levanta(QStringLiteral("ORA-20999: CTB_ONLINE lançamento inconsistente"));

    EXPECT_EQ(db->routines().calls(kGrava).size(), 1);
    EXPECT_EQ(linhasNaGrade, 2);
    EXPECT_EQ(rodape, QStringLiteral("Total:2"));
    EXPECT_EQ(titulos, (QStringList{"Empresa", "Data", "Chave", QStringLiteral("Espécie"), "Documento",
                                    QStringLiteral("Descrição")}));
    // The stored date 2024-03-05 is shown day first, and K1 comes before K2.
    EXPECT_EQ(primeiraLinha, (QStringList{"1", "05/03/2024", "K1", "NFS", "123", "Conta sem contrapartida"}));
    EXPECT_EQ(zeradasAntes, 0) << "the reset runs after the list closes";
    EXPECT_EQ(db->routines().calls(kZera).size(), 1);
    // Both tables end empty: the recorded rows and the pending ones they came from.
    EXPECT_EQ(linhas("TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(linhas("TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE"), 0);
    EXPECT_EQ(dialogos.shown(),
              (QList<Shown>{{QStringLiteral("SHOWN"), QStringLiteral("Inconsistências Contábeis")}}));
}

TEST_F(ErroFixture, OnlineAccountingWithNothingRecordedShowsNoWindow) {
    // The bare marker is enough to choose this path. With nothing pending, recording and reset
    // still run once each, and just the window is left out.
    levanta(QStringLiteral("CTB_ONLINE"));
    EXPECT_EQ(db->routines().calls(kGrava).size(), 1);
    EXPECT_EQ(db->routines().calls(kZera).size(), 1);
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

TEST_F(ErroFixture, AFailingListStillClearsTheInconsistencies) {
    pendentes(1);
    // Throwing from the callback imitates a list that fails while open. The reset must still run,
    // or these rows would remain for the next error, and the failure itself must reach the user as
    // an error dialog.
    dialogos.setOnShown([](QWidget&) { throw platform::Error(QStringLiteral("falha na lista")); });
    levanta(QStringLiteral("CTB_ONLINE"));
    EXPECT_EQ(db->routines().calls(kZera).size(), 1);
    EXPECT_EQ(linhas("TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(dialogos.texts(QStringLiteral("ERROR")), QStringList{QStringLiteral("falha na lista")});
}

}  // namespace
