// The lookup dialogs driven as a person would: typed text, keys and clicks on the shared instances.
#include "platform/text/printers.h"
#include "support/host_fixture.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5Report.h"
#include "library_frame.h"

#include "core/error.h"
#include "ui/query_grid_model.h"
#include "ui/scripted_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

static void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.metaType().name() << '(' << v.toString().toStdString() << ')';
}

namespace {

using Shown = platform::ui::ScriptedDialogService::Shown;

const QString kNomes = QStringLiteral("SELECT ROWID, CODIGO, NOME FROM TARVO.PESQUISA_NOMES");

// Three names after DBSync: "Ana" (active), "ANAíS" (inactive), "Bruno" (active).
struct Pesquisa : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};

    // In the constructor, so fixtures below can take the shared dialogs as members.
    Pesquisa() {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        db->runScript(QStringLiteral(R"(
            CREATE TABLE TARVO.PESQUISA_NOMES (CODIGO NUMBER(4), NOME VARCHAR2(30), ATIVO NUMBER(1));
            INSERT INTO TARVO.PESQUISA_NOMES VALUES (1, 'Ana', 1);
            INSERT INTO TARVO.PESQUISA_NOMES VALUES (2, 'ANAíS', 0);
            INSERT INTO TARVO.PESQUISA_NOMES VALUES (3, 'Bruno', 1);
        )"));
    }
    ~Pesquisa() override { LibExitBiblioteca(); }

    // Types `texto` into the search box and presses Enter.
    static void busca(PesquisaDialogo& d, const QString& texto) {
        d.Word_Search->setFocus();
        d.Word_Search->clear();
        digita(d.Word_Search, texto);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    }

    // A click on a button's caption (a radio or check box's cell may be wider than its text).
    static void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

    // A key on a widget that has the focus, as a person presses it.
    static void tecla(QWidget* w, Qt::Key key) {
        w->setFocus();
        QTest::keyClick(w, key);
    }

    // Key by key; letters beyond ASCII come as the text of a key event.
    static void digita(QWidget* campo, const QString& texto) {
        for (const QChar ch : texto) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(campo, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // The values of one field in the grid's rows, as shown.
    static QStringList coluna(const PesquisaDialogo& d, const QString& campo) {
        QStringList valores;
        const int c = d.DataSource1->columnOf(campo);
        for (int r = 0; r < d.DataSource1->rowCount(); ++r)
            valores << d.DataSource1->data(d.DataSource1->index(r, c)).toString();
        return valores;
    }

    static QStringList cabecalhos(const PesquisaDialogo& d) {
        QStringList h;
        for (int c = 0; c < d.DataSource1->columnCount(); ++c)
            h << d.DataSource1->headerData(c, Qt::Horizontal).toString();
        return h;
    }

    static QStringList itens(const QComboBox* combo) {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    }
};

// The "5" dialog: what the search panel offers, and one search per case; a single hit is
// returned at once, anything else leaves the dialog open on the first row.
TEST_F(Pesquisa, SearchesByColumnOperatorAndCase) {
    TF_PesquisaGlobal5& d = *F_PesquisaGlobal5;
    const struct {
        QRadioButton* modo;
        const char* texto;
        const char* linhas;  // the names listed while the dialog stays open
        QVariant devolvido;
    } casos[] = {
        {d.RadioMaiuscula, "ana", "Ana;ANAíS", {}},
        {d.RadioMaiuscula, "aís", "", 2},
        {d.RadioIdentico, "ana", "", {}},
        {d.RadioIdentico, "Ana", "", 1},
        {d.RadioMinuscula, "ANA", "Ana;ANAíS", {}},
        {d.RadioMaiuscula, "x' OR '1'='1", "", {}},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        QStringList linhas;
        int linhaAtual = -1;
        bool aberto = false;
        dialogos.setOnShown([&](QWidget&) {
            EXPECT_EQ(itens(d.ComboBox1), QStringList({"CODIGO", "NOME"}));  // ROWID is not offered
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
            EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
            EXPECT_EQ(cabecalhos(d), QStringList({"CODIGO", "NOME"}));  // nor shown
            EXPECT_TRUE(d.Word_Search->hasFocus());
            clica(c.modo);
            busca(d, texto);
            aberto = d.isVisible();
            linhas = coluna(d, QStringLiteral("NOME"));
            linhaAtual = platform::ui::currentQueryRow(*d.Grade);
        });
        const QVariant r = d.Open(kNomes, 2, 3, 3, pgWordSearch, QString());

        EXPECT_EQ(r.isValid() ? r.toInt() : -1, c.devolvido.isValid() ? c.devolvido.toInt() : -1) << c.texto;
        EXPECT_EQ(aberto, !c.devolvido.isValid()) << c.texto;
        if (aberto) {
            EXPECT_EQ(linhas.join(';'), QString::fromUtf8(c.linhas)) << c.texto;
            EXPECT_EQ(linhaAtual, linhas.isEmpty() ? -1 : 0) << c.texto;
        }
        // The typed text is bound, never written into the statement.
        EXPECT_FALSE(d.Query.SQL().text().contains(texto, Qt::CaseInsensitive)) << c.texto;
        EXPECT_FALSE(d.Query.Active());
    }
    EXPECT_TRUE(dialogos.texts(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(Pesquisa, SecondSearchReplacesTheFirstAndReturnsASingleHit) {
    TF_PesquisaGlobal5& d = *F_PesquisaGlobal5;
    int linhasPrimeira = 0;
    dialogos.setOnShown([&](QWidget&) {
        busca(d, QStringLiteral("ana"));
        linhasPrimeira = d.DataSource1->rowCount();
        busca(d, QStringLiteral("bru"));
    });
    const QVariant r = d.Open(kNomes, 3, 3, 3, pgWordSearch, QStringLiteral("CODIGO"));
    EXPECT_EQ(linhasPrimeira, 2);
    EXPECT_EQ(r, QVariant(QStringLiteral("Bruno")));
    const QStringList sql = d.Query.SQL().lines();
    EXPECT_EQ(sql.mid(sql.size() - 4), QStringList({"/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA",
                                                    "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    EXPECT_EQ(d.Query.params().value(QStringLiteral("VALOR_PESQUISA")), QVariant(QStringLiteral("%BRU%")));
}

// The "2" dialog: its own operator list, no automatic acceptance, title sorts that keep the
// condition, and Esc for Cancel.
TEST_F(Pesquisa, DialogTwoSortsByTitleAndCancelsWithEsc) {
    TF_PesquisaGlobal2& d = *F_PesquisaGlobal2;
    QStringList primeira, porNome, porCodigo, depois;
    QStringList fim;
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_EQ(itens(d.ComboBox2), pesquisa::operadores2());
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        busca(d, QStringLiteral("an"));
        primeira = coluna(d, QStringLiteral("NOME"));
        QHeaderView* titulo = d.Grade->horizontalHeader();
        const auto clica = [&](const QString& campo) {
            const int secao = d.DataSource1->columnOf(campo);
            QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                              QPoint(titulo->sectionViewportPosition(secao) + 4, titulo->height() / 2));
        };
        clica(QStringLiteral("NOME"));
        porNome = coluna(d, QStringLiteral("NOME"));
        clica(QStringLiteral("CODIGO"));
        porCodigo = coluna(d, QStringLiteral("NOME"));
        busca(d, QStringLiteral("s"));  // one row, and the dialog stays open
        depois = coluna(d, QStringLiteral("NOME"));
        fim = d.Query.SQL().lines().mid(d.Query.SQL().count() - 4);
        tecla(d.Grade, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    const QVariant r = d.Open(QStringLiteral("SELECT CODIGO, NOME FROM TARVO.PESQUISA_NOMES"), 1, 2, 1, pgWordSearch);

    EXPECT_FALSE(r.isValid());
    EXPECT_EQ(primeira.size(), 2);
    EXPECT_EQ(porNome, QStringList({"ANAíS", "Ana"}));
    EXPECT_EQ(porCodigo, QStringList({"Ana", "ANAíS"}));
    EXPECT_EQ(depois, QStringList({"ANAíS"}));
    EXPECT_EQ(fim, QStringList({"/* Clausula WHERE */", "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA",
                                "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
}

// List only: no search panel, F3 does nothing, Enter or a double click on a row returns its value
// with the field's type.
TEST_F(Pesquisa, ListOnlyReturnsTheChosenRow) {
    TF_PesquisaGlobal5& d = *F_PesquisaGlobal5;
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.B_Busca->isVisible());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        EXPECT_TRUE(d.Grade->hasFocus());
        tecla(d.Grade, Qt::Key_F3);
        EXPECT_EQ(d.DataSource1->rowCount(), 3);
        tecla(d.Grade, Qt::Key_Down);
        tecla(d.Grade, Qt::Key_Return);
    });
    // In NOME's order: ANAíS, Ana, Bruno.
    const QVariant teclado = d.Open(kNomes, 2, 1, 1, pgSingle, QStringLiteral(" NOME "));
    EXPECT_EQ(teclado.toInt(), 1);
    EXPECT_TRUE(teclado.typeId() == QMetaType::LongLong || teclado.typeId() == QMetaType::Int);

    dialogos.setOnShown([&](QWidget&) {
        const QRect linha = d.Grade->visualRect(d.DataSource1->index(2, 0));
        QTest::mouseClick(d.Grade->viewport(), Qt::LeftButton, {}, linha.center());
        QTest::mouseDClick(d.Grade->viewport(), Qt::LeftButton, {}, linha.center());
    });
    EXPECT_EQ(d.Open(kNomes, 2, 1, 1, pgSingle, QStringLiteral("NOME")).toInt(), 3);

    // The order field enters the statement: a name that is no plain identifier is refused unshown.
    dialogos.clearShown();
    EXPECT_THROW(d.Open(kNomes, 2, 1, 1, pgSingle, QStringLiteral("NOME DESC")), platform::Error);
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

// The older dialog: the caller's statement carries :WordSearch; titles sort both ways.
TEST_F(Pesquisa, OlderDialogSearchesThroughTheCallersParameter) {
    TF_PesquisaGlobal& d = *F_PesquisaGlobal;
    d.Query.SQL().setText(QStringLiteral("SELECT CODIGO, NOME FROM TARVO.PESQUISA_NOMES\n"
                                         "WHERE UPPER(NOME) LIKE :WordSearch\nORDER BY CODIGO"));
    d.ResultField = 2;
    d.WordSearch = true;
    QStringList todas, iniciadas, crescente, decrescente;
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.Word_Search->hasFocus());
        todas = coluna(d, QStringLiteral("NOME"));
        clica(d.RadioButton2);
        digita(d.Word_Search, QStringLiteral("an"));
        clica(d.B_Busca);
        iniciadas = coluna(d, QStringLiteral("NOME"));
        d.DBGrid1TitleClick(d.DataSource1->columnOf(QStringLiteral("NOME")));
        crescente = coluna(d, QStringLiteral("NOME"));
        d.DBGrid1TitleClick(d.DataSource1->columnOf(QStringLiteral("NOME")));
        decrescente = coluna(d, QStringLiteral("NOME"));
        tecla(d.Grade, Qt::Key_Return);
    });
    const QVariant r = d.Open();

    EXPECT_EQ(todas, QStringList({"Ana", "ANAíS", "Bruno"}));
    EXPECT_EQ(iniciadas, QStringList({"Ana", "ANAíS"}));
    EXPECT_EQ(crescente, QStringList({"ANAíS", "Ana"}));
    EXPECT_EQ(decrescente, QStringList({"Ana", "ANAíS"}));
    EXPECT_EQ(r, QVariant(QStringLiteral("Ana")));
    EXPECT_EQ(d.GetResults(1).toInt(), 1);
    EXPECT_EQ(d.GetResults(2), QVariant(QStringLiteral("Ana")));
    EXPECT_EQ(d.Query.params().value(QStringLiteral("WordSearch")), QVariant(QStringLiteral("AN%")));
}

// A sort the database refuses shows "Erro no filtro!" and lists the rows as before.
TEST_F(Pesquisa, OlderDialogRecoversFromAFailedSort) {
    TF_PesquisaGlobal& d = *F_PesquisaGlobal;
    const QString sql = QStringLiteral("SELECT NOME, COUNT(*) FROM TARVO.PESQUISA_NOMES\n"
                                       "WHERE UPPER(NOME) LIKE :WordSearch GROUP BY NOME");
    d.Query.SQL().setText(sql);
    d.ResultField = 1;
    d.WordSearch = true;
    QString depois;
    int linhas = 0;
    dialogos.setOnShown([&](QWidget&) {
        d.DBGrid1TitleClick(d.DataSource1->columnOf(QStringLiteral("COUNT(*)")));
        depois = d.Query.SQL().text();
        linhas = d.DataSource1->rowCount();
    });
    EXPECT_FALSE(d.Open().isValid());
    EXPECT_EQ(dialogos.texts(QStringLiteral("ERROR")), QStringList({"Erro no filtro!"}));
    EXPECT_EQ(depois, sql);
    EXPECT_EQ(linhas, 3);
}

// ---- The multi-select dialog

const QString kMarcaveis = QStringLiteral("SELECT 0 SEL, CODIGO, NOME FROM TARVO.PESQUISA_NOMES ORDER BY CODIGO");

struct Multipla : Pesquisa {
    TF_PesquisaGlobal5Report& d = *F_PesquisaGlobal5Report;

    std::optional<QStringList> abre(const QString& sql, const std::function<void()>& acoes) {
        d.parametrosPesquisa.Sql = sql;
        d.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialogos.setOnShown([&](QWidget&) { acoes(); });
        return d.Open();
    }
    void marcaLinha(int linha) {
        QTest::mouseClick(d.Grade->viewport(), Qt::LeftButton, {},
                          d.Grade->visualRect(d.DataSource1->index(linha, 1)).center());
        tecla(d.Grade, Qt::Key_Left);
        tecla(d.Grade, Qt::Key_Space);
    }
};

TEST_F(Multipla, ReturnsTheMarkedKeysInOrder) {
    const auto ok = [this] { clica(d.B_OK); };
    const struct {
        const char* nome;
        std::function<void()> acoes;
        QStringList devolvidos;
    } casos[] = {
        {"marcas 1 e 3", [&] { marcaLinha(2); marcaLinha(0); ok(); }, {"1", "3"}},
        {"todas menos a 2", [&] { clica(d.b_SelecionarTodos); marcaLinha(1); ok(); },
         {"1", "3"}},
        {"invertida", [&] { marcaLinha(1); clica(d.b_InverterSelecao); ok(); }, {"1", "3"}},
        {"desmarcadas", [&] { clica(d.b_SelecionarTodos);
                              clica(d.b_DesmarcarTodos); ok(); }, {}},
        {"clique duplo", [&] { marcaLinha(0);
                               const QPoint p = d.Grade->visualRect(d.DataSource1->index(1, 2)).center();
                               QTest::mouseClick(d.Grade->viewport(), Qt::LeftButton, {}, p);
                               QTest::mouseDClick(d.Grade->viewport(), Qt::LeftButton, {}, p); }, {"1", "2"}},
    };
    for (const auto& c : casos) {
        const auto r = abre(kMarcaveis, c.acoes);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(*r, c.devolvidos) << c.nome;
        EXPECT_TRUE(d.parametrosPesquisa.Sql.isEmpty()) << c.nome;
    }

    // The caller's SEL gives the first marks; the mark column has no caption and SEL is not offered.
    const auto semeada = abre(QStringLiteral("SELECT CASE WHEN CODIGO = 2 THEN 1 ELSE 0 END SEL, CODIGO, NOME "
                                             "FROM TARVO.PESQUISA_NOMES ORDER BY CODIGO"),
                              [&] {
                                  EXPECT_EQ(cabecalhos(d), QStringList({"", "CODIGO", "NOME"}));
                                  EXPECT_EQ(itens(d.ComboBox1), QStringList({"CODIGO", "NOME"}));
                                  EXPECT_TRUE(d.pnlMultiplasSelecao->isVisible());
                                  EXPECT_FALSE(d.pnlAtivo->isVisible());
                                  ok();
                              });
    EXPECT_EQ(semeada, QStringList({"2"}));
}

TEST_F(Multipla, TheGridTakesTheDataModulesStyleSheet) {
    abre(kMarcaveis, [&] {
        const QPalette p = d.Grade->palette();
        EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0x0A, 0x24, 0x6A));
        EXPECT_EQ(p.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
        EXPECT_EQ(p.color(QPalette::Active, QPalette::AlternateBase), QColor(0xF1, 0xF0, 0xED));
        EXPECT_TRUE(d.Grade->alternatingRowColors());
        EXPECT_EQ(d.Grade->font().family(), QStringLiteral("Verdana"));
        EXPECT_TRUE(d.Grade->horizontalHeader()->styleSheet().contains(QStringLiteral("#dedebc")));
        clica(d.B_Cancela);
    });
}

// Cancel gives no list and raises nothing; the parameters go back to their reset values, so an
// Open that sets none fails quietly with no list.
TEST_F(Multipla, CancelGivesNoListAndResetsTheParameters) {
    d.parametrosPesquisa.ResultField = 2;
    d.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    const auto r = abre(kMarcaveis, [&] { clica(d.B_Cancela); });
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(d.parametrosPesquisa.Sql.isEmpty());
    EXPECT_EQ(d.parametrosPesquisa.ResultField, QVariant(1));
    EXPECT_EQ(d.parametrosPesquisa.DefaultField, QVariant(2));
    EXPECT_EQ(d.parametrosPesquisa.DefaultOperator, QVariant(3));
    EXPECT_TRUE(d.parametrosPesquisa.nomeCampoAtivo.isEmpty());
    EXPECT_EQ(d.parametrosPesquisa.Style, pgWordSearch);
    EXPECT_FALSE(d.parametrosPesquisa.utilizaMultiplasSelecao);

    dialogos.clearShown();
    EXPECT_FALSE(d.Open().has_value());
    EXPECT_TRUE(dialogos.shown().isEmpty());
}

// The active flag: active rows first, both when both boxes are ticked (inactive ones in red),
// only inactive ones with "Inativos" alone, which here leaves one row and returns it at once.
TEST_F(Multipla, FiltersByTheActiveFlag) {
    QStringList soAtivos, ambos, cores;
    QString linhaAtivos, linhaAmbos, linhaInativos;
    bool abertoNoFim = true;
    const auto r = abre(QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM TARVO.PESQUISA_NOMES ORDER BY CODIGO"), [&] {
        EXPECT_TRUE(d.pnlAtivo->isVisible());
        EXPECT_EQ(itens(d.ComboBox1), QStringList({"CODIGO", "NOME"}));
        EXPECT_EQ(cabecalhos(d), QStringList({"", "CODIGO", "NOME"}));
        soAtivos = coluna(d, QStringLiteral("NOME"));
        linhaAtivos = d.Query.SQL().lines().last();
        clica(d.chkInativos);
        ambos = coluna(d, QStringLiteral("NOME"));
        linhaAmbos = d.Query.SQL().lines().last();
        for (int linha = 0; linha < d.DataSource1->rowCount(); ++linha)
            cores << d.DataSource1->data(d.DataSource1->index(linha, 1), Qt::ForegroundRole).value<QColor>().name();
        clica(d.chkAtivos);
        linhaInativos = d.Query.SQL().lines().last();
        abertoNoFim = d.isVisible();
    });
    EXPECT_EQ(soAtivos, QStringList({"Ana", "Bruno"}));
    EXPECT_EQ(linhaAtivos, QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(ambos, QStringList({"Ana", "ANAíS", "Bruno"}));
    EXPECT_EQ(linhaAmbos, QString());
    EXPECT_EQ(cores, QStringList({"#000000", "#ff0000", "#000000"}));
    EXPECT_EQ(linhaInativos, QStringLiteral(" AND ATIVO = 0 "));
    EXPECT_FALSE(abertoNoFim);
    EXPECT_EQ(r, QStringList({"2"}));
}

TEST_F(Multipla, NeitherSituationTickedIsRefused) {
    int antes = 0, depois = 0;
    const auto r = abre(QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM TARVO.PESQUISA_NOMES"), [&] {
        antes = d.DataSource1->rowCount();
        clica(d.chkAtivos);
        depois = d.DataSource1->rowCount();
        tecla(d.Grade, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogos.texts(QStringLiteral("INFORMATION")),
              QStringList({"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois, 2);
    EXPECT_FALSE(r.has_value());
}

// Failures give no list and raise nothing; the parameters reset.
TEST_F(Multipla, FailuresGiveNoList) {
    const struct {
        const char* nome;
        QString sql;
        QString campoAtivo;
    } casos[] = {
        // "ATIVO" in a condition turns the filter on for a column the query lacks.
        {"sem coluna", QStringLiteral("SELECT 0 SEL, CODIGO, NOME FROM TARVO.PESQUISA_NOMES WHERE NOME <> 'INATIVO'"), {}},
        // The active-flag name enters the statement: only a plain identifier.
        {"nome injetado", QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM TARVO.PESQUISA_NOMES"),
         QStringLiteral("ATIVO = 1 OR 1")},
        {"consulta inválida", QStringLiteral("SELECT FROM"), {}},
    };
    for (const auto& c : casos) {
        d.parametrosPesquisa.nomeCampoAtivo = c.campoAtivo;
        bool aberto = false;  // never shown, or closed by the failure of its first search
        EXPECT_FALSE(abre(c.sql, [&] { aberto = d.isVisible(); }).has_value()) << c.nome;
        EXPECT_FALSE(aberto) << c.nome;
        EXPECT_TRUE(d.parametrosPesquisa.Sql.isEmpty()) << c.nome;
    }
    EXPECT_TRUE(dialogos.texts(QStringLiteral("ERROR")).isEmpty());
}

// Without multiple selection: no mark column, the current row's value; with few searchable
// columns the grid fits them to its width.
TEST_F(Multipla, SingleSelectionReturnsTheCurrentRow) {
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT CODIGO, NOME FROM TARVO.PESQUISA_NOMES ORDER BY CODIGO");
    d.parametrosPesquisa.ResultField = 2;
    QHeaderView::ResizeMode ajuste = QHeaderView::Interactive;
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_FALSE(d.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(cabecalhos(d), QStringList({"CODIGO", "NOME"}));
        ajuste = d.Grade->horizontalHeader()->sectionResizeMode(0);
        busca(d, QStringLiteral("an"));
        tecla(d.Grade, Qt::Key_Down);
        tecla(d.Grade, Qt::Key_Return);
    });
    EXPECT_EQ(d.Open(), QStringList({"ANAíS"}));
    EXPECT_EQ(ajuste, QHeaderView::Stretch);
}

}  // namespace
