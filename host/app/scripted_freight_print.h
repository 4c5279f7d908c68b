#pragma once
// The host's freight form in a scripted run: the company's freight documents listed, the named ones
// selected in the order given, a print export called with the form; the pages go to a text file
// and every open and close of the print job to the messages log.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

class TF_Fretes_CTRC;

namespace platform::db {
class Session;
}
namespace platform::ui {
class ScriptedDialogService;
}

namespace host {

class PluginHost;

class ScriptedFreightPrint {
public:
    // The form lists every document of the company: all situations, the whole period they span.
    ScriptedFreightPrint(platform::db::Session& session, int company, const platform::ui::ScriptedDialogService& dialogs);
    ~ScriptedFreightPrint();
    ScriptedFreightPrint(const ScriptedFreightPrint&) = delete;
    ScriptedFreightPrint& operator=(const ScriptedFreightPrint&) = delete;

    // Selects the documents by NUMERO_CTRC, in this order; throws platform::Error for a number
    // the list does not hold.
    void select(const QList<qint64>& numbers);
    // Calls the print export with the form. The pages are written to `printTo` (when given), each as
    // its text, separated by a form feed, whether the export succeeded or raised.
    void print(PluginHost& plugin, const QString& exportName, const QString& printTo);

    // The dialog log lines with "JOB OPEN" and "JOB CLOSE" where the job events happened among them.
    QStringList messageLines(const QStringList& dialogLines) const;

private:
    std::unique_ptr<TF_Fretes_CTRC> form_;
    // Each job event with the number of dialog events recorded before it.
    QList<std::pair<qsizetype, QString>> jobEvents_;
};

}  // namespace host
