/*
 * Gives report screens a translated tool bar, guarded view and print clicks, and exports to
 * spreadsheet and PDF. The constructor creates the buttons, some without text, and then fills in
 * their texts, following the library's language when it is available. View and print clicks pass
 * through executaFilho, which lets one handler run at a time; the handlers defined here do
 * nothing. The two spreadsheet exports read the query from its first row to its end and differ in
 * how they treat text fields, column widths and failures.
 */
#include "C_Print_Form5.h"

#include "U_Datamodule_Library.h"
#include "U_Preview.h"
#include "U_RelatorioExportar.h"

#include "db/query.h"
#include "office/open_with_application.h"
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
    // The lookup key: a button's name for its caption, "hint " plus that name for its tool tip, or
    // "caption" for the window title.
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

// Language 2 is Spanish and 3 is English; any other number falls back to Portuguese. So B_Sair
// gives "&Salir" for 2 and "&Sair" for 1 or 7. A key that is not in the table gives an empty text,
// which would blank the button that asked for it.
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

// Spanish captions of the message dialogs; the other languages keep the platform's own.
platform::ui::MessageCaptions legendasEspanhol() {
    platform::ui::MessageCaptions c;
    c.titles = {
        {MessageKind::Warning, QStringLiteral("Advertencia")},
        {MessageKind::Error, QStringLiteral("Error")},
        {MessageKind::Information, QStringLiteral("Información")},
        {MessageKind::Confirmation, QStringLiteral("Confirmar")},
    };
    c.buttons = {
        {Button::Yes, QStringLiteral("&Sí")},
        {Button::No, QStringLiteral("&No")},
        {Button::Ok, QStringLiteral("OK")},
        {Button::Cancel, QStringLiteral("Cancelar")},
        {Button::Abort, QStringLiteral("&Abortar")},
        {Button::Retry, QStringLiteral("&Reintente")},
        {Button::Ignore, QStringLiteral("&Pasar por alto")},
        {Button::All, QStringLiteral("&Todo")},
        {Button::NoToAll, QStringLiteral("N&o a todo")},
        {Button::YesToAll, QStringLiteral("Sí &a todo")},
    };
    return c;
}

const QString kSucesso = QStringLiteral("Relatório exportado com sucesso");

// Excel's default column width, in characters.
constexpr double kLarguraPadrao = 8.43;

// A text that reads as a number of the library ("1234,5", "-3"). A code with leading zeros ("007")
// stays text, and so does a text with thousands separators.
std::optional<double> numeroDoTexto(const QString& texto) {
    const QString t = texto.trimmed();
    // Skips a leading minus so that the zero test below looks at the first digit: "-07" is kept as
    // text just like "07".
    const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Only a zero followed by another digit counts as a code. "0" is too short for the test and
    // "0,5" has a comma in second place, so both go on to be parsed.
    if (t.size() > inicio + 1 && t[inicio] == QLatin1Char('0') && t[inicio + 1].isDigit())
        return std::nullopt;
    // Any point rules the number out, so "1.234,5" and "12.50" are both refused here.
    if (t.contains(QLatin1Char('.')))
        return std::nullopt;
    bool ok = false;
    const double valor = platform::text::parseNumber(t, &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

// One cell of exportar_excel: by the field's type; a text field by what its text reads as.
// Returns the text the column's width is measured by.
QString escreveCelula(platform::office::Sheet& planilha, int linha, int coluna, const platform::db::Field& campo) {
    // A null makes a blank cell, not a zero or an empty text, and its empty return value never
    // widens the column.
    if (campo.IsNull()) {
        planilha.writeBlank(linha, coluna);
        return {};
    }
    // Taken for every type, because the column width is measured by this text even when the cell
    // itself holds a number or a date.
    const QString texto = campo.AsString();
    switch (campo.DataType()) {
    case FieldType::Integer:
        planilha.writeInteger(linha, coluna, campo.AsInteger());
        break;
    case FieldType::Float:
        planilha.writeNumber(linha, coluna, campo.AsFloat());
        break;
    case FieldType::Date:
    case FieldType::DateTime:
        planilha.writeDateTime(linha, coluna, campo.AsDateTime());
        break;
    case FieldType::String:
    case FieldType::Blob:
        // The order decides the cell type: number first, then date, and plain text only when both
        // fail. "1234,5" becomes a numeric cell that formulas can use.
        if (const auto numero = numeroDoTexto(texto))
            planilha.writeNumber(linha, coluna, *numero);
        else if (const auto data = platform::text::strToDateTime(texto))
            planilha.writeDateTime(linha, coluna, *data);
        else
            planilha.writeText(linha, coluna, texto);
        break;
    }
    return texto;
}

// One cell of exportar_excel2: floats and integers as numbers, dates as date-times, the rest as
// its display text.
void escreveCelulaTipada(platform::office::Sheet& planilha, int linha, int coluna, const platform::db::Field& campo) {
    if (campo.IsNull()) {
        planilha.writeBlank(linha, coluna);
        return;
    }
    // Only the field's type counts here. A text field holding "1234,5" stays text, while
    // escreveCelula would write it as a number.
    switch (campo.DataType()) {
    case FieldType::Float: planilha.writeNumber(linha, coluna, campo.AsFloat()); return;
    case FieldType::Integer: planilha.writeInteger(linha, coluna, campo.AsInteger()); return;
    case FieldType::Date:
    case FieldType::DateTime: planilha.writeDateTime(linha, coluna, campo.AsDateTime()); return;
    case FieldType::String:
    case FieldType::Blob: break;
    }
    planilha.writeText(linha, coluna, campo.AsString());
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Print_Form5(parent, Textos::Traduzidos) {}

TF_Print_Form5::TF_Print_Form5(QWidget* parent, Textos textos) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Created without caption or hint; aplicaTextos supplies both before the constructor ends.
    // B_Exportar gets fixed texts because the table has no entry for it.
    B_Visualiza = adicionaBotao(QStringLiteral("B_Visualiza"), {}, {});
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), {}, {});
    B_Exportar = adicionaBotao(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Exportar->setVisible(false);
    B_Envia = adicionaBotao(QStringLiteral("B_Envia"), {}, {});
    B_Envia->setVisible(false);
    adicionaNaToolBar(B_Sair);   // moves the inherited button behind the report's buttons
    ToolButton6 = adicionaDivisor(QStringLiteral("ToolButton6"));

    // Connected to the Executa method and not to B_VisualizaClick itself; a direct connection
    // would skip the posting of the focused editor and the guard against a second click.
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { ExecutaVisualizaFilho(B_Visualiza); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprimeFilho(B_Imprime); });

    BotaoClicado = false;

    // This choice applies the Portuguese texts once. It does not follow later language changes and
    // leaves the message dialogs' captions alone.
    if (textos == Textos::SoPortugues) {
        aplicaTextos(1);
    } else if (DataModule_Library) {
        auto& despachante = DataModule_Library->siLangDispatcher_Main;
        // The signal reports only later changes, so the language already active is applied by hand
        // first. With this form as the connection's context, the link ends when the form is
        // destroyed.
        traduz(despachante.activeLanguage());
        connect(&despachante, &platform::ui::LanguageDispatcher::activeLanguageChanged, this,
                [this](int idioma) { traduz(idioma); });
    } else {
        // Without the library's data module there is no language to follow, so the form starts in
        // Portuguese and stays there.
        traduz(1);
    }
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::traduz(int idioma) {
    aplicaTextos(idioma);
    // Languages other than Spanish clear the captions, so a switch from 2 to 3 does not leave
    // Spanish buttons in the message dialogs.
    if (idioma == 2)
        platform::ui::setMessageCaptions(legendasEspanhol());
    else
        platform::ui::setMessageCaptions(std::nullopt);
}

void TF_Print_Form5::aplicaTextos(int idioma) {
    // A report screen's own caption is its own; only the base's caption is translated here.
    const QString titulo = windowTitle();
    // The title may still be in the language used before, so it is compared with all three
    // captions. Going from English to Spanish, "Report" matches at 3 and becomes "Reporte"; a
    // title such as "Vendas" matches none and is kept.
    for (const int i : {1, 2, 3})
        if (titulo.isEmpty() || titulo == QStringLiteral("<Inserir um Título>") || titulo == texto("caption", i)) {
            setWindowTitle(texto("caption", idioma));
            break;
        }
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

// View and print share this path and one flag, so a print click during a running preview is
// ignored as well. The focused editor posts its value even when the click itself is then ignored.
void TF_Print_Form5::executaFilho(QObject* Sender, void (TF_Print_Form5::*handler)(QObject*)) {
    // The focused editor posts its value.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // A second click while the first still runs (through the event loop) is ignored.
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    // Releases the flag however the handler ends; a flag left set would make both buttons ignore
    // every later click.
    const auto libera = qScopeGuard([this] { BotaoClicado = false; });
    platform::ui::runGuarded(this, [&] { (this->*handler)(Sender); });
}

void TF_Print_Form5::Preview(QObject*, platform::report::Report& Report) {
    // The preview window lives only for this call, and the report is borrowed from the caller, who
    // keeps ownership.
    TF_Preview preview(this);
    preview.Execute(Report);
}

bool TF_Print_Form5::Imprime(platform::report::Report& Report) {
    return platform::report::printWithDialog(Report.layout(), windowTitle());
}

bool TF_Print_Form5::podeSobrescrever(const QString& arquivo) {
    // A new file needs no question. For an existing one only an explicit Yes allows the export;
    // any other answer stops it before anything is written.
    if (!QFileInfo::exists(arquivo))
        return true;
    return platform::ui::dialogs().message(
               MessageKind::Warning,
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               {Button::Yes, Button::No}) == Button::Yes;
}

void TF_Print_Form5::exportar_excel(platform::db::Query& Q_Registro, const QString& Arquivo,
                                    int NumeroTotalColunas) {
    // The name is settled first, so that the overwrite question looks at the file that will really
    // be written and not at the name the caller typed.
    const QString arquivo = platform::office::xlsxPathFor(Arquivo);
    if (!podeSobrescrever(arquivo))
        return;
    // Comes after the overwrite question, so the user answers it without the hourglass. The guard
    // below restores the cursor when an export step raises, too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    platform::office::WorkbookWriter livro(arquivo);
    platform::office::Sheet& planilha = livro.addSheet(QStringLiteral("Plan1"));
    // Zero means all fields. A larger number is cut to what the query has: 12 asked of 8 fields
    // gives 8, so Fields(c) never runs past the end.
    const int colunas = NumeroTotalColunas == 0 ? Q_Registro.FieldCount()
                                                : std::min(NumeroTotalColunas, Q_Registro.FieldCount());
    // Starting from the default width means a column can grow but never becomes narrower than
    // Excel's own.
    QList<double> larguras(colunas, kLarguraPadrao);
    auto alarga = [&](int coluna, const QString& texto, int folga) {
        // The slack is added only when the text itself exceeds the current width. From 8.43, a
        // text of 8 characters changes nothing, one of 10 with slack 5 gives 15, a later one of 12
        // fits, and one of 16 gives 21.
        if (larguras[coluna] < double(texto.size()))
            larguras[coluna] = double(texto.size() + folga);
    };
    for (int c = 0; c < colunas; ++c) {
        const QString titulo = Q_Registro.Fields(c).FieldName();
        planilha.writeText(0, c, titulo);
        alarga(c, titulo, 3);
    }
    // Row 0 holds the field names, so the data starts at 1.
    int linha = 1;
    // First makes the export independent of where the caller left the query; afterwards the query
    // stands at its end. The inner call both writes the cell and returns the text to measure.
    for (Q_Registro.First(); !Q_Registro.Eof(); Q_Registro.Next(), ++linha)
        for (int c = 0; c < colunas; ++c)
            alarga(c, escreveCelula(planilha, linha, c, Q_Registro.Fields(c)), 5);
    // Done after the last row, because any row can still widen a column.
    for (int c = 0; c < colunas; ++c)
        planilha.setColumnWidth(c, larguras[c]);
    // The success message comes after the save, so a save that raises never reports success.
    livro.save();
    // The path is shown only when xlsxPathFor changed the name, since the user would otherwise
    // look for the file under the name given.
    platform::ui::dialogs().information(arquivo == Arquivo ? kSucesso
                                                           : kSucesso + QStringLiteral("\r\nArquivo gravado: ") + arquivo);
}

void TF_Print_Form5::exportar_excel2(platform::db::Query& Q_Registro, const QString& Arquivo) {
    const QString arquivo = platform::office::xlsxPathFor(Arquivo);
    // Covers the reading of the query as well as the writing and saving. A standard exception from
    // any of them gives the one message and returns before the question about opening the file.
    try {
        platform::office::WorkbookWriter XLS(arquivo);
        platform::office::Sheet& planilha = XLS.addSheet(QStringLiteral("Relatório"));
        const int colunas = Q_Registro.FieldCount();
        for (int c = 0; c < colunas; ++c)
            planilha.writeText(0, c, Q_Registro.Fields(c).FieldName());
        int linha = 1;
        for (Q_Registro.First(); !Q_Registro.Eof(); Q_Registro.Next(), ++linha)
            for (int c = 0; c < colunas; ++c)
                escreveCelulaTipada(planilha, linha, c, Q_Registro.Fields(c));
        XLS.save();
    } catch (const std::exception&) {
        platform::ui::dialogs().information(QStringLiteral(
            "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."));
        return;
    }
    // The text is built in parts, because the line with the file's path appears only when the name
    // was changed.
    QString pergunta = QStringLiteral("Exportação concluída! \r\n");
    if (arquivo != Arquivo)
        pergunta += QStringLiteral("Arquivo gravado: %1\r\n").arg(arquivo);
    pergunta += QStringLiteral("Deseja visualizar a planilha?");
    const Button resposta = platform::ui::dialogs().captionedMessage(
        MessageKind::Confirmation, QStringLiteral(".:: Processo Concluído ::."), pergunta, {Button::Yes, Button::No});
    // Opens the path that was written, not the one requested; any answer but Yes leaves the file
    // closed.
    if (resposta == Button::Yes)
        AbrePlanilha(arquivo);
}

void TF_Print_Form5::exportar_pdf(platform::report::Report& Relatorio, const QString& Arquivo) {
    // The name is used exactly as given, with no change of extension, so the check and the writing
    // look at the same file. A failure in writePdf goes to the caller and skips the success
    // message.
    if (!podeSobrescrever(Arquivo))
        return;
    platform::report::writePdf(Relatorio.layout(), Arquivo);
    platform::ui::dialogs().information(kSucesso);
}

void TF_Print_Form5::exportar_relatorio(platform::db::Query* Q_Registro, platform::report::Report* Relatorio,
                                        int NumeroTotalColunas) {
    mostraExportacao<TF_RelatorioExportar>(Q_Registro, Relatorio, NumeroTotalColunas);
}

void TF_Print_Form5::AbrePlanilha(const QString& Arquivo) { platform::office::openSpreadsheet(Arquivo); }
