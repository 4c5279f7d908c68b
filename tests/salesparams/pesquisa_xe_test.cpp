// The XE lookup dialog: the lookup core on the library's own connection.
#include "quarnet_fixture.h"

#include "C_PesquisaGlobalXE.h"

#include "ui/query_grid_model.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using testsupport::QuarnetFixture;

namespace {

QStringList itens(const QComboBox* combo) {
    QStringList t;
    for (int i = 0; i < combo->count(); ++i)
        t << combo->itemText(i);
    return t;
}

// Reads the headers from the grid's model, which shows the columns the user sees and not all those
// in the SELECT.
QStringList cabecalhos(const PesquisaDialogo& d) {
    QStringList h;
    for (int c = 0; c < d.DataSource1->columnCount(); ++c)
        h << d.DataSource1->headerData(c, Qt::Horizontal).toString();
    return h;
}

}  // namespace

TEST_F(QuarnetFixture, XeDialogIsTheLookupOnTheLibrarysConnection) {
    conectaAna();
    TF_PesquisaGlobalXE& d = *F_PesquisaGlobalXE;
    EXPECT_EQ(d.objectName(), QStringLiteral("F_PesquisaGlobalXE"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(506, 360));
    EXPECT_EQ(F_PesquisaGlobal7->objectName(), QStringLiteral("F_PesquisaGlobal7"));
    EXPECT_EQ(itens(d.ComboBox2), QStringList({u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s, u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s}));

    // ROWID is selected but must not appear among the headers or the searchable columns checked
    // below.
    const QString empresas = QStringLiteral("SELECT ROWID, CODIGO_EMPRESA, RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA");
    // A search that finds one row closes the dialog with that row's result column.
    dialogos.setOnShown([&](QWidget&) {
        EXPECT_EQ(itens(d.ComboBox1), QStringList({u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s}));
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("RAZAO_SOCIAL"));
        EXPECT_EQ(cabecalhos(d), QStringList({u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s}));
        // Real key events are sent because Return in the edit is what starts the search. The text
        // matches one company, so the dialog closes without B_OK.
        d.Word_Search->setFocus();
        QTest::keyClicks(d.Word_Search, QStringLiteral("filial rib"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    // The result 5 is a CODIGO_EMPRESA, the second column of the SELECT when ROWID counts as the
    // first.
    EXPECT_EQ(d.Open(empresas, 2, 3, 3, pgWordSearch, QString()).toInt(), 5);

    dialogos.setOnShown([&](QWidget&) { d.B_Cancela->click(); });
    // Cancelling returns an invalid QVariant, which callers can tell apart from a chosen value.
    EXPECT_FALSE(d.Open(empresas, 1, 2, 3, pgWordSearch, QString()).isValid());

    // The library's session keeps its own company, whatever the host's.
    SetEmpresaBiblioteca(3.0);
    QStringList listadas;
    dialogos.setOnShown([&](QWidget&) {
        // The rows are collected while the dialog is open, before B_OK ends it.
        for (int r = 0; r < d.DataSource1->rowCount(); ++r)
            listadas << d.DataSource1->data(d.DataSource1->index(r, 0)).toString();
        d.B_OK->click();
    });
    d.Open(QStringLiteral("select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual"), 1, 1, 1, pgWordSearch, QString());
    EXPECT_EQ(listadas, QStringList({u"3"_s}));
}
