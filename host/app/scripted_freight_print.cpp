/*
 * Prints freight documents from a script, without showing the form. The constructor fills the
 * form's list and listens for print jobs, select marks documents in that list, print runs a
 * plug-in's export and saves the pages, and messageLines merges the job events with the dialog
 * lines. They are meant to be called in that order, on the one form held in form_.
 */
#include "host/app/scripted_freight_print.h"

#include "host/freight_form/U_Fretes_CTRC.h"
#include "host/app/plugin_host.h"

#include "core/error.h"
#include "core/file_output.h"
#include "ui/scripted_dialogs.h"

#include <QSaveFile>

#include <exception>

namespace host {

namespace {

using platform::print::TextPagePrinter;

// The target is replaced only by a successful commit, so a failed or short write leaves an earlier
// file in place.
void writePages(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray data = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw platform::fileWriteError(path, file.errorString());
}

}  // namespace

ScriptedFreightPrint::ScriptedFreightPrint(platform::db::Session& session, int company,
                                           const platform::ui::ScriptedDialogService& dialogs)
    : form_(std::make_unique<TF_Fretes_CTRC>(session, company)) {
    // The date range is wide open, so that documents are not left out by date. The filters must be
    // set before AtualizaFretes, and the list filled before select searches it.
    form_->DefineFiltros(company, true, true, true, QDate(1900, 1, 1), QDate(9999, 12, 31));
    form_->AtualizaFretes();
    form_->RDprint1.setTarget(TextPagePrinter::Target::None);
    // Each event is stored with the number of dialogs shown so far, which is its place among the
    // dialog lines. The listener keeps a reference to dialogs, so that service must outlive the
    // form.
    form_->RDprint1.setJobListener([this, &dialogs](TextPagePrinter::JobEvent event) {
        jobEvents_.append({dialogs.shown().size(), event == TextPagePrinter::JobEvent::Opened
                                                       ? QStringLiteral("JOB OPEN")
                                                       : QStringLiteral("JOB CLOSE")});
    });
}

ScriptedFreightPrint::~ScriptedFreightPrint() = default;

void ScriptedFreightPrint::select(const QList<qint64>& numbers) {
    // Stops at the first number not found; the ones before it have already been selected.
    for (qint64 number : numbers)
        if (!form_->SelecionaFrete(number))
            throw platform::Error(
                QStringLiteral("Conhecimento de frete %1 não encontrado na lista da empresa.").arg(number));
}

void ScriptedFreightPrint::print(PluginHost& plugin, const QString& exportName, const QString& printTo) {
    TF_Fretes_CTRC* form = form_.get();
    // The export's error is held back so that pages produced before it are still written. If the
    // writing fails too, the export's error is the one reported.
    std::exception_ptr failure;
    try {
        plugin.callPrint(exportName, &form);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!printTo.isEmpty()) {
        try {
            if (printTo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                form_->RDprint1.writePdf(printTo);
            else
                writePages(printTo, form_->RDprint1.text());
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

QStringList ScriptedFreightPrint::messageLines(const QStringList& dialogLines) const {
    QStringList lines;
    qsizetype next = 0;
    // Events at counts 1 and 2 with dialog lines A and B give A, first event, B, second event. The
    // loop runs one step past the last line so that events after the final dialog come out too.
    for (qsizetype i = 0; i <= dialogLines.size(); ++i) {
        for (; next < jobEvents_.size() && jobEvents_[next].first == i; ++next)
            lines.append(jobEvents_[next].second);
        if (i < dialogLines.size())
            lines.append(dialogLines[i]);
    }
    return lines;
}

}  // namespace host
