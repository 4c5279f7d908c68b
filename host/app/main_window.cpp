/*
 * Builds the host's menu and turns each choice into a call of a plug-in export or of the host's
 * own freight form. Menu actions reach open, openFreightForm or openTripPanel, which do their work
 * inside runGuarded and get a library through pluginFor. pluginFor loads and syncs a library at
 * its first use and keeps it in plugins_, so later choices reuse the same loaded copy. The
 * destructor ends the kept libraries, calling LibExit before the unload.
 */
#include "host/app/main_window.h"

#include "host/freight_form/U_Fretes_CTRC.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

namespace host {

namespace {

const char* const kQuarnet2 = "libQuarnet_2.so";
const char* const kQuarnet3 = "libQuarnet_3.so";
const char* const kQuarnet = "libQuarnet.so";

}  // namespace

MainWindow::MainWindow(platform::db::Session& session, int company) : session_(session), company_(company) {
    setWindowTitle(QStringLiteral("Tarvo ERP - %1").arg(session.file()));
    resize(900, 600);
    auto* texto = new QLabel(QStringLiteral("Escolha uma tela no menu."), this);
    texto->setAlignment(Qt::AlignCenter);
    setCentralWidget(texto);

    // Static because the menu actions keep pointers to these entries and use them long after the
    // constructor has returned.
    static const Screen screens[] = {
        {kQuarnet2, "&Expedição", "&Mapa de Entregas", "Ex_F_RMapaEntregas"},
        {kQuarnet3, "&Expedição", "&Integração Roteirização", "Ex_F_IntegracaoPedidosRoteirizacao"},
        {kQuarnet, "&Vendas", "&Parâmetros Módulo de Vendas", "Ex_F_ParametrosVenda"},
    };
    // Finds a top-level menu by its exact title, ampersand included, and adds it only when there
    // is none. The entries under "&Expedição" thus share one menu, while a title spelt differently
    // would open a second one.
    const auto menu = [this](const QString& title) {
        for (QAction* action : menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return menuBar()->addMenu(title);
    };
    // Made before the loop so that this menu stands first in the bar, although its entry is added
    // last.
    QMenu* arquivo = menu(QStringLiteral("&Arquivo"));
    for (const Screen& screen : screens) {
        const Screen* s = &screen;
        menu(QString::fromUtf8(screen.menu))->addAction(QString::fromUtf8(screen.caption), this, [this, s] { open(*s); });
    }
    menu(QStringLiteral("&Expedição"))
        ->addAction(QStringLiteral("&Conhecimentos de Frete (CTRC)"), this, [this] { openFreightForm(); });
    menu(QStringLiteral("&Expedição"))
        ->addAction(QStringLiteral("Monitoramento de Viagens (Faturamento)"), this, [this] { openTripPanel(); });
    arquivo->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
}

MainWindow::~MainWindow() {
    // An exception from LibExit is swallowed: it must not leave the destructor, and the unload of
    // this library and the turn of the next ones still have to follow.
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
    // Stays a local until load and syncPlugin have both succeeded. If either throws, the
    // PluginHost is destroyed, which unloads the library, and nothing enters plugins_, so the next
    // choice of the same screen starts again from the load.
    auto plugin = std::make_unique<PluginHost>(session_);
    plugin->load(fileName);
    syncPlugin(*plugin, session_, session_.user(), company_);
    plugins_.emplace_back(fileName, std::move(plugin));
    return plugins_.back().second.get();
}

void MainWindow::open(const Screen& screen) {
    platform::ui::runGuarded(this, [this, &screen] {
        pluginFor(QString::fromLatin1(screen.plugin))->callScreen(QString::fromLatin1(screen.exportName), true);
    });
}

void MainWindow::openFreightForm() {
    platform::ui::runGuarded(this, [this] {
        TF_Fretes_CTRC form(session_, company_, this);
        // The callback refers to the local form. It is stored in that same form, so it does not
        // outlive what it refers to.
        form.onImprimir = [this, &form](const QString& exportName) {
            TF_Fretes_CTRC* variable = &form;  // the exports reach the form through the host's variable
            pluginFor(QString::fromLatin1(kQuarnet2))->callPrint(exportName, &variable);
        };
        platform::ui::dialogs().showModal(form);
    });
}

void MainWindow::openTripPanel() {
    platform::ui::runGuarded(this, [this] {
        QDialog pergunta(this);
        pergunta.setObjectName(QStringLiteral("MonitoramentoViagensFaturamento"));
        pergunta.setWindowTitle(QStringLiteral("Monitoramento de Viagens (Faturamento)"));
        auto* campos = new QFormLayout(&pergunta);
        auto* empresa = new QLineEdit(QString::number(company_), &pergunta);
        empresa->setObjectName(QStringLiteral("EMPRESA"));
        auto* romaneio = new QLineEdit(&pergunta);
        romaneio->setObjectName(QStringLiteral("ROMANEIO"));
        auto* form = new QLineEdit(QStringLiteral("Faturamento"), &pergunta);
        form->setObjectName(QStringLiteral("FORM"));
        campos->addRow(QStringLiteral("Empresa:"), empresa);
        campos->addRow(QStringLiteral("Romaneio:"), romaneio);
        campos->addRow(QStringLiteral("Chamador:"), form);
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &pergunta);
        connect(botoes, &QDialogButtonBox::accepted, &pergunta, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, &pergunta, &QDialog::reject);
        campos->addRow(botoes);
        // Leaving the dialog without accepting it returns here, before the library is loaded or
        // synced.
        if (platform::ui::dialogs().showModal(pergunta) != QDialog::Accepted)
            return;
        // Company 3 and trip " 120 " with the default caller give "EMPRESA=3", "ROMANEIO=120" and
        // "FORM=Faturamento", joined by line feeds with none at the end. An empty field still
        // sends its line, such as "ROMANEIO=".
        const QStringList linhas{QStringLiteral("EMPRESA=") + empresa->text().trimmed(),
                                 QStringLiteral("ROMANEIO=") + romaneio->text().trimmed(),
                                 QStringLiteral("FORM=") + form->text().trimmed()};
        pluginFor(QString::fromLatin1(kQuarnet3))
            ->callScreen(QStringLiteral("HostMonitoramentoViagens"), false, linhas.join(QLatin1Char('\n')).toUtf8());
    });
}

}  // namespace host
