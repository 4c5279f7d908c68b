// "Fornecedores por UF": the search, the inactive-entity refusal, the checks before each post and
// the delete question; every change is written at once.
#include "quarnet_fixture.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalheFornecedorUF.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The screen runs for company 1 and is never answered by hand: escolha says which supplier the
// search returns, and oferecidos receives the codes it offered.
struct FornecedorUf : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVendaDetalheFornecedorUF> tela;
    QString escolha;
    QStringList oferecidos;

    void SetUp() override {
        conectaAna();
        host->execute(u"INSERT INTO TARVO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, ATIVA) "
                      "VALUES (9913, 9913, 'INATIVA', 'J', 0)"_s);
        // 910 and 912 share the state GO, 911 is alone in SP, 913 belongs to the inactive entity
        // and 914 has no entity. The tests depend on these differences.
        host->execute(u"INSERT INTO TARVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES "
                      "(910, 1, 'GOIANO UM', 'GO'), (911, 2, 'PAULISTA', 'SP'), (912, 3, 'GOIANO DOIS', 'GO'), "
                      "(913, 9913, 'MATO-GROSSENSE', 'MT'), (914, NULL, 'SEM ENTIDADE', 'MG')"_s);
        // Installed before any button is clicked, because the search opens during the click and
        // has to be answered from inside it. Other windows pass through untouched.
        dialogos.setOnShown([this](QWidget& janela) {
            if (qobject_cast<TF_PesquisaGlobalXE*>(&janela))
                testsupport::respondePesquisa(escolha, oferecidos);
        });
        tela = std::make_unique<TF_ParametrosVendaDetalheFornecedorUF>();
        // The company is set first, then FormShow() is called directly, since the window itself is
        // not shown.
        tela->empresa = 1;
        tela->FormShow();
    }

    // Reads the table through host and not through the screen's query, so a row counts only once
    // it is written. Sorting by the id keeps the order of insertion; a line looks like '1 GO 910'.
    QStringList gravados() {
        QStringList linhas;
        platform::db::Query q(host.get(), u"SELECT CODIGO_EMPRESA, UF, CODIGO_FORNECEDOR "
                                          "FROM TARVO_VEN.PARAMETROS_FORNECEDOR_UF ORDER BY ID_PARAMETROS_FORNECEDOR_UF"_s);
        q.Open();
        for (; !q.Eof(); q.Next())
            linhas << q.Fields(0).AsString() + u' ' + q.Fields(1).AsString() + u' ' + q.Fields(2).AsString();
        return linhas;
    }

    // Adds the supplier chosen in the search; the error shown, "" when none.
    QString adiciona(const QString& codigo) {
        // Set before the click, because the search callback reads it while the click is still
        // running.
        escolha = codigo;
        dialogos.clearShown();
        try {
            tela->btnAdiciona->click();
        } catch (const platform::Abort&) {
        }
        const QStringList erros = dialogos.texts(u"ERROR"_s);
        return erros.isEmpty() ? QString() : erros.join(u'\n');
    }

    // Posts a row typed by hand; the error shown, "" when the post passes.
    QString posta(const QVariant& fornecedor, const QString& uf) {
        auto& q = tela->Q_parametros_uf;
        dialogos.clearShown();
        q.Insert();
        q.FieldByName(u"CODIGO_FORNECEDOR"_s).setValue(fornecedor);
        q.FieldByName(u"UF"_s).setValue(uf);
        try {
            q.Post();
        } catch (const platform::Abort&) {
            // A refused post leaves the row in insert; cancelling it lets the next case start
            // clean.
            q.Cancel();
            return dialogos.texts(u"ERROR"_s).join(u'\n');
        }
        q.Cancel();
        return {};
    }
};

TEST_F(FornecedorUf, ToolBarKeepsOnlySair) {
    // isHidden() reports a button that was hidden on purpose, even though the window is not on
    // screen.
    EXPECT_TRUE(tela->B_Visualiza->isHidden());
    EXPECT_TRUE(tela->B_Imprime->isHidden());
    EXPECT_TRUE(tela->B_Envia->isHidden());
    EXPECT_FALSE(tela->B_Sair->isHidden());
    EXPECT_EQ(tela->windowTitle(), u"Fornecedores por UF"_s);
}

TEST_F(FornecedorUf, AddsOneSupplierPerStateWrittenAtOnce) {
    EXPECT_EQ(adiciona(u"910"_s), QString());
    EXPECT_EQ(gravados(), QStringList{u"1 GO 910"_s});
    EXPECT_EQ(tela->Q_parametros_uf.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"GOIANO UM"_s);
    // The search leaves out the supplier listed, the other one of its state and one without entity.
    EXPECT_EQ(adiciona({}), QString());
    // 911 is still offered because SP has no supplier yet.
    EXPECT_TRUE(oferecidos.contains(u"911"_s));
    for (const char* fora : {"910", "912", "914"})
        EXPECT_FALSE(oferecidos.contains(QString::fromLatin1(fora))) << fora;

    // An inactive entity: its message and no row.
    EXPECT_EQ(adiciona(u"913"_s), mensagens::FornecedorUfInativo);
    EXPECT_EQ(gravados(), QStringList{u"1 GO 910"_s});
}

TEST_F(FornecedorUf, ChecksBeforeEachPost) {
    ASSERT_EQ(adiciona(u"910"_s), QString());
    // One check at a time: 912 has the right state, but GO is taken by 910; 910 is refused for SP
    // because its own state is GO; 911 for SP breaks neither rule.
    const struct {
        int fornecedor;
        QString uf;
        QString erro;
    } casos[] = {
        {912, u"GO"_s, mensagens::UfJaTemFornecedor},
        {910, u"SP"_s, u"UF escolhida SP é diferente da UF GO do Fornecedor! Por Favor Verifique!"_s},
        {911, u"SP"_s, QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(posta(c.fornecedor, c.uf), c.erro) << c.fornecedor;
    // Even the post that passes, 911 for SP, leaves the table as it was: a post made this way runs
    // the checks but does not write the row.
    EXPECT_EQ(gravados(), QStringList{u"1 GO 910"_s});
}

TEST_F(FornecedorUf, DeleteAsksFirst) {
    ASSERT_EQ(adiciona(u"910"_s), QString());
    // Queued before the click, which waits for the answer. No must leave the row in the table; the
    // same click answered with Yes removes it.
    dialogos.enqueue(u"No"_s);
    tela->btnExcluir->click();
    EXPECT_EQ(dialogos.texts(u"CONFIRMATION"_s), QStringList{mensagens::ExcluiFornecedorUf});
    EXPECT_EQ(gravados(), QStringList{u"1 GO 910"_s});
    dialogos.enqueue(u"Yes"_s);
    tela->btnExcluir->click();
    EXPECT_TRUE(gravados().isEmpty());
}

}  // namespace
