#pragma once
// Pages drawn one by one, to a PDF file (written whole or not at all) or to a printer.

#include "core/error.h"

#include <QString>
#include <functional>

class QPageLayout;
class QPainter;
class QPrinter;

namespace platform::print {

// Draws one page (0-based) on a painter at `dotsPerInch`.
using PageDrawer = std::function<void(int index, QPainter& painter, double dotsPerInch)>;

// Writes `pageCount` pages of `layout` to `path`; the file is replaced only when the whole PDF
// was written. Throws platform::Error ("Não foi possível gravar o arquivo ...").
TARVO_PLATFORM_EXPORT void writePdfPages(const QString& path, const QPageLayout& layout, int pageCount,
                                         const PageDrawer& drawPage);

// Prints on a printer the caller has set up: full page, `layout`, the page range chosen on the
// printer (all pages when none). Throws platform::Error when the printer cannot start.
TARVO_PLATFORM_EXPORT void printPages(QPrinter& printer, const QPageLayout& layout, int pageCount,
                                      const PageDrawer& drawPage);

}  // namespace platform::print
