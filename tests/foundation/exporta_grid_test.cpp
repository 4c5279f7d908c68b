/*
 * Exports a grid to a workbook and reads the file back, comparing cells with what the grid shows.
 * The fixture fills a small table, opens a query on it and puts it in a grid with a check column,
 * a hidden field, a changed caption and a moved column. Answers for the save dialog and the
 * questions after it are queued before ExportaGridExcel is called, and the dialogs shown are
 * compared in order. One test covers the cell contents, the other the file names and answers.
 */
#include "support/host_fixture.h"
#include "support/xlsx_reader.h"

#include "U_RotinasBanco.h"

#include "db/query.h"
#include "ui/query_grid_model.h"
#include "ui/scripted_dialogs.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Shown = platform::ui::ScriptedDialogService::Shown;

// A grid as the route screen shows one: a check column, a hidden field, a caption, a moved column.
class ExportaGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is needed to read the workbook back";
        db->execute(QStringLiteral("CREATE TABLE TARVO.TESTE_GRADE (CODIGO VARCHAR2(10), DATA DATE, "
                                   "PESO NUMBER(12,3), QUANTIDADE NUMBER(10), OCULTO VARCHAR2(10))"));
        // The code 007 has leading zeros that would be lost if it were written as a number.
        db->execute(QStringLiteral("INSERT INTO TARVO.TESTE_GRADE VALUES ('007', DATE '2024-03-05', 1234.5, 3, 'x')"));
        // Two nulls in the second row show how missing values are exported.
        db->execute(QStringLiteral("INSERT INTO TARVO.TESTE_GRADE VALUES ('010', NULL, NULL, 4, 'y')"));
        consulta.SQL().setText(QStringLiteral("SELECT CODIGO, DATA, PESO, QUANTIDADE, OCULTO FROM TARVO.TESTE_GRADE "
                                              "ORDER BY CODIGO"));
        // The query is opened before the model reloads, so that the model has fields and rows to
        // show.
        consulta.Open();
        modelo.setQuery(&consulta);
        modelo.setCheckColumn(true);
        modelo.setHidden(QStringLiteral("OCULTO"));
        modelo.setCaption(QStringLiteral("CODIGO"), QStringLiteral("Código"));
        modelo.reload();
        // The model must be set before the move below, because the header has no sections to move
        // until then.
        grade.setModel(&modelo);
        // The user dragged Quantidade before Peso.
        grade.horizontalHeader()->moveSection(modelo.columnOf(QStringLiteral("QUANTIDADE")),
                                              modelo.columnOf(QStringLiteral("PESO")));
    }

    // Puts test files in the temporary directory, which is removed together with the fixture.
    QString arquivo(const QString& nome) const { return dir.filePath(nome); }

    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::db::Query consulta{db.get()};
    platform::ui::QueryGridModel modelo;
    QTableView grade;
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs emUso{dialogos};
    QTemporaryDir dir;
};

TEST_F(ExportaGrid, WritesWhatTheGridShowsWithNativeValues) {
    dialogos.enqueue(arquivo("grade.xlsx"));
    ExportaGridExcel(grade);

    EXPECT_EQ(dialogos.shown(), (QList<Shown>{{"SAVE_FILE", "Exportar dados do grid"},
                                              {"INFORMATION", QString::fromUtf8("Exportação do grid concluída.")}}));
    const auto celulas = testsupport::readSheet(arquivo("grade.xlsx"), 1);
    // Expected cells in visual order: the dragged Quantidade takes C and Peso D, and the check
    // column takes no letter. Text has type s and numbers n. A date is written as its serial day
    // number, so 2024-03-05 becomes 45356.
    const struct {
        const char* ref;
        const char* tipo;
        const char* valor;
    } esperadas[] = {
        {"A1", "s", "Código"}, {"B1", "s", "DATA"}, {"C1", "s", "QUANTIDADE"}, {"D1", "s", "PESO"},
        {"A2", "s", "007"}, {"B2", "n", "45356"}, {"C2", "n", "3"}, {"D2", "n", "1234.5"},
        {"A3", "s", "010"}, {"C3", "n", "4"},
    };
    for (const auto& e : esperadas) {
        ASSERT_TRUE(celulas.contains(e.ref)) << e.ref;
        EXPECT_EQ(celulas[e.ref].type, e.tipo) << e.ref;
        EXPECT_EQ(celulas[e.ref].value, QString::fromUtf8(e.valor)) << e.ref;
    }
    EXPECT_FALSE(celulas.contains("E1")) << "neither the hidden field nor the check column";
    EXPECT_FALSE(celulas.contains("B3")) << "a null is an empty cell";
}

TEST_F(ExportaGrid, SaveDialogAnswersAndExtensions) {
    // Creates a file with plain text in it, so that a later look at its first bytes tells whether
    // it was replaced.
    const auto existente = [&](const QString& nome) {
        QFile f(arquivo(nome));
        if (f.open(QIODevice::WriteOnly))
            f.write("antigo");
    };
    existente(QStringLiteral("velho.xlsx"));
    const QString concluida = QString::fromUtf8("Exportação do grid concluída.");
    // Each case lists the answers in the order the dialogs ask: the path first, then Yes or No if
    // the file exists. For antigo.XLS the export adds an x to the extension as typed, giving
    // antigo.XLSx, and the closing message names the path because it differs from the chosen one.
    const struct {
        QStringList respostas;
        QString gravado;        // empty: nothing written
        QString erro;           // the exception, when one is raised
        QList<Shown> depoisDoDialogo;
    } casos[] = {
        {{"<cancel>"}, {}, {}, {}},
        {{arquivo("semextensao")}, {}, QString::fromUtf8("Extensão de arquivo não suportada!"), {}},
        {{arquivo("x.csv")}, {}, QString::fromUtf8("Extensão de arquivo não suportada!"), {}},
        {{arquivo("velho.xlsx"), "No"}, {}, {}, {{"CONFIRMATION", QString::fromUtf8("Arquivo já existe. Deseja substituí-lo?")}}},
        {{arquivo("velho.xlsx"), "Yes"}, arquivo("velho.xlsx"), {},
         {{"CONFIRMATION", QString::fromUtf8("Arquivo já existe. Deseja substituí-lo?")}, {"INFORMATION", concluida}}},
        {{arquivo("antigo.XLS")}, arquivo("antigo.XLSx"), {},
         {{"INFORMATION", concluida + "\r\nArquivo gravado: " + arquivo("antigo.XLSx")}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respostas.join(' ').toStdString());
        // The log grows over the calls, so it is emptied to compare each case alone.
        dialogos.clearShown();
        dialogos.enqueue(c.respostas);
        QString erro;
        try {
            ExportaGridExcel(grade);
        } catch (const platform::Error& e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, c.erro);
        // The save dialog comes first in each case, a cancelled one included.
        QList<Shown> esperadas{{"SAVE_FILE", "Exportar dados do grid"}};
        esperadas += c.depoisDoDialogo;
        EXPECT_EQ(dialogos.shown(), esperadas);
        if (!c.gravado.isEmpty()) {
            QFile f(c.gravado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // A workbook is a zip file, which begins with PK. For velho.xlsx this also proves that
            // the old text is gone.
            EXPECT_TRUE(f.readAll().startsWith("PK"));
        }
    }
    // The refused and the renamed path must leave no stray file under these names.
    EXPECT_FALSE(QFile::exists(arquivo("semextensao.Null")));
    EXPECT_FALSE(QFile::exists(arquivo("antigo.XLS")));
    // A leftover answer would mean that an expected question was not asked.
    EXPECT_TRUE(dialogos.pendingAnswers().isEmpty());
}

}  // namespace
