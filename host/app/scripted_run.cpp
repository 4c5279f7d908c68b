#include "host/app/scripted_run.h"

#include "host/plugin_host.h"

#include "core/error.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QWidget>

namespace host {

namespace {

void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
}

// A modeless screen stays open until the export returns; then the host closes it.
void closeOpenWindows() {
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
    platform::ui::ScopedDialogs scope(dialogs);

    writeSessionRows(session, options.sessionRows.isEmpty() ? defaultSessionRows(session, options.company.value_or(1))
                                                            : options.sessionRows);

    int rc = 0;
    QString failure;
    PluginHost plugin(session);
    plugin.load(options.plugin);
    try {
        plugin.dbSync();
        if (!options.dumpParamsFile.isEmpty())
            writeLines(options.dumpParamsFile, plugin.parameterDump());
        if (options.call != QLatin1String("DBSync")) {
            if (!options.call.startsWith(QLatin1String("Ex_F_")))
                throw platform::Error(QStringLiteral("Export desconhecido para o formulário programado: %1").arg(options.call));
            plugin.callScreen(options.call, options.modal);
            closeOpenWindows();
        }
    } catch (const platform::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    plugin.libExit();
    plugin.unload();
    if (!options.messagesFile.isEmpty())
        dialogs.writeLog(options.messagesFile);
    if (!failure.isEmpty()) {
        QTextStream(stderr) << failure << '\n';
        rc = 1;
    }
    return rc;
}

}  // namespace host
