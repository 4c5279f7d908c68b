/*
 * Translates a style sheet into the palette, fonts and header look of a table view. Colours are
 * gathered in a copy of the view's palette and set in one go; a role missing from the sheet leaves
 * the present colours and fonts alone.
 */
#include "ui/grid_style.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace platform::ui {

void applyGridStyle(QTableView& view, const GridStyleSheet& sheet) {
    QPalette palette = view.palette();
    const auto set = [&](const QString& role, QPalette::ColorGroup group, QPalette::ColorRole background,
                         QPalette::ColorRole text) {
        if (const GridStyle* style = sheet.style(role)) {
            palette.setColor(group, background, style->background);
            palette.setColor(group, text, style->text);
        }
    };
    // Content looks the same with and without focus; only the selection colours differ between the
    // two groups.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        set(QStringLiteral("Content"), group, QPalette::Base, QPalette::Text);
        // Only the background is taken, as the palette has no separate text colour for alternate
        // rows.
        if (const GridStyle* even = sheet.style(QStringLiteral("ContentEven")))
            palette.setColor(group, QPalette::AlternateBase, even->background);
    }
    set(QStringLiteral("Selection"), QPalette::Active, QPalette::Highlight, QPalette::HighlightedText);
    set(QStringLiteral("Inactive"), QPalette::Inactive, QPalette::Highlight, QPalette::HighlightedText);
    view.setPalette(palette);
    // Without a ContentEven style alternation is switched off, even if the view had it on.
    view.setAlternatingRowColors(sheet.style(QStringLiteral("ContentEven")) != nullptr);
    if (const GridStyle* content = sheet.style(QStringLiteral("Content")))
        view.setFont(content->font);
    if (const GridStyle* header = sheet.style(QStringLiteral("Header"))) {
        view.horizontalHeader()->setFont(header->font);
        // name() yields "#rrggbb", so any transparency in the header colours is dropped.
        view.horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: %2; }")
                                                   .arg(header->background.name(), header->text.name()));
    }
}

}  // namespace platform::ui
