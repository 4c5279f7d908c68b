#pragma once
// A PDF file of pages drawn one by one, written whole or not at all.

#include "core/error.h"

#include <QString>
#include <functional>

class QPageLayout;
class QPainter;

namespace platform::print {

// Draws one page (0-based) on a painter at `dotsPerInch`.
using PageDrawer = std::function<void(int index, QPainter& painter, double dotsPerInch)>;

// Writes `pageCount` pages of `layout` to `path`; the file is replaced only when the whole PDF
// was written. Throws platform::Error ("Não foi possível gravar o arquivo ...").
TARVO_PLATFORM_EXPORT void writePdfPages(const QString& path, const QPageLayout& layout, int pageCount,
                                         const PageDrawer& drawPage);

}  // namespace platform::print
