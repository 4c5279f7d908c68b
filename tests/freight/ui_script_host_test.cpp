// tarvo-host --ui-script on the library's delivery-map screen.
#include "support/host_program.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testsupport::HostRun;

// Runs the host as a separate process with a screen script and judges it by its exit code, its
// error output and the files it writes. The tests share one folder with one demo database, so each
// removes the files it is about to check.
class UiScriptHost : public ::testing::Test {
protected:
    // Building the demo database once for the whole suite spares each test the cost. If it fails,
    // the suite stops here.
    static void SetUpTestSuite() {
        dir = new testsupport::HostFolder;
        ASSERT_EQ(dir->initDemo().code, 0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // Runs the delivery-map export with `script` as the screen script.
    static HostRun mapaEntregas(const QString& script, const QStringList& extra = {}) {
        // An unwritten script gives -1, which matches none of the codes expected below, and a text
        // that tells the cause.
        if (!dir->write("roteiro.txt", script))
            return {-1, {}, QStringLiteral("roteiro.txt não gravado")};
        // `extra` goes at the end, so a test can add options such as --modal without repeating the
        // rest.
        return dir->run(QStringList{QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"),
                                    QStringLiteral("Ex_F_RMapaEntregas"), QStringLiteral("--ui-script"),
                                    path("roteiro.txt"), QStringLiteral("--messages"), path("mensagens.txt")} +
                        extra);
    }

    static QString path(const char* name) { return dir->path(name); }
    // No value means that the file does not exist, which differs from an empty file. The tests use
    // this to tell whether a command ran.
    static std::optional<QString> read(const char* name) { return dir->read(name); }

    static testsupport::HostFolder* dir;
};

testsupport::HostFolder* UiScriptHost::dir = nullptr;

TEST_F(UiScriptHost, DescribesTheDeliveryMapModalOrNot) {
    for (const bool modal : {true, false}) {
        // Otherwise the second round could read the description left by the first.
        QFile::remove(path("tela.txt"));
        const HostRun r = mapaEntregas("describe " + path("tela.txt") + "\n",
                                       modal ? QStringList{QStringLiteral("--modal")} : QStringList{});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const auto tela = read("tela.txt");
        ASSERT_TRUE(tela) << modal;
        QStringList lines = tela->split(QLatin1Char('\n'));
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Mapa de Entregas"));
        // The file ends with a line break, so splitting leaves one empty piece at the end. It is
        // taken off here, as the title was above, leaving one line per widget.
        EXPECT_EQ(lines.takeLast(), QString());
        // Four fields separated by tabs: a name, a text that may be empty, and two flags of 0 or
        // 1.
        static const QRegularExpression widget(QStringLiteral("^\\w+\\t[^\\t]*\\t[01]\\t[01]$"));
        for (const QString& line : std::as_const(lines))
            EXPECT_TRUE(widget.match(line).hasMatch()) << line.toStdString();
        // The same single entry is expected in both modes, so being modal does not change what is
        // recorded.
        EXPECT_EQ(read("mensagens.txt"), QStringLiteral("SHOWN\tMapa de Entregas\n"));
    }
}

TEST_F(UiScriptHost, AScriptThatFailsStopsTheRunWithExitCodeTwo) {
    const struct {
        QString script;
        QStringList extra;
        QString err;
        bool ranBefore;  // the command before the failing one ran
    } cases[] = {
        {"describe " + path("antes.txt") + "\nclick B_Inexistente\ndescribe " + path("depois.txt") + "\n",
         {QStringLiteral("--modal")},
         QStringLiteral("Linha 2: \"B_Inexistente\" não existe na janela \"Mapa de Entregas\".\n"), true},
        {"describe " + path("antes.txt") + "\nset cmbInexistente 1\ndescribe " + path("depois.txt") + "\n",
         {},
         QStringLiteral("Linha 2: \"cmbInexistente\" não existe na janela \"Mapa de Entregas\".\n"), true},
        // The refused modal screen never shows.
        {"describe " + path("depois.txt") + "\n",
         {QStringLiteral("--modal"), QStringLiteral("--clock-offset"), QStringLiteral("0.2")},
         QStringLiteral("Linha 1: nenhuma janela foi mostrada; o roteiro não foi executado.\n"), false},
        {QStringLiteral("\nclique B_Visualiza\n"), {}, QStringLiteral("Linha 2: comando desconhecido: clique\n"), false},
    };
    for (const auto& c : cases) {
        QFile::remove(path("antes.txt"));
        QFile::remove(path("depois.txt"));
        const HostRun r = mapaEntregas(c.script, c.extra);
        EXPECT_EQ(r.code, 2) << c.script.toStdString();
        // The host's message is the last line (the display plug-in may warn before it).
        const QStringList err = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Empty pieces were dropped in the split, so the line break is put back before comparing
        // with the expected message.
        EXPECT_EQ(err.isEmpty() ? QString() : err.last() + '\n', c.err) << r.err.toStdString();
        EXPECT_FALSE(read("depois.txt")) << "a command after the failure ran: " << c.script.toStdString();
        EXPECT_EQ(bool(read("antes.txt")), c.ranBefore) << c.script.toStdString();
    }
    // A script given without a plug-in or a call ends with 1, which keeps it apart from the 2 of a
    // script that failed.
    EXPECT_EQ(dir->run({QStringLiteral("--ui-script"), path("roteiro.txt")}).code, 1);
}

}  // namespace
