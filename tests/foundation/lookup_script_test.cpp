// The library's lookup dialogs driven by a screen script, opened from a screen of the tests.
#include "support/host_fixture.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5Report.h"
#include "library_frame.h"

#include "ui/handler_guard.h"
#include "ui/scripted_dialogs.h"
#include "platform/automation/ui_script_driver.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Codes and names sort differently: among the two "Casa" rows, code 3 (Centro) comes before code 1
// (Sul) by name, which lets the test tell an ordered list from the order written here.
const QString kClientes = QStringLiteral(
    "SELECT 1 CODIGO, 'Casa de Carnes Sul' NOME FROM DUAL UNION ALL "
    "SELECT 2, 'Frigorífico Norte' FROM DUAL UNION ALL "
    "SELECT 3, 'Casa de Carnes Centro' FROM DUAL UNION ALL "
    "SELECT 4, 'Mercado Sul' FROM DUAL");
// The same clients for the multi-select lookup, which seeds its marks from SEL.
const QString kClientesMarcaveis = QStringLiteral(
    "SELECT 0 SEL, 1 CODIGO, 'Casa de Carnes Sul' NOME FROM DUAL UNION ALL "
    "SELECT 0, 2, 'Frigorífico Norte' FROM DUAL UNION ALL "
    "SELECT 0, 3, 'Casa de Carnes Centro' FROM DUAL UNION ALL "
    "SELECT 0, 4, 'Mercado Sul' FROM DUAL");

// A screen that picks one client through TF_PesquisaGlobal5 and several through the
// multi-select lookup, writing the chosen codes into its edits.
class TelaPesquisas : public QDialog {
public:
    TelaPesquisas() {
        setWindowTitle(QStringLiteral("Teste de Pesquisas"));
        auto* B_Cliente = new QPushButton(QStringLiteral("Cliente"), this);
        // The script addresses widgets by object name, so these names must match its click lines.
        B_Cliente->setObjectName(QStringLiteral("B_Cliente"));
        auto* B_Clientes = new QPushButton(QStringLiteral("Clientes"), this);
        B_Clientes->setObjectName(QStringLiteral("B_Clientes"));
        edtCliente = new QLineEdit(this);
        edtClientes = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{B_Cliente, B_Clientes, edtCliente, edtClientes})
            layout->addWidget(w);
        connect(B_Cliente, &QPushButton::clicked, this, platform::ui::guarded(this, [this] {
            // The script's on-show blocks are chosen by window title; the dialog is a shared
            // instance, so the title is set before each opening.
            F_PesquisaGlobal5->setWindowTitle(QStringLiteral("Pesquisa de Clientes"));
            // The numbers are 1-based: return field 1 (CODIGO), search field 2 (NOME), operator 3
            // ("Contendo"). A cancelled dialog gives an invalid value, whose text is empty.
            edtCliente->setText(F_PesquisaGlobal5->Open(kClientes, 1, 2, 3, pgWordSearch, QStringLiteral("NOME")).toString());
        }));
        connect(B_Clientes, &QPushButton::clicked, this, platform::ui::guarded(this, [this] {
            F_PesquisaGlobal5Report->setWindowTitle(QStringLiteral("Clientes do Relatório"));
            // Open puts the parameters back to their reset values, so they have to be filled in
            // again for each click.
            F_PesquisaGlobal5Report->parametrosPesquisa.Sql = kClientesMarcaveis;
            F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
            // No list means the dialog was cancelled, which stays distinct from an accepted dialog
            // with nothing marked: that one gives an empty text.
            edtClientes->setText(F_PesquisaGlobal5Report->Open().value_or(QStringList{QStringLiteral("<cancelado>")}).join(';'));
        }));
    }

    // Owned by the dialog as their Qt parent; public so that the test can read them after the
    // screen has closed.
    QLineEdit* edtCliente;
    QLineEdit* edtClientes;
};

struct LookupScript : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogs;
    // Must follow dialogs, from which it is built.
    platform::ui::ScopedDialogs scope{dialogs};
    QTemporaryDir dir;

    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
    }
    void TearDown() override { LibExitBiblioteca(); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // An unreadable file gives a marker text instead of an empty one, so a dump that was not
    // written differs from an empty dump.
    static QString read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem arquivo>");
    }
};

TEST_F(LookupScript, SearchesMarksAndDumpsTheLookups) {
    const QString busca = path("busca.txt"), marcas = path("marcas.txt");
    // The two outer clicks act on the test's screen, and each on-show block on the lookup that its
    // click opens. "casa" has to match two rows: a single hit would be accepted at once, leaving
    // nothing to focus or confirm.
    platform::automation::UiScriptDriver driver(platform::automation::parseUiScript(
        "click B_Cliente\n"
        "click B_Clientes\n"
        "on-show \"Pesquisa de Clientes\"\n"
        "  set Word_Search casa\n"
        "  key Word_Search Enter\n"
        "  dump DBGrid1 \"" + busca + "\"\n"
        "  focus DBGrid1 CODIGO 1\n"
        "  click B_OK\n"
        "end\n"
        "on-show \"Clientes do Relatório\"\n"
        "  mark cxGrid1 CODIGO 4 2\n"
        "  dump cxGrid1 \"" + marcas + "\"\n"
        "  click B_OK\n"
        "end\n"));
    // Installed before the screen is shown, because the whole script plays inside the modal call.
    driver.install(dialogs);
    TelaPesquisas tela;
    dialogs.showModal(tela);
    driver.check();

    // The search's rows in the order of the lookup's order field.
    EXPECT_EQ(read(busca), QStringLiteral("CODIGO\tNOME\n3\tCasa de Carnes Centro\n1\tCasa de Carnes Sul\n"));
    // Code 1 is the second row of the sorted list, so this shows that the focus line moved the
    // selection; the first row would have given 3.
    EXPECT_EQ(tela.edtCliente->text(), QStringLiteral("1"));
    // The mark column has no caption, hence the leading tab in the header; marks are dumped as 0
    // or 1.
    EXPECT_EQ(read(marcas), QStringLiteral("\tCODIGO\tNOME\n"
                                           "0\t1\tCasa de Carnes Sul\n"
                                           "1\t2\tFrigorífico Norte\n"
                                           "0\t3\tCasa de Carnes Centro\n"
                                           "1\t4\tMercado Sul\n"));
    // Marked as 4 then 2, but returned in the order of the rows.
    EXPECT_EQ(tela.edtClientes->text(), QStringLiteral("2;4"));
    EXPECT_EQ(dialogs.texts(QStringLiteral("SHOWN")),
              QStringList({QStringLiteral("Teste de Pesquisas"), QStringLiteral("Pesquisa de Clientes"),
                           QStringLiteral("Clientes do Relatório")}));
}

}  // namespace
