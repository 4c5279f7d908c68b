#include "print/pdf_pages.h"

#include "core/file_output.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace platform::print {

namespace {

constexpr int kPdfResolution = 1200;

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) { throw fileWriteError(path, reason); }

}  // namespace

void writePdfPages(const QString& path, const QPageLayout& layout, int pageCount, const PageDrawer& drawPage) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Tarvo"));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path, QStringLiteral("falha ao iniciar o PDF"));
        for (int i = 0; i < pageCount; ++i) {
            if (i > 0)
                writer.newPage();
            drawPage(i, painter, kPdfResolution);
        }
        painter.end();
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

}  // namespace platform::print
