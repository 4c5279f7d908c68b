/*
 * Runs the print dialog on a high-resolution printer and renders the document to that printer only
 * after the user accepts.
 */
#include "report/report_printing.h"

#include "report/page_renderer.h"
#include "ui/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform::report {

bool printWithDialog(const Document& document, const QString& documentName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // An empty document has size 0, so max keeps the range at 1 to 1.
    dialog.setMinMax(1, std::max(1, int(document.pages.size())));
    if (ui::dialogs().showModal(dialog) != QDialog::Accepted)
        return false;
    print(document, printer);
    return true;
}

}  // namespace platform::report
