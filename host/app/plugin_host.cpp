/*
 * Drives one plug-in library from load to unload and prepares the session data it starts from.
 * load opens the library and checks its required exports, syncPlugin hands over either a
 * connection text or session rows, and the call methods then resolve an export by name, cast it to
 * its signature and run it through callExport. callExport notes the databases and dispatchers that
 * appear during a call, and parameterDump reads its lines from these. The working order is load,
 * syncPlugin, screen or print calls, libExit, unload; unload does not call LibExit by itself.
 */
#include "host/app/plugin_host.h"

#include "core/error.h"
#include "core/settings.h"
#include "core/file_output.h"
#include "db/database.h"
#include "ui/language_dispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>

namespace host {

namespace {
using DBSyncFn = void (*)(void*, platform::db::Session*, void*);
using DBSyncXEFn = void (*)(void*, void*, const char*);
using SetEmpresaFn = void (*)(double);
using ScreenFn = void (*)(void*, bool);
using PrintFn = void (*)(TF_Fretes_CTRC**);
using LibExitFn = void (*)();
using SoapRegistryDumpFn = int (*)(const char*);
}  // namespace

PluginHost::PluginHost(platform::db::Session& session) : session_(&session) {}

PluginHost::PluginHost() = default;

PluginHost::~PluginHost() {
    if (loaded())
        unload();
}

void PluginHost::load(const QString& path) {
    // The lists belong to the library loaded before, so a new load starts with empty ones.
    databases_.clear();
    dispatchers_.clear();
    // A bare file name is one of the host's plug-ins, beside the host program.
    const QString file = path.contains(QLatin1Char('/')) ? path : QDir(QCoreApplication::applicationDirPath()).filePath(path);
    library_ = std::make_unique<QLibrary>(file);
    if (!library_->load()) {
        // Read before the reset, which destroys the object that holds the message.
        const QString reason = library_->errorString();
        library_.reset();
        throw platform::Error(QStringLiteral("Não foi possível carregar %1: %2").arg(file, reason));
    }
    // A shared object that is not a plug-in: the first of the exports every plug-in has that it lacks
    // (its sync export, DBSync or, for a library on its own connection, DBSyncXE; then LibExit).
    const QString sync = exports(QStringLiteral("DBSyncXE")) ? QStringLiteral("DBSyncXE") : QStringLiteral("DBSync");
    for (const QString& name : {sync, QStringLiteral("LibExit")}) {
        try {
            resolve(name);
        } catch (...) {
            // Unloads before passing the error on, so loaded() is false after a failed load.
            unload();
            throw;
        }
    }
}

void* PluginHost::resolve(const QString& exportName) const {
    // Keeps a call made before load, or after unload, from reaching a null library_. Callers can
    // rely on a non-null result, since a missing export throws as well.
    if (!loaded())
        throw platform::Error(QStringLiteral("Nenhuma biblioteca carregada."));
    void* fn = reinterpret_cast<void*>(library_->resolve(exportName.toLatin1().constData()));
    if (!fn)
        throw platform::Error(QStringLiteral("A biblioteca %1 não exporta %2.").arg(library_->fileName(), exportName));
    return fn;
}

// Compares the live instances before and after the call and keeps the difference: with two
// databases before and three after, the one new pointer goes into databases_. Exports that can
// create such objects have to be called through here, or parameterDump will not know of them.
template <class Call>
void PluginHost::callExport(Call&& call) {
    // What the library creates during its exports (its start-up runs at the first one) is the library's.
    const auto databasesBefore = platform::db::Database::instances();
    const auto dispatchersBefore = platform::ui::LanguageDispatcher::instances();
    const auto adoptNew = [&] {
        for (auto* db : platform::db::Database::instances())
            if (!databasesBefore.contains(db))
                databases_.append(db);
        for (auto* d : platform::ui::LanguageDispatcher::instances())
            if (!dispatchersBefore.contains(d))
                dispatchers_.append(d);
    };
    try {
        call();
    } catch (...) {
        // Objects created before the export threw are recorded too, and then the same exception
        // goes on to the caller.
        adoptNew();
        throw;
    }
    adoptNew();
}

bool PluginHost::exports(const QString& exportName) const {
    return loaded() && library_->resolve(exportName.toLatin1().constData()) != nullptr;
}

void PluginHost::dbSyncXE(const QByteArray& text) {
    auto fn = reinterpret_cast<DBSyncXEFn>(resolve(QStringLiteral("DBSyncXE")));
    // The export gets a pointer into the caller's bytes, with no copy made here, so syncPlugin can
    // overwrite them once the call is over.
    callExport([&] { fn(nullptr, nullptr, text.constData()); });
}

void PluginHost::setEmpresa(double empresa) {
    auto fn = reinterpret_cast<SetEmpresaFn>(resolve(QStringLiteral("SetEmpresa")));
    callExport([&] { fn(empresa); });
}

void PluginHost::dbSync() {
    // session_ is null when the object was made by the constructor without a database.
    if (!session_)
        throw platform::Error(QStringLiteral("DBSync precisa de um banco de dados (--db)."));
    auto fn = reinterpret_cast<DBSyncFn>(resolve(QStringLiteral("DBSync")));
    callExport([&] { fn(nullptr, session_, nullptr); });
}

void PluginHost::callScreen(const QString& exportName, bool modal, const QByteArray& text) {
    auto fn = reinterpret_cast<ScreenFn>(resolve(exportName));
    // The export takes a non-const pointer, so it gets a copy and whatever it writes there does
    // not reach the caller's text. A null text is passed as a null pointer, while an empty but
    // non-null one is passed as a pointer to its terminating NUL.
    QByteArray argument = text;
    callExport([&] { fn(text.isNull() ? nullptr : argument.data(), modal); });
}

void PluginHost::callPrint(const QString& exportName, TF_Fretes_CTRC** form) {
    auto fn = reinterpret_cast<PrintFn>(resolve(exportName));
    callExport([&] { fn(form); });
}

void PluginHost::soapRegistryDump(const QString& file) {
    auto fn = reinterpret_cast<SoapRegistryDumpFn>(resolve(QStringLiteral("SoapRegistryDump")));
    int rc = 0;
    callExport([&] { rc = fn(file.toUtf8().constData()); });
    // Zero means success; any other result leads to the search for a reason below.
    if (rc == 0)
        return;
    // The export says only that it failed: the reason the file cannot be written, if that is it.
    QSaveFile probe(file);
    // QSaveFile writes to a temporary file until it is committed, so this trial open leaves an
    // existing file as it was. If it opens, the path was not the obstacle and the message names
    // the library instead.
    const QString reason = probe.open(QIODevice::WriteOnly)
        ? QStringLiteral("%1 não gravou os registros SOAP").arg(library_->fileName())
        : probe.errorString();
    probe.cancelWriting();
    throw platform::fileWriteError(file, reason);
}

// Runs outside callExport, so objects that appear during LibExit are not recorded.
void PluginHost::libExit() { reinterpret_cast<LibExitFn>(resolve(QStringLiteral("LibExit")))(); }

// Does nothing when no library is held, so it can be called twice. The recorded pointers stay in
// their lists, which is why parameterDump checks them before use.
void PluginHost::unload() {
    if (library_)
        library_->unload();
    library_.reset();
}

QStringList PluginHost::parameterDump() const {
    QStringList lines;
    const auto databases = platform::db::Database::instances();
    // A recorded database may have been destroyed since. Its pointer is looked up among the live
    // instances first and dereferenced only when found there.
    for (auto* db : databases_)
        if (databases.contains(db) && db->DatabaseName().compare(QLatin1String("Data_Base"), Qt::CaseInsensitive) == 0)
            lines += db->Params;
    const auto dispatchers = platform::ui::LanguageDispatcher::instances();
    for (auto* d : dispatchers_)
        if (dispatchers.contains(d)) {
            lines.append(QStringLiteral("LANGUAGE_INDEX=%1").arg(d->activeLanguage()));
            // One language line is enough: the first recorded dispatcher that is still alive
            // supplies it.
            break;
        }
    return lines;
}

void writeSessionRows(platform::db::Session& session, const QStringList& rows) {
    int order = 0;
    for (const QString& row : rows) {
        const qsizetype eq = row.indexOf(QLatin1Char('='));
        // Refuses both a row without an equals sign and one with an empty name. The split is at
        // the first sign, so "A=B=C" has the name "A" and the value "B=C".
        if (eq <= 0)
            throw platform::Error(QStringLiteral("Parâmetro de sessão inválido (use NOME=VALOR): %1").arg(row));
        const QString name = row.left(eq);
        // Tests the name alone and in any letter case, so a longer name that contains one of the
        // words is refused as well.
        if (name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("SENHA"), Qt::CaseInsensitive))
            throw platform::Error(QStringLiteral("Senhas não são gravadas na tabela de sessão: %1").arg(name));
        session.execute(QStringLiteral("INSERT INTO TARVO.TARVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :c, :o)"),
                        {{QStringLiteral("n"), name}, {QStringLiteral("c"), row.mid(eq + 1)}, {QStringLiteral("o"), ++order}});
    }
}

QByteArray connectionText(const QString& server, const QString& user, const QString& password,
                          std::optional<int> company) {
    QByteArray text = "SERVER NAME=" + server.toUtf8() + "\r\nUSER NAME=" + user.toUtf8() +
                      "\r\nPASSWORD=" + password.toUtf8() + "\r\n";
    // Without a company the line is left out altogether, not sent empty.
    if (company)
        text += "DEFAULT COMPANY=" + QByteArray::number(*company) + "\r\n";
    return text;
}

QStringList defaultSessionRows(const platform::db::Session& session, int company) {
    return {QStringLiteral("*BDE*SERVER NAME=") + session.file(), QStringLiteral("*BDE*USER NAME=") + session.user(),
            QStringLiteral("*BDE*DEFAULT COMPANY=%1").arg(company), QStringLiteral("*BDE*LANGUAGE=1")};
}

// The first LANGUAGE row decides, even if its value is unusable. "*BDE*LANGUAGE=2" gives
// languages[1], since the index counts from 1; "LANGUAGE=0" or "LANGUAGE=x" gives the first
// language. Rows without a name are skipped here, not refused as in writeSessionRows.
QString sessionLanguage(const QStringList& sessionRows) {
    const QStringList& languages = platform::ui::sessionLanguages();
    for (const QString& row : sessionRows) {
        const qsizetype eq = row.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString name = row.left(eq);
        name.remove(QStringLiteral("*BDE*"));
        if (name.trimmed().compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int index = row.mid(eq + 1).trimmed().toInt(&ok);
        return ok && index >= 1 && index <= languages.size() ? languages[index - 1] : languages.first();
    }
    return languages.first();
}

void syncPlugin(PluginHost& plugin, platform::db::Session& session, const QString& user, std::optional<int> company,
                const QStringList& sessionRows) {
    if (plugin.exports(QStringLiteral("DBSyncXE"))) {
        QString password = platform::deploymentSetting(QStringLiteral("PASSWORD"));
        QByteArray text = connectionText(session.file(), user, password, company);
        // Overwrites both locals on return and also when dbSyncXE throws. It is declared after
        // them, so it runs while they still exist.
        const auto wipe = qScopeGuard([&] {
            text.fill('\0');
            password.fill(QChar(u'\0'));
        });
        plugin.dbSyncXE(text);
        return;
    }
    // The rows must be in the table before dbSync, because the plug-in reads them during that
    // call. Without a company the default rows use 1.
    writeSessionRows(session, sessionRows.isEmpty() ? defaultSessionRows(session, company.value_or(1)) : sessionRows);
    plugin.dbSync();
}

}  // namespace host
