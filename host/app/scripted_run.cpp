/*
 * Runs one plug-in export without a person at the screen and turns the outcome into an exit code.
 * Dialogs are replaced by a scripted service that logs each message, and an optional UI script
 * drives the windows. The plug-in is loaded and synchronised, then the prefix of the call picks
 * the path: a print through the freight form, a screen, or nothing beyond the synchronisation.
 * Errors from that stage are kept as text, so the plug-in is still unloaded and the message log
 * still written before they are reported.
 */
#include "host/app/scripted_run.h"

#include "host/app/routine_log.h"
#include "host/app/scripted_freight_print.h"
#include "host/app/plugin_host.h"

#include "core/error.h"
#include "core/file_output.h"
#include "ui/scripted_dialogs.h"
#include "platform/automation/ui_script_driver.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

#include <optional>

namespace host {

namespace {

constexpr int kExportFailed = 1;
constexpr int kScriptFailed = 2;

// A modeless screen stays open until the export returns; then the host closes it.
void closeOpenWindows() {
    // Pending show events are delivered first, so that a window the export has just opened already
    // counts as visible.
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
    QApplication::processEvents();
}

}  // namespace

int runScripted(platform::db::Session& session, const HostOptions& options) {
    platform::ui::ScriptedDialogService dialogs;
    if (!options.answersFile.isEmpty())
        dialogs.loadAnswers(options.answersFile);
    std::optional<platform::automation::UiScriptDriver> script;
    if (!options.uiScriptFile.isEmpty()) {
        try {
            script.emplace(platform::automation::loadUiScript(options.uiScriptFile));
        } catch (const platform::automation::UiScriptError& e) {
            QTextStream(stderr) << e.message() << '\n';
            // A script that cannot be loaded ends the run here, before any plug-in is loaded.
            return kScriptFailed;
        }
        script->install(dialogs);
    }
    platform::ui::ScopedDialogs scope(dialogs);
    std::optional<RoutineLog> routineLog;
    if (!options.routineLogFile.isEmpty())
        routineLog.emplace(options.routineLogFile, session);

    int rc = 0;
    QString failure;
    // Declared before the plug-in host and so destroyed after it: the form outlives the library
    // that was handed it.
    std::optional<ScriptedFreightPrint> freight;
    PluginHost plugin(session);
    try {
        plugin.load(options.plugin);
        syncPlugin(plugin, session, options.user.value_or(session.user()), options.company, options.sessionRows);
        if (options.setCompany)
            plugin.setEmpresa(*options.setCompany);
        if (!options.dumpParamsFile.isEmpty())
            platform::writeTextLines(options.dumpParamsFile, plugin.parameterDump());
        // The comparison is case-sensitive: "ex_" marks a print export that takes the form, while
        // "Ex_F_" falls through to the screens below.
        if (options.call.startsWith(QLatin1String("ex_"))) {
            freight.emplace(session, options.company.value_or(1), dialogs);
            freight->select(options.freightSelect);
            freight->print(plugin, options.call, options.printTo);
        } else if (options.call == QLatin1String("HostMonitoramentoViagens")) {
            plugin.callScreen(options.call, options.modal, options.argLines.join(QLatin1Char('\n')).toUtf8());
            closeOpenWindows();
        } else if (options.call != QLatin1String("DBSync")) {
            if (!options.call.startsWith(QLatin1String("Ex_F_")))
                throw platform::Error(QStringLiteral("Export desconhecido para o formulário programado: %1").arg(options.call));
            plugin.callScreen(options.call, options.modal);
            closeOpenWindows();
        }
    } catch (const platform::Error& e) {
        // Kept, not returned, because the unloading and the log below must still happen.
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (plugin.loaded()) {
        plugin.libExit();
        plugin.unload();
    }
    // Written after libExit, so messages raised while the library shuts down are included.
    if (!options.messagesFile.isEmpty())
        platform::writeTextLines(options.messagesFile, freight ? freight->messageLines(dialogs.logLines()) : dialogs.logLines());
    // A script that stopped is the first cause; one that never ran because the export raised is not.
    if (script && (script->failure() || failure.isEmpty())) {
        try {
            script->check();
        } catch (const platform::automation::UiScriptError& e) {
            QTextStream(stderr) << e.message() << '\n';
            rc = kScriptFailed;
        }
    }
    if (!failure.isEmpty()) {
        QTextStream(stderr) << failure << '\n';
        // A script failure outranks an export failure: when both happen, both messages are printed
        // and the code stays 2.
        if (rc == 0)
            rc = kExportFailed;
    }
    return rc;
}

}  // namespace host
