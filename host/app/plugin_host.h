#pragma once
// Loads a plug-in the way the host does and calls its exports: DBSync with the host's session,
// screen exports, LibExit; then unloads it.

#include "db/session.h"

#include <QLibrary>
#include <QStringList>
#include <memory>
#include <optional>

class TF_Fretes_CTRC;

namespace platform::db {
class Database;
}
namespace platform::ui {
class LanguageDispatcher;
}

namespace host {

class PluginHost {
public:
    explicit PluginHost(platform::db::Session& session);
    // Without a database: DBSync is refused.
    PluginHost();
    ~PluginHost();

    // Loads the shared object (a bare file name: beside the host program); throws platform::Error with the loader's message, or naming the first
    // export every plug-in has (DBSync, LibExit) that the object lacks.
    void load(const QString& path);
    bool loaded() const { return library_ && library_->isLoaded(); }

    bool exports(const QString& exportName) const;
    void dbSync();
    // DBSyncXE with a connection text (see connectionText).
    void dbSyncXE(const QByteArray& text);
    void setEmpresa(double empresa);
    // A screen export (Ex_F_...) asking for a modal or modeless screen; `text` (when given) goes
    // as the first argument, NUL-terminated.
    void callScreen(const QString& exportName, bool modal, const QByteArray& text = {});
    // A print export (ex_...), handed the address of the host's variable that holds its freight form.
    void callPrint(const QString& exportName, TF_Fretes_CTRC** form);
    void libExit();
    void unload();
    // The plug-in's SoapRegistryDump export; throws platform::fileWriteError when it reports a failure.
    void soapRegistryDump(const QString& file);

    // What the plug-in's database holds after DBSync: its parameter lines and the active
    // language as a last line "LANGUAGE_INDEX=n".
    QStringList parameterDump() const;

private:
    void* resolve(const QString& exportName) const;

    platform::db::Session* session_ = nullptr;
    std::unique_ptr<QLibrary> library_;
    template <class Call>
    void callExport(Call&& call);

    QList<platform::db::Database*> databases_;
    QList<platform::ui::LanguageDispatcher*> dispatchers_;
};

// Writes the session-parameter rows the plug-in reads in DBSync: "NAME=VALUE" items written as
// given, in order (N_VALUE 1, 2, ...). A row that would carry a password is refused.
void writeSessionRows(platform::db::Session& session, const QStringList& rows);

// The connection text of a plug-in that opens its own connection: "SERVER NAME", "USER NAME",
// "PASSWORD" and, when given, "DEFAULT COMPANY", lines ending in CR LF, UTF-8.
QByteArray connectionText(const QString& server, const QString& user, const QString& password,
                          std::optional<int> company);

// The host's own rows for a plug-in: server, user, language and company (never a password).
QStringList defaultSessionRows(const platform::db::Session& session, int company);

// The language the session rows set: LANGUAGE (with or without the "*BDE*" prefix), an index into
// platform::ui::sessionLanguages(); the first, as in the host's own rows, without a row or with an
// index outside the list.
QString sessionLanguage(const QStringList& sessionRows);

// Syncs a loaded plug-in with the host: one that opens its own connection (DBSyncXE) gets the
// connection text with the deployment's PASSWORD, held only for the call; any other gets the
// session rows (`sessionRows`, or the host's own for the company) and DBSync.
void syncPlugin(PluginHost& plugin, platform::db::Session& session, const QString& user, std::optional<int> company,
                const QStringList& sessionRows = {});

}  // namespace host
