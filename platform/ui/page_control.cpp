#include "ui/page_control.h"

#include <QTabBar>

namespace platform::ui {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    auto* strip = new QTabBar(this);
    strip->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    // Connected before the tab widget's own handler, which shows the new page and, when the focus
    // was on the old one, hands it to the new page's first control.
    connect(strip, &QTabBar::currentChanged, this, [this, strip] {
        QWidget* focused = window()->focusWidget();
        if (focused && focused != strip && isAncestorOf(focused))
            strip->setFocus(Qt::TabFocusReason);
    });
    setTabBar(strip);
}

}  // namespace platform::ui
