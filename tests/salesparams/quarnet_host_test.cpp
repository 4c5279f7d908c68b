// libQuarnet.so loaded by tarvo-host, as the host runs it: the connection text from --user and
// the PASSWORD setting, --set-company, --routine-log and a screen script.
#include "support/host_program.h"

#include "host/host_database.h"
#include "host/user_model.h"
#include "U_Datamodule_Library.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the host program from outside and judges it by its exit code, its output and the files it
// leaves. The fixture prepares a folder with settings, a demo database and a user; a test may then
// rewrite the settings, the database or the script, and roda() starts the host on that folder.
// Steps share fixed file names there: s.txt is the script, respostas.txt the answers, log.txt the
// routine log, m.txt the messages. Whatever a run needs must therefore be written before roda(),
// and the results read before the next run.
struct QuarnetNoHost : ::testing::Test {
    testsupport::HostFolder pasta;

    // A constructor cannot use ASSERT_*, so a failed demo set-up is recorded with EXPECT_EQ and
    // the rest still runs.
    QuarnetNoHost() {
        // The password holds an equals sign and a blank, so the setting must be taken whole after
        // the first "=": reading "PASSWORD=a=b c" has to give "a=b c", the text the user is
        // created with below.
        pasta.write("tarvo.ini", QStringLiteral("ROLE_PASSWORD=Papel123\nPASSWORD=a=b c\n"));
        qputenv("TARVO_SETTINGS", pasta.path("tarvo.ini").toUtf8());
        EXPECT_EQ(pasta.initDemo().code, 0);
        auto db = host::openSession(pasta.path("demo.db"));
        host::users::criaUsuario(*db, QStringLiteral("ana"), QStringLiteral("a=b c"));
        // Company 3 must be among the user's companies, because a test later asks for it with
        // --set-company.
        host::users::defineEmpresas(*db, QStringLiteral("ana"), {1, 3});
        // The default script only describes the screen into out.txt. A run that stops before the
        // screen opens leaves no out.txt, which the refusal tests rely on.
        pasta.write("s.txt", QStringLiteral("describe ") + pasta.path("out.txt") + QStringLiteral("\n"));
    }
    // The variable belongs to the whole test process and would otherwise carry this folder's path
    // into later tests.
    ~QuarnetNoHost() override { qunsetenv("TARVO_SETTINGS"); }

    // A screen script that opens the editor on the list's current row and runs `comandos` there.
    void scriptNoEditor(const QString& comandos) {
        // Replaces the default script. The on-show block waits for the window with that title, and
        // "end" is appended straight after `comandos`, so each command passed in must finish with
        // its own line break.
        pasta.write("s.txt", QStringLiteral("click btnAltera\n"
                                            "on-show \"Detalhes Parâmetros Módulo de Vendas\"\n") +
                                 comandos + QStringLiteral("end\n"));
    }
    // Runs `comandos` in the editor, then leaves it with "Sair" answering "No" to the save
    // question; gives the control that had the focus before "Sair".
    QString focoAntesDeSair(const QString& comandos) {
        // The focus is noted before B_Sair is clicked, since that click starts the leaving and may
        // move it.
        scriptNoEditor(comandos + QStringLiteral("focused ") + pasta.path("foco.txt") + QStringLiteral("\nclick B_Sair\n"));
        pasta.write("respostas.txt", QStringLiteral("No\n"));
        const auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt"), QStringLiteral("--answers"),
                             pasta.path("respostas.txt")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // A missing foco.txt gives an empty text, which cannot equal the "DBEdit5\n" the callers
        // expect, so a script that broke off early shows as a failure.
        return pasta.read("foco.txt").value_or(QString());
    }

    // Runs the plug-in's entry as user ana, with the log and the messages going to log.txt and
    // m.txt. The test's own options are appended after the fixed ones.
    testsupport::HostRun roda(const QStringList& extra) {
        return pasta.run(QStringList{QStringLiteral("--plugin"), QStringLiteral(QUARNET_LIBRARY), QStringLiteral("--call"),
                                     QStringLiteral("Ex_F_ParametrosVenda"), QStringLiteral("--user"), QStringLiteral("ana"),
                                     QStringLiteral("--routine-log"), pasta.path("log.txt"), QStringLiteral("--messages"),
                                     pasta.path("m.txt")} +
                         extra);
    }
};

TEST_F(QuarnetNoHost, OpensItsConnectionAsTheUserAndSetsTheCompany) {
    const auto r = roda({QStringLiteral("--set-company"), QStringLiteral("3"), QStringLiteral("--ui-script"),
                         pasta.path("s.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(pasta.read("out.txt").value_or(QString()).startsWith(QStringLiteral("Parâmetros Módulo de Vendas")));
    // The list's hour texts call the host's formatter for each row; the other calls come in order.
    QStringList chamadas = pasta.read("log.txt").value_or(QString()).split(QLatin1Char('\n'));
    chamadas.removeIf([](const QString& l) { return l.contains(u"TARVO.CONVERTE_NUMERO_EM_HORAS"_s); });
    // The order is part of the check: the role comes first, then the number and date settings,
    // then company 0 and after it the 3 given by --set-company. The log ends in a line break, so
    // split() yields one last empty item, which is the empty text closing the expected list.
    EXPECT_EQ(chamadas,
              QStringList({u"plug-in\tSET ROLE TARVO_USER\tok"_s, u"plug-in\tTARVO.SET_NLS_PARAMETERS()\tok"_s,
                           u"plug-in\tTARVO.PKG_TARVO.SET_EMPRESA(0)\tok"_s, u"plug-in\tTARVO.PKG_TARVO.SET_EMPRESA(3)\tok"_s,
                           // the list screen reads the user's rights as it opens
                           u"plug-in\tTARVO.PKG_TARVO.GET_NO_INSERT()\tok"_s, u"plug-in\tTARVO.PKG_TARVO.GET_NO_UPDATE()\tok"_s,
                           u"plug-in\tTARVO.PKG_TARVO.GET_NO_DELETE()\tok"_s, u""_s}));
    // Looking for "a=b", the beginning of the password, also catches a text that shows it cut at
    // the blank.
    for (const char* arquivo : {"log.txt", "m.txt", "out.txt"})
        EXPECT_FALSE(pasta.read(arquivo).value_or(QString()).contains(QLatin1String("a=b"))) << arquivo;
}

TEST_F(QuarnetNoHost, AWrongPasswordStopsTheRunWithExitOne) {
    // The wrong password is the right one cut at its blank, so a comparison or a parser that
    // stopped there would let this run through.
    pasta.write("tarvo.ini", QStringLiteral("ROLE_PASSWORD=Papel123\nPASSWORD=a=b\n"));
    const auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    // read() gives an optional, so equality with an empty text asks for two things: the log file
    // exists, and no call was written to it.
    EXPECT_EQ(pasta.read("log.txt"), QString());
    // No out.txt means the script never got as far as describing a screen.
    EXPECT_FALSE(pasta.read("out.txt").has_value());
    for (const QString& texto : {r.out, r.err, pasta.read("m.txt").value_or(QString())})
        EXPECT_FALSE(texto.contains(QLatin1String("a=b")));
}

// The role password the settings hold: refused, it is named and never shown.
TEST_F(QuarnetNoHost, ARolePasswordOracleCannotReadStopsTheRunUnshown) {
    // The user's password stays right here, so the role password, which begins with a digit, is
    // the one reason left for the run to stop.
    pasta.write("tarvo.ini", QStringLiteral("ROLE_PASSWORD=1A2B3C\nPASSWORD=a=b c\n"));
    const auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("A senha do papel TARVO_USER (ROLE_PASSWORD) deve começar com uma letra e ter "
                                              "só letras e dígitos, até 128."));
    // SET ROLE is the first call a normal run logs; an empty log shows that the refusal comes
    // before it.
    EXPECT_EQ(pasta.read("log.txt"), QString());
    for (const QString& texto : {r.out, r.err, pasta.read("m.txt").value_or(QString())})
        EXPECT_FALSE(texto.contains(QLatin1String("1A2B3C")));
}

// The demo's settings as scripts/run.sh writes them: every role password drawn is one the library
// takes, and one an older set-up wrote that it refuses is replaced, the other settings kept.
TEST_F(QuarnetNoHost, TheDemoSettingsOpenTheList) {
    // Succeeds only when the script ends by itself within 30 seconds with exit code 0. The
    // conditions are tested in that order, so the exit code is read only from a process that has
    // finished.
    const auto demoSettings = [this](const char* arquivo) {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(TEST_SCRIPTS_DIR "/demo-settings.sh"), pasta.path(arquivo)});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // Gives what follows "ROLE_PASSWORD=", a prefix of 14 characters: "ROLE_PASSWORD=Ab1" gives
    // "Ab1". Without such a line the result is empty.
    const auto rolePassword = [this](const char* arquivo) {
        for (const QString& linha : pasta.read(arquivo).value_or(QString()).split(QLatin1Char('\n')))
            if (linha.startsWith(QLatin1String("ROLE_PASSWORD=")))
                return linha.mid(14).toUtf8();
        return QByteArray();
    };
    // The password is drawn anew each time, so a single good draw would prove little; 40 rounds
    // make a bad starting character or symbol likely to show.
    for (int k = 0; k < 40; ++k) {
        // The file is emptied in each round, otherwise the script would find the password of the
        // round before.
        pasta.write("gerado.ini", QString());
        ASSERT_TRUE(demoSettings("gerado.ini"));
        const QByteArray senha = rolePassword("gerado.ini");
        // The library's check runs in this process and gets the drawn value through the
        // environment, so no host has to be started 40 times.
        qputenv("TARVO_ROLE_PASSWORD", senha);
        EXPECT_NO_THROW(senhaDoPapelTarvoUser()) << senha.constData();
    }
    // The hosts started below inherit this environment. They must take the role password from the
    // settings file, not the last one drawn above.
    qunsetenv("TARVO_ROLE_PASSWORD");

    // The first text has no role password, so one must be added; the second has one that starts
    // with a digit, so it must be replaced.
    for (const QString& antes : {QStringLiteral("PASSWORD=a=b c\n"), QStringLiteral("ROLE_PASSWORD=1A2B3C\nPASSWORD=a=b c\n")}) {
        pasta.write("tarvo.ini", antes);
        ASSERT_TRUE(demoSettings("tarvo.ini"));
        const QString escrito = pasta.read("tarvo.ini").value_or(QString());
        // The line break in front matters: "PASSWORD=" is also the tail of "ROLE_PASSWORD=", and a
        // bare search could match there. The second half covers the setting standing on the first
        // line.
        EXPECT_TRUE(escrito.contains(QLatin1String("\nPASSWORD=a=b c\n")) || escrito.startsWith(QLatin1String("PASSWORD=a=b c\n")))
            << escrito.toStdString();
        // Exactly one entry shows that the refused password was replaced and not merely followed
        // by a new one.
        EXPECT_EQ(escrito.count(QLatin1String("ROLE_PASSWORD=")), 1);
        EXPECT_FALSE(escrito.contains(QLatin1String("1A2B3C")));
        const auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(pasta.read("out.txt").value_or(QString()).startsWith(QStringLiteral("Parâmetros Módulo de Vendas")));
    }
}

}  // namespace

TEST_F(QuarnetNoHost, ExcluiAnsweredNoFromAScriptKeepsEveryRow) {
    // Gives the raw output of the count. It is only compared with itself before and after, so it
    // needs no parsing.
    const auto conta = [this] {
        return pasta.run({QStringLiteral("--sql"), QStringLiteral("select count(*) from TARVO_VEN.PARAMETROS")}).out;
    };
    const QString antes = conta();
    pasta.write("s.txt", QStringLiteral("click btnExclui\n"));
    pasta.write("respostas.txt", QStringLiteral("No\n"));
    const auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt"), QStringLiteral("--answers"),
                         pasta.path("respostas.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The question must have been asked; without this check, a click that did nothing would also
    // leave the count unchanged.
    EXPECT_TRUE(pasta.read("m.txt").value_or(QString()).contains(QStringLiteral("CONFIRMATION\tDeseja excluir registro?")));
    EXPECT_EQ(conta(), antes);
    // Two failed queries would both give an empty text and compare as equal, so the first result
    // must hold something.
    EXPECT_FALSE(antes.isEmpty());
}

TEST_F(QuarnetNoHost, AnInactiveCarrierKeepsTheFocusSeenFromAScript) {
    // The session is a temporary that ends with this statement, so the change is made before the
    // host opens the database. The script types 1, not 31: the field takes a different key from
    // ID_ENTIDADE, and the expected message shows that it leads to this carrier.
    host::openSession(pasta.path("demo.db"))->execute(QStringLiteral("UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31"));
    EXPECT_EQ(focoAntesDeSair(QStringLiteral("set DBEdit5 1\n")), QStringLiteral("DBEdit5\n"));
    EXPECT_TRUE(pasta.read("m.txt").value_or(QString()).contains(
        QStringLiteral("ERROR\tAtenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada no Sistema. "
                       "Verificar o Cadastro de Entidades! ")));
}

// Both carriers inactive: typed into the first, then a click into the second. The first keeps
// the focus, the second's check does not run meanwhile, and the run ends normally.
TEST_F(QuarnetNoHost, TwoRefusingCarriersOneAfterTheOtherKeepTheFocusInTheFirst) {
    auto db = host::openSession(pasta.path("demo.db"));
    db->execute(QStringLiteral("UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31"));
    // The second field gets the same inactive carrier from the database, so its check would refuse
    // as well if it ran. That makes the missing second message below meaningful.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET TRANSPORTADORA_TRANSFERENCIA = 1 WHERE CODIGO_EMPRESA = 1"));
    // Gives up the session before the host starts on the same database file.
    db.reset();
    // The Home key is aimed at DBEdit16 without altering its text, which stands in for a click
    // into it. The focus read afterwards must still be DBEdit5, on the other tab.
    EXPECT_EQ(focoAntesDeSair(QStringLiteral("set DBEdit5 1\n"
                                             "tab paginaTransferencia\n"
                                             "key DBEdit16 Home\n")),
              QStringLiteral("DBEdit5\n"));
    const QString mensagens = pasta.read("m.txt").value_or(QString());
    EXPECT_TRUE(mensagens.contains(u"ERROR\tAtenção! Essa Transportadora (Guia Parametros Gerais) encontra-se inativada"_s))
        << mensagens.toStdString();
    // This is the wording of the second field's message; finding it would mean both checks had
    // run, one inside the other.
    EXPECT_FALSE(mensagens.contains(u"Parametros Gerais / Transferencia"_s)) << mensagens.toStdString();
}

// What the route-planning library reads, set on the tab "Integração" from a script and read back
// with --sql; the Ravex web-service password never shows.
TEST_F(QuarnetNoHost, IntegrationTabWritesWhatTheRoutePlannerReads) {
    // A known password is stored first, so that there is something that could show up in the texts
    // searched below.
    host::openSession(pasta.path("demo.db"))
        ->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET WEB_SERVICE_SENHA = 's3gr3d0' WHERE CODIGO_EMPRESA = 1"));
    // Reads the five columns back as one tab-separated line. trimmed() drops the final line break,
    // since last() would otherwise pick the empty item after it rather than the row.
    const auto linha = [this] {
        return pasta
            .run({QStringLiteral("--sql"),
                  QStringLiteral("select LAYOUT_EXPORTACAO_DADOS, ID_TIPO_DESPESA_PEDAGIO, LAYOUT_INTEGRACAO, "
                                 "ID_API_CARGA_TRAFEGUS, CODIGO_PGR_PADRAO from TARVO_VEN.PARAMETROS where CODIGO_EMPRESA = 1")})
            .out.trimmed()
            .split(QLatin1Char('\n'))
            .last();
    };
    // Each tab is opened before its fields are set. The last field is emptied and then gets the
    // keys 1, 2 and A one by one; the stored value is 12, so the letter is not accepted. The
    // screen is described before B_Grava, while the editor is still open.
    scriptNoEditor(QStringLiteral("tab tabRoteirizacao\n"
                                  "set cbxLayoutIntegracao Pathfind\n"
                                        "set edtDespesaPedagio PED\n"
                                        "tab TabSheet4\n"
                                        "set cmbLayoutIntegracao TRAFEGUS\n"
                                        "tab tbsTrafegus\n"
                                        "set dbAPI_IntegracaoTrafegus 7\n"
                                        "set dbCodigoPGR_Padrao \"\"\n"
                                        "key dbCodigoPGR_Padrao 1\n"
                                        "key dbCodigoPGR_Padrao 2\n"
                                        "key dbCodigoPGR_Padrao A\n"
                                        "describe ") +
                   pasta.path("tela.txt") + QStringLiteral("\nclick B_Grava\n"));
    auto r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The whole message file is compared, so a warning or question raised while saving would fail
    // here and not just the two windows be found.
    EXPECT_EQ(pasta.read("m.txt").value_or(QString()),
              u"SHOWN\tParâmetros Módulo de Vendas\nSHOWN\tDetalhes Parâmetros Módulo de Vendas\n"_s);
    // Traced to the script: Pathfind is stored as 3, the typed PED as expense 11, TRAFEGUS as T,
    // then the 7 and the 12 as typed.
    EXPECT_EQ(linha(), u"3\t11\tT\t7\t12"_s);
    const QString tela = pasta.read("tela.txt").value_or(QString());
    // The password field must appear in the description; otherwise the password's absence would
    // only show that the field was never described.
    EXPECT_TRUE(tela.contains(u"edtSenhaWebServiceRavex\t"_s)) << tela.toStdString();
    for (const QString& texto : {tela, pasta.read("log.txt").value_or(QString()), r.out, r.err})
        EXPECT_FALSE(texto.contains(u"s3gr3d0"_s));

    // Back to the generic planner: the toll expense goes.
    scriptNoEditor(QStringLiteral("tab tabRoteirizacao\n"
                                  "set cbxLayoutIntegracao Roteirizador\n"
                                  "click B_Grava\n"));
    r = roda({QStringLiteral("--ui-script"), pasta.path("s.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Works on the row saved by the first run: the layout goes from 3 to 1 and the expense becomes
    // null, while T, 7 and 12 stay as they were.
    EXPECT_EQ(linha(), u"1\t<null>\tT\t7\t12"_s);
}
