#include "C_Print_Form5.h"

#include "U_Datamodule_Library.h"
#include "U_Preview.h"
#include "U_RelatorioExportar.h"

#include "db/query.h"
#include "office/workbook_writer.h"
#include "report/page_renderer.h"
#include "report/report_printing.h"
#include "text/format.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>

namespace {

using platform::db::FieldType;
using platform::ui::Button;
using platform::ui::MessageKind;

// The form's texts: Portuguese, Spanish, English.
struct Texto {
    const char* item;
    const char* pt;
    const char* es;
    const char* en;
};

constexpr Texto kTextos[] = {
    {"caption", "Relatorio", "Reporte", "Report"},
    {"B_Visualiza", "&Visualiza", "&Ver", "&View"},
    {"B_Imprime", "&Imprime", "&Imprime", "&Print"},
    {"B_Envia", "&Envia", "&Envia", "&Send"},
    {"B_Sair", "&Sair", "&Salir", "E&xit"},
    {"hint B_Visualiza", "Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"},
    {"hint B_Imprime", "Imprimir o relatório", "Imprimir el informe", "Print the report"},
    {"hint B_Envia", "Enviar E-mail", "Enviar correo", "Send E-mail"},
    {"hint B_Sair", "Fechar a janela", "Cierre la ventana", "Close the window"},
};

QString texto(const char* item, int idioma) {
    for (const Texto& t : kTextos) {
        if (qstrcmp(t.item, item) != 0)
            continue;
        switch (idioma) {
        case 2: return QString::fromUtf8(t.es);
        case 3: return QString::fromUtf8(t.en);
        default: return QString::fromUtf8(t.pt);
        }
    }
    return {};
}

const QString kSucesso = QStringLiteral("Relatório exportado com sucesso");

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    B_Visualiza = adicionaBotao(QStringLiteral("B_Visualiza"), {}, {});
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), {}, {});
    B_Exportar = adicionaBotao(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Exportar->setVisible(false);
    B_Envia = adicionaBotao(QStringLiteral("B_Envia"), {}, {});
    B_Envia->setVisible(false);
    adicionaNaToolBar(B_Sair);   // moves the inherited button behind the report's buttons
    ToolButton6 = adicionaDivisor(QStringLiteral("ToolButton6"));

    connect(B_Visualiza, &QToolButton::clicked, this, [this] { ExecutaVisualizaFilho(B_Visualiza); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprimeFilho(B_Imprime); });

    BotaoClicado = false;

    if (DataModule_Library) {
        auto& despachante = DataModule_Library->siLangDispatcher_Main;
        traduz(despachante.activeLanguage());
        connect(&despachante, &platform::ui::LanguageDispatcher::activeLanguageChanged, this,
                [this](int idioma) { traduz(idioma); });
    } else {
        traduz(1);
    }
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::traduz(int idioma) {
    setWindowTitle(texto("caption", idioma));
    B_Visualiza->setText(texto("B_Visualiza", idioma));
    B_Imprime->setText(texto("B_Imprime", idioma));
    B_Envia->setText(texto("B_Envia", idioma));
    B_Sair->setText(texto("B_Sair", idioma));
    B_Visualiza->setToolTip(texto("hint B_Visualiza", idioma));
    B_Imprime->setToolTip(texto("hint B_Imprime", idioma));
    B_Envia->setToolTip(texto("hint B_Envia", idioma));
    B_Sair->setToolTip(texto("hint B_Sair", idioma));
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_ConfiguraClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog PrintDialog1(&printer, this);
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange);
    platform::ui::dialogs().showModal(PrintDialog1);
}

void TF_Print_Form5::ToolButton6Click() { close(); }

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender) { executaFilho(Sender, &TF_Print_Form5::B_VisualizaClick); }

void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender) { executaFilho(Sender, &TF_Print_Form5::B_ImprimeClick); }

void TF_Print_Form5::executaFilho(QObject* Sender, void (TF_Print_Form5::*handler)(QObject*)) {
    // The focused editor posts its value.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // A second click while the first still runs (through the event loop) is ignored.
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    const auto libera = qScopeGuard([this] { BotaoClicado = false; });
    platform::ui::runGuarded(this, [&] { (this->*handler)(Sender); });
}

void TF_Print_Form5::Preview(QObject*, platform::report::Report& Report) {
    TF_Preview preview(this);
    preview.Execute(Report);
}

bool TF_Print_Form5::Imprime(platform::report::Report& Report) {
    return platform::report::printWithDialog(Report.layout(), windowTitle());
}

bool TF_Print_Form5::podeSobrescrever(const QString& arquivo) {
    if (!QFileInfo::exists(arquivo))
        return true;
    return platform::ui::dialogs().message(
               MessageKind::Warning,
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               {Button::Yes, Button::No}) == Button::Yes;
}

QString TF_Print_Form5::arquivoPlanilha(const QString& Arquivo) {
    if (Arquivo.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return Arquivo + QLatin1Char('x');
    return Arquivo;
}

void TF_Print_Form5::exportar_excel(platform::db::Query&, const QString&, int) {}

void TF_Print_Form5::exportar_excel2(platform::db::Query&, const QString&) {}

void TF_Print_Form5::exportar_pdf(platform::report::Report& Relatorio, const QString& Arquivo) {
    if (!podeSobrescrever(Arquivo))
        return;
    platform::report::writePdf(Relatorio.layout(), Arquivo);
    platform::ui::dialogs().information(kSucesso);
}

void TF_Print_Form5::exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                                        int NumeroTotalColunas) {
    TF_RelatorioExportar F_RelatorioExportar(this);
    F_RelatorioExportar.Q_Registro = Q_Registro;
    F_RelatorioExportar.ppRelatorio = Relatorio;
    F_RelatorioExportar.NumeroTotalColunas = NumeroTotalColunas;
    platform::ui::dialogs().showModal(F_RelatorioExportar);
}

void TF_Print_Form5::AbrePlanilha(const QString&) {}
