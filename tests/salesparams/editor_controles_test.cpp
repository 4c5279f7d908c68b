// The parameter editor as the screen driver and a person meet it: every control under a name of
// its own, tabs browsed without running the checks of the fields they pass, and every lookup and
// search statement of the editor run on the demo database.
#include "quarnet_fixture.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "platform/automation/ui_script.h"
#include "platform/automation/ui_script_driver.h"
#include "db/db_error.h"
#include "ui/handler_guard.h"
#include "ui/property_grid.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

std::string t(const QStringList& l) { return l.join(u'\n').toStdString(); }

struct EditorControles : testsupport::LinhaEmEdicao {
    std::unique_ptr<TF_ParametrosVenda> lista;

    void SetUp() override { conectaAna(); }
    void TearDown() override {
        LinhaEmEdicao::TearDown();
        ed.reset();
        lista.reset();
    }
    // The editor over company 1's row of the list, as "Altera" opens it.
    void mostraEditorDaLista() {
        lista = std::make_unique<TF_ParametrosVenda>();
        lista->show();
        ASSERT_TRUE(lista->MainTable.Locate(u"CODIGO_EMPRESA"_s, 1));
        lista->MainTable.Edit();
        ed = std::make_unique<TF_ParametrosVendaDetalhe>(lista->MainTable);
        F_ParametrosVendaDetalhe = ed.get();
        ed->show();
    }

    // Runs driver commands on the editor.
    void roda(const QString& script) {
        platform::automation::runUiCommands(*ed, platform::automation::parseUiScript(script).commands);
    }
    QStringList describe() {
        const QString arquivo = pasta.filePath(u"describe.txt"_s);
        roda(u"describe \"%1\""_s.arg(arquivo));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts).mid(1);
    }
    // The page of PageControl1 or of a page control inside it that holds the focus, "" for none.
    QString paginaFocada() {
        QWidget* foco = ed->focusWidget();
        for (QWidget* w = foco; w && w != ed.get(); w = w->parentWidget())
            if (auto* paginas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                paginas && paginas->indexOf(w) >= 0)
                return w->objectName();
        return {};
    }
};

TEST_F(EditorControles, DescribeNamesEveryControlOnce) {
    mostraEditor(1);
    QMap<QString, int> vezes;
    for (int i = 0; i < ed->PageControl1->count(); ++i) {
        ed->PageControl1->setCurrentIndex(i);
        vezes.clear();
        for (const QString& descrito : describe())
            ++vezes[descrito.section(u'\t', 0, 0)];
        QStringList repetidos;
        for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
            if (it.value() > 1)
                repetidos << u"%1 (%2)"_s.arg(it.key()).arg(it.value());
        EXPECT_EQ(t(repetidos), t({})) << ed->PageControl1->tabText(i).toStdString();
    }
    // The names the tabs give their controls, each found where its tab puts it.
    const struct {
        const char* nome;
        const char* pagina;
    } nomes[] = {
        {"DBEdit60", "TabSheet6"},           {"DBEdit61", "TabSheet6"},          {"DBEdit62", "TabSheet6"},
        {"SpeedButton30", "TabSheet6"},      {"SpeedButton32", "TabSheet6"},     {"DBCheckBox17", "TabSheet5"},
        {"edtSerieCertificado", "TabSheet10"}, {"edtViasCertificado", "TabSheet10"}, {"DBEdit37", "TabSheet5"},
    };
    for (const auto& n : nomes) {
        QWidget* w = ed->controle(QString::fromLatin1(n.nome));
        EXPECT_TRUE(ed->controle(QString::fromLatin1(n.pagina))->isAncestorOf(w)) << n.nome;
    }
    // A caption after its edit.
    QWidget* dias = ed->controle(u"edtDiasCancelamento"_s);
    QLayout* linhaDias = dias->parentWidget()->layout();
    auto* depois = qobject_cast<QLabel*>(linhaDias->itemAt(linhaDias->indexOf(dias) + 1)->widget());
    EXPECT_EQ(depois ? depois->text() : QString(), u"Dias da Data de Entrega/Emissão"_s);
    // The freight captions stand beside the freight edits.
    EXPECT_EQ(ed->controle(u"Label65"_s)->parentWidget(), ed->controle(u"DBEdit60"_s)->parentWidget());
    EXPECT_EQ(ed->controle(u"Label66"_s)->parentWidget(), ed->controle(u"DBEdit61"_s)->parentWidget());
}

// An inactive supplier stored for the ICMS guide: leaving its edit refuses, passing its tab does not.
TEST_F(EditorControles, BrowsingTabsRunsNoExitOfTheFieldsPassed) {
    host->execute(u"UPDATE TARVO_MAT.FORNECEDOR SET SITUACAO = 'A' WHERE CODIGO_FORNECEDOR = 902"_s);
    host->execute(u"UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 32"_s);
    mostraEditor(1, {{u"FORNECEDOR_ICMS"_s, 902}});
    ed->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ed.get()));
    QTabBar* barra = ed->PageControl1->tabBar();
    const int icms = ed->PageControl1->indexOf(ed->controle(u"TabSheet8"_s));
    const struct {
        const char* caso;
        std::function<void(int)> vaiPara;
    } modos[] = {
        {"mouse", [&](int i) { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center()); }},
        {"driver", [&](int i) { roda(u"tab %1"_s.arg(ed->PageControl1->widget(i)->objectName())); }},
        {"keyboard", [&](int i) {
             while (ed->PageControl1->currentIndex() != i)
                 QTest::keyClick(ed->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
         }},
    };
    for (const auto& m : modos) {
        ed->PageControl1->setCurrentIndex(0);
        ed->controle(u"DBEdit4"_s)->setFocus();
        dialogos.clearShown();
        for (int i : {icms - 1, icms, icms + 1, 0, icms, 1}) {
            m.vaiPara(i);
            EXPECT_EQ(ed->PageControl1->currentIndex(), i) << m.caso;
            EXPECT_EQ(paginaFocada().toStdString(), "") << m.caso << " " << i;
        }
        EXPECT_EQ(t(dialogos.logLines()), t({})) << m.caso;
    }
    // Entering the supplier and leaving it is what runs its check.
    ed->selecionaAba(u"TabSheet8"_s);
    ed->controle(u"DBEdit12"_s)->setFocus();
    dialogos.clearShown();
    ed->controle(u"DBEdit14"_s)->setFocus();
    EXPECT_EQ(t(dialogos.logLines()), t({u"ERROR\t"_s + mensagens::FornecedorGuiaInativo}));
}

// Every declared lookup's exit on the row's stored code and its search, the lists' user searches
// and the hand-built searches of the tabs: none meets a column or table the host lacks.
TEST_F(EditorControles, EveryLookupAndSearchStatementRunsOnTheDemoDatabase) {
    mostraEditorDaLista();
    QStringList falhas;
    platform::ui::ExceptionSink sink;
    QString emCurso;
    sink.install([&](const std::exception& e) {
        if (dynamic_cast<const platform::db::DatabaseError*>(&e))
            falhas << emCurso + u": "_s + platform::ui::messageOf(e);
    });
    platform::ui::attachExceptionSink(ed.get(), &sink);
    QStringList pesquisas;
    dialogos.setOnShown([&](QWidget& janela) {
        if (auto* p = qobject_cast<TF_PesquisaGlobalXE*>(&janela)) {
            pesquisas << emCurso;
            p->B_Cancela->click();
        } else {
            janela.close();
        }
    });
    const auto roda = [&](const QString& nome, const std::function<void()>& f) {
        emCurso = nome;
        try {
            f();
        } catch (const platform::Abort&) {
        } catch (const platform::db::DatabaseError& e) {
            falhas << nome + u": "_s + e.message();
        }
    };
    // The searches the tabs build by hand (first: one of them posts the row), the billing grid's
    // text rows, the declared lookups and the user lists.
    QStringList botoes;
    botoes << u"btnAdicionaAutorizacaoXML"_s << u"btnAdicionaProdutoVolume"_s << u"btnIncluiExcecaoAgente"_s
           << u"btnAdicionarExcecaoRegiaoVenda"_s << u"btnIncluirClienteSafeTrace"_s << u"btn_Add_Usuario"_s
           << u"bAdicionaVariavelDados"_s << u"btnAdicionaAnaliseCredito"_s;
    const QString grade = u"DBVerticalGrid_Faturamento"_s;
    const QStringList linhas{grade + u"DESCRICAO_TERMO_COMPROMISSO"_s, grade + u"CODIGO_ESPECIE_MEIA_NOTA"_s,
                             grade + u"DESCRICAO_ESPECIE_COBRANCA"_s};
    botoes += linhas;
    for (const AbaEditor& aba : abasEditor()) {
        for (const DescritorLookup& l : aba.lookups)
            botoes << l.botao;
        for (const DescritorListaUsuarios& l : aba.listas)
            if (!l.botaoInclui.isEmpty())
                botoes << l.botaoInclui;
    }
    for (const QString& botao : botoes) {
        roda(botao, [&] {
            ed->selecionaAba(linhas.contains(botao) ? grade : botao);
            QAbstractButton* b = linhas.contains(botao)
                                     ? ed->controle<platform::ui::PropertyGrid>(grade)->button(botao)
                                     : ed->controle<QAbstractButton>(botao);
            // Buttons that wait for a switch of their tab are searched all the same.
            for (QWidget* w = b; w && w != ed.get(); w = w->parentWidget())
                w->setEnabled(true);
            b->click();
        });
    }
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorLookup& l : aba.lookups)
            roda(l.edit, [&] {
                ed->selecionaAba(l.edit);
                if (ed->linha().FieldByName(l.coluna).IsNull())
                    ed->escreve(l.coluna, 1);
                ed->saiLookup(l);
            });
    platform::ui::attachExceptionSink(ed.get(), nullptr);
    EXPECT_EQ(t(falhas), t({}));
    // Each button reached its search.
    QStringList semPesquisa;
    for (const QString& botao : botoes)
        if (!pesquisas.contains(botao))
            semPesquisa << botao;
    EXPECT_EQ(t(semPesquisa), t({}));
}

}  // namespace
