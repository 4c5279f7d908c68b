#pragma once
// The host's main window, for a person: a menu of the plug-ins' screens.

#include "host/app/plugin_host.h"

#include <QMainWindow>
#include <memory>
#include <vector>

namespace host {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(platform::db::Session& session, int company);
    ~MainWindow() override;

private:
    struct Screen {
        const char* plugin;   // library file name beside the host program
        const char* menu;
        const char* caption;
        const char* exportName;
    };
    PluginHost* pluginFor(const QString& fileName);
    void open(const Screen& screen);
    // The host's freight-document form; its print buttons call Quarnet_2's print exports.
    void openFreightForm();
    // The billing screen's call of the trip panel: asks company, trip and caller name.
    void openTripPanel();

    platform::db::Session& session_;
    int company_;
    std::vector<std::pair<QString, std::unique_ptr<PluginHost>>> plugins_;
};

}  // namespace host
