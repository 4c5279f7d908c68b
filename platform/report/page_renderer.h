#pragma once
// Draws the page model: on any QPainter (a preview image), to a PDF file, to a printer.

#include "core/error.h"
#include "report/page_model.h"

class QPainter;
class QPrinter;

namespace platform::report {

// Draws `page` with its top-left corner at the painter's origin; `scale` is device pixels per mm
// (a 96 dpi screen at 100 %: 96 / 25.4).
TARVO_PLATFORM_EXPORT void renderPage(const Page& page, QPainter& painter, double scale);

// The page at `index` as a white image at `dpi`.
TARVO_PLATFORM_EXPORT QImage pageImage(const Document& document, int index, double dpi = 96);

// Writes every page to `path`; the file is replaced only when the whole PDF was written.
// Throws platform::Error ("Não foi possível gravar o arquivo ...").
TARVO_PLATFORM_EXPORT void writePdf(const Document& document, const QString& path);

// Prints on a printer the caller has set up (and shown the print dialog for): the document's
// paper size, full page, the page range chosen on the printer (all pages when none).
TARVO_PLATFORM_EXPORT void print(const Document& document, QPrinter& printer);

}  // namespace platform::report
