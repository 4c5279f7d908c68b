#include "host/app/main_window.h"

#include "core/error.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>

namespace host {

namespace {

const char* const kQuarnet2 = "libQuarnet_2.so";

}  // namespace

MainWindow::MainWindow(platform::db::Session& session, int company) : session_(session), company_(company) {
    setWindowTitle(QStringLiteral("Tarvo ERP - %1").arg(session.file()));
    resize(900, 600);
    auto* texto = new QLabel(QStringLiteral("Escolha uma tela no menu."), this);
    texto->setAlignment(Qt::AlignCenter);
    setCentralWidget(texto);

    static const Screen screens[] = {
        {kQuarnet2, "&Expedição", "&Mapa de Entregas", "Ex_F_RMapaEntregas"},
    };
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    for (const Screen& screen : screens) {
        QMenu* menu = nullptr;
        for (QAction* action : menuBar()->actions())
            if (action->text() == QString::fromUtf8(screen.menu))
                menu = action->menu();
        if (!menu)
            menu = menuBar()->addMenu(QString::fromUtf8(screen.menu));
        const Screen* s = &screen;
        menu->addAction(QString::fromUtf8(screen.caption), this, [this, s] { open(*s); });
    }
    arquivo->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
}

MainWindow::~MainWindow() {
    for (auto& [name, plugin] : plugins_) {
        try {
            plugin->libExit();
        } catch (...) {
        }
        plugin->unload();
    }
}

PluginHost* MainWindow::pluginFor(const QString& fileName) {
    for (auto& [name, plugin] : plugins_)
        if (name == fileName)
            return plugin.get();
    auto plugin = std::make_unique<PluginHost>(session_);
    plugin->load(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    writeSessionRows(session_, defaultSessionRows(session_, company_));
    plugin->dbSync();
    plugins_.emplace_back(fileName, std::move(plugin));
    return plugins_.back().second.get();
}

void MainWindow::open(const Screen& screen) {
    try {
        pluginFor(QString::fromLatin1(screen.plugin))->callScreen(QString::fromLatin1(screen.exportName), true);
    } catch (const platform::Error& e) {
        platform::ui::dialogs().error(e.message());
    } catch (const std::exception& e) {
        platform::ui::dialogs().error(QString::fromUtf8(e.what()));
    }
}

}  // namespace host
