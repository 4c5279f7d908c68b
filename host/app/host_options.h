#pragma once
// Command line of the host program.

#include "core/error.h"
#include "db/params.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace host {

struct HostOptions {
    QString database;
    bool initDemo = false;
    std::optional<QDateTime> fixedClock;
    double clockOffsetDays = 0;
    std::optional<int> company;
    std::optional<QString> sql;
    platform::db::Params binds;
    QString backup;  // a copy of the database made into this new file

    // Scripted run of a plug-in export.
    QStringList sessionRows;  // "NAME=VALUE", written as given; none: the host's own rows
    QString plugin;
    QString call;
    bool modal = false;
    QStringList argLines;  // "NAME=VALUE": the text argument of a screen export that takes one
    QString answersFile;
    QString messagesFile;
    QString dumpParamsFile;
    // A print export (ex_...) gets the host's freight form with these documents selected (by
    // NUMERO_CTRC, in this order); its pages go to printTo as text.
    QList<qint64> freightSelect;
    QString printTo;
    QString uiScriptFile;     // commands run on the screens the export shows
    // A plug-in that opens its own connection (DBSyncXE) logs in as this user (none: the host
    // session's user), with the deployment setting PASSWORD.
    std::optional<QString> user;
    std::optional<int> setCompany;  // SetEmpresa after the sync export
    QString routineLogFile;         // one line per host-routine call of the run

    // Without a database: each plug-in writes its SOAP registries to its file.
    struct SoapDump {
        QString plugin;
        QString file;
    };
    QList<SoapDump> soapDumps;
};

// An option given a value it cannot take: the program ends with exit code 2.
class UsageError : public platform::Error {
public:
    using platform::Error::Error;
};

// Throws with the usage text when the arguments are wrong: UsageError for a bad value.
HostOptions parseOptions(const QStringList& arguments);

// A bind value as typed: "dd/mm/yyyy[ hh:nn:ss]" is a date, a plain whole number an integer,
// anything else text.
QVariant bindValue(const QString& text);

}  // namespace host
