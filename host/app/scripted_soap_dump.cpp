/*
 * Loads every requested plug-in before the first one dumps its registries, so each dump is made
 * with all of them in the process. The first error skips the remaining work but not the unloading.
 */
#include "host/app/scripted_soap_dump.h"

#include "host/app/plugin_host.h"

#include "core/error.h"

#include <QTextStream>

#include <memory>
#include <vector>

namespace host {

int runSoapDumps(const QList<HostOptions::SoapDump>& dumps) {
    std::vector<std::unique_ptr<PluginHost>> plugins;
    QString failure;
    try {
        for (const HostOptions::SoapDump& d : dumps) {
            plugins.push_back(std::make_unique<PluginHost>());
            plugins.back()->load(d.plugin);
        }
        for (qsizetype i = 0; i < dumps.size(); ++i)
            plugins[static_cast<size_t>(i)]->soapRegistryDump(dumps[i].file);
    } catch (const platform::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // A plug-in whose load failed is already in the list, hence the loaded() test.
    for (auto it = plugins.rbegin(); it != plugins.rend(); ++it) {
        if ((*it)->loaded()) {
            (*it)->libExit();
            (*it)->unload();
        }
    }
    if (failure.isEmpty())
        return 0;
    QTextStream(stderr) << failure << '\n';
    return 1;
}

}  // namespace host
