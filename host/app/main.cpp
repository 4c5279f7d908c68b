// tarvo-host: the stand-in host program. Its non-interactive forms check the ground from outside.
#include "host/app/host_options.h"
#include "host/app/main_window.h"
#include "host/app/plugin_host.h"
#include "host/app/scripted_run.h"
#include "host/app/scripted_soap_dump.h"
#include "host/host_database.h"
#include "host/user_model.h"

#include "core/clock.h"
#include "core/settings.h"
#include "db/backup.h"
#include "db/db_error.h"
#include "db/session.h"
#include "text/windows1252.h"
#include "ui/language_dispatcher.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <QTextStream>
#include <QUuid>

#include <cstdio>

// The demo's PathFind return file, embedded at build time.
extern const char* hostDemoRetornoPathFind();

namespace {

// The stream is created at first use and holds its text in a buffer, so main flushes it before
// each return.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// A null gets a visible mark, to tell it from an empty text, which prints as nothing.
QString display(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
        // Fifteen significant digits keep a decimal such as 0.1 from showing the noise of its
        // binary form.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("<blob %1 bytes>").arg(v.toByteArray().size());
    default:
        return v.toString();
    }
}

// A result without columns comes from a statement that returns no rows, so the number of affected
// rows is printed in place of a table.
void printResult(const platform::db::ResultSet& result) {
    QStringList header;
    for (const auto& c : result.columns)
        header.append(c.name);
    if (!header.isEmpty())
        out() << header.join(QLatin1Char('\t')) << '\n';
    for (const QVariantList& row : result.rows) {
        QStringList fields;
        for (const QVariant& v : row)
            fields.append(display(v));
        out() << fields.join(QLatin1Char('\t')) << '\n';
    }
    if (result.columns.isEmpty())
        out() << result.rowsAffected << '\n';
}

// The whole filling runs inside the callback, on the session of the new database: schema, then
// data, then the changes that need that data. The demo's date comes from the program clock, so
// --fixed-clock decides it.
int initDemo(const QString& file) {
    host::createDemoDatabase(file, [&file](platform::db::Session& session) {
        host::installSchema(session);
        host::installDemoData(session, platform::Clock::now().date());
        // The demo user logs in with the deployment's PASSWORD; without one, with none that anybody knows.
        QString password = platform::deploymentSetting(QStringLiteral("PASSWORD"));
        // Two UUIDs of 32 hexadecimal digits each make a password of 64 characters. It is not
        // printed or kept here.
        if (password.isEmpty())
            password = QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128);
        host::users::criaUsuario(session, session.user(), password);
        // The companies whose planner reads files written by the screen (generic, Visilog, PathFind,
        // Roadnet) export into a folder beside the database, wherever the program runs from.
        const QString remessa = QFileInfo(file).absoluteDir().filePath(QStringLiteral("remessa"));
        // mkpath also succeeds when the folder already exists, so an earlier demo's folder does
        // not stop this one.
        if (!QDir().mkpath(remessa))
            throw platform::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(remessa));
        session.execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = :PASTA "
                                       "WHERE LAYOUT_EXPORTACAO_DADOS IN (1, 2, 3, 5)"),
                        {{QStringLiteral("PASTA"), remessa}});
        // A PathFind return file of the PathFind company's pending orders, for "Processar Retorno".
        const QString retorno = QFileInfo(file).absoluteDir().filePath(QStringLiteral("retorno"));
        QFile arquivoRetorno(QDir(retorno).filePath(QStringLiteral("retorno_pathfind.txt")));
        // Empty parts are dropped, so the line break at the end of the embedded text does not add
        // a blank line to the file.
        const QByteArray linhas = platform::text::toCrLfLines(
            QString::fromUtf8(hostDemoRetornoPathFind()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        // The order matters: the folder must exist before the file can be opened, and the file be
        // open before it is written. Comparing the count with the size catches a partial write as
        // well as a failed one.
        if (!QDir().mkpath(retorno) || !arquivoRetorno.open(QIODevice::WriteOnly) ||
            arquivoRetorno.write(linhas) != linhas.size())
            throw platform::Error(QStringLiteral("Não foi possível gravar %1").arg(arquivoRetorno.fileName()));
    });
    out() << "Banco de demonstração criado em " << file << '\n';
    return 0;
}

// The forms are tried from the least demanding to the most: creating a database and dumping SOAP
// registries come before the test that the database exists. The clock is fixed first, so that all
// of them see it.
int run(const host::HostOptions& options) {
    if (options.fixedClock)
        platform::Clock::fix(*options.fixedClock);
    if (options.initDemo)
        return initDemo(options.database);
    if (!options.soapDumps.isEmpty())
        return host::runSoapDumps(options.soapDumps);

    if (!QFileInfo::exists(options.database)) {
        err() << "Banco de dados não encontrado: " << options.database << '\n';
        return 1;
    }
    // The server clock belongs to the database: every session of the run sees the offset.
    platform::db::Session::setServerClockDefault(options.clockOffsetDays);
    // Opened only after the default offset is set, so that this session already has it.
    auto session = host::openHostDatabase(options.database);
    if (!options.backup.isEmpty()) {
        platform::db::backupDatabase(options.database, options.backup);
        out() << "Cópia do banco de dados gravada em " << options.backup << '\n';
        return 0;
    }
    // Done before any SQL or plug-in runs, because they use this same session. Without --company
    // the session's company is left as it was opened.
    if (options.company)
        session->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"),
                         {{QStringLiteral("empresa"), *options.company}});

    if (options.sql) {
        // Rows are printed as they come: a large result is never held.
        bool query = false;
        // The first callback gets the columns and notes whether there are any. If there are none,
        // the statement was no query, and the count returned by walk is printed after it ends.
        const int changed = session->walk(
            *options.sql, options.binds,
            [&](const QList<platform::db::Column>& columns) {
                QStringList header;
                for (const auto& c : columns)
                    header.append(c.name);
                query = !header.isEmpty();
                if (query)
                    out() << header.join(QLatin1Char('\t')) << '\n';
            },
            [](const QVariantList& row) {
                QStringList fields;
                for (const QVariant& v : row)
                    fields.append(display(v));
                out() << fields.join(QLatin1Char('\t')) << '\n';
            });
        if (!query)
            out() << changed << '\n';
        return 0;
    }
    // Qt's own texts speak the session's language from the first window on, before any library.
    platform::ui::QtTranslations qtTexts;
    // The object is a local of run, so its translations last through the plug-in's run or the
    // window's event loop.
    qtTexts.follow(host::sessionLanguage(options.sessionRows));
    if (!options.plugin.isEmpty())
        return host::runScripted(*session, options);

    // main chooses this platform when there is no display. A window would then be seen by nobody
    // and the event loop would wait without end, so the companies are listed instead.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        out() << "Sem tela gráfica (DISPLAY): a janela principal não pode ser mostrada. Empresas do banco:\n";
        printResult(session->run(QStringLiteral(
            "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA")));
        return 0;
    }
    // The window needs a company number even when none was given, and takes 1 then.
    host::MainWindow window(*session, options.company.value_or(1));
    window.show();
    return QApplication::exec();
}

}  // namespace

// The environment must be prepared before QApplication is constructed, since Qt reads it at that
// point. Variables that already have a value are left alone.
int main(int argc, char** argv) {
    // The non-interactive forms run on machines without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt expects this folder and warns when it is not set. The user id in the name keeps users
    // apart, as in runtime-1000, and owner-only access is what the XDG rules ask for.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    // The host's options are its own: Qt would take some of them (-plugin) for itself.
    QStringList arguments;
    // The arguments are copied with the system's encoding before Qt gets to see argv.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // A count of 1 shows Qt the program name alone. QApplication keeps a reference to this
    // variable, so it must live as long as the application object.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    out().setEncoding(QStringConverter::Utf8);
    err().setEncoding(QStringConverter::Utf8);
    try {
        const host::HostOptions options = host::parseOptions(arguments);
        const int rc = run(options);
        out().flush();
        return rc;
    } catch (const host::UsageError& e) {
        // Flushing the normal output before the message keeps the two in the order they happened
        // when both go to one terminal.
        out().flush();
        err() << e.message() << '\n';
        return 2;
    } catch (const platform::Error& e) {
        out().flush();
        err() << e.message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        // Exceptions from the standard library also end in a message and exit code 1, rather than
        // in an abort.
        out().flush();
        err() << e.what() << '\n';
        return 1;
    }
}
