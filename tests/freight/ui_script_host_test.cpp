// tarvo-host --ui-script on the library's delivery-map screen.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HostRun {
    int code;
    QString err;
};

class UiScriptHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        ASSERT_EQ(host({QStringLiteral("--init-demo")}).code, 0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static HostRun host(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TARVO_HOST_BIN), QStringList{QStringLiteral("--db"), path("demo.db")} + args);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    // Runs the delivery-map export with `script` as the screen script.
    static HostRun mapaEntregas(const QString& script, const QStringList& extra = {}) {
        QFile file(path("roteiro.txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {-1, file.errorString()};
        file.write(script.toUtf8());
        file.close();
        return host(QStringList{QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"),
                                QStringLiteral("Ex_F_RMapaEntregas"), QStringLiteral("--ui-script"), path("roteiro.txt"),
                                QStringLiteral("--messages"), path("mensagens.txt")} +
                    extra);
    }

    static QString path(const char* name) { return dir->filePath(QString::fromUtf8(name)); }

    static std::optional<QString> read(const char* name) {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(f.readAll());
    }

    static QTemporaryDir* dir;
};

QTemporaryDir* UiScriptHost::dir = nullptr;

TEST_F(UiScriptHost, DescribesTheDeliveryMapModalOrNot) {
    for (const bool modal : {true, false}) {
        QFile::remove(path("tela.txt"));
        const HostRun r = mapaEntregas("describe " + path("tela.txt") + "\n",
                                       modal ? QStringList{QStringLiteral("--modal")} : QStringList{});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const auto tela = read("tela.txt");
        ASSERT_TRUE(tela) << modal;
        QStringList lines = tela->split(QLatin1Char('\n'));
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Mapa de Entregas"));
        EXPECT_EQ(lines.takeLast(), QString());
        static const QRegularExpression widget(QStringLiteral("^\\w+\\t[^\\t]*\\t[01]\\t[01]$"));
        for (const QString& line : std::as_const(lines))
            EXPECT_TRUE(widget.match(line).hasMatch()) << line.toStdString();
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
        EXPECT_EQ(err.isEmpty() ? QString() : err.last() + '\n', c.err) << r.err.toStdString();
        EXPECT_FALSE(read("depois.txt")) << "a command after the failure ran: " << c.script.toStdString();
        EXPECT_EQ(bool(read("antes.txt")), c.ranBefore) << c.script.toStdString();
    }
    EXPECT_EQ(host({QStringLiteral("--ui-script"), path("roteiro.txt")}).code, 1);
}

}  // namespace
