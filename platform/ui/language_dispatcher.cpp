#include "ui/language_dispatcher.h"

namespace platform::ui {

namespace {
QList<LanguageDispatcher*>& registry() {
    static QList<LanguageDispatcher*> all;
    return all;
}
}  // namespace

LanguageDispatcher::LanguageDispatcher(QStringList languages, QObject* parent)
    : QObject(parent), languages_(std::move(languages)) {
    registry().append(this);
}

LanguageDispatcher::~LanguageDispatcher() { registry().removeAll(this); }

void LanguageDispatcher::setActiveLanguage(int index) {
    if (index < 1 || index > languages_.size())
        index = 1;
    if (index == active_)
        return;
    active_ = index;
    emit activeLanguageChanged(index);
}

QList<LanguageDispatcher*> LanguageDispatcher::instances() { return registry(); }

}  // namespace platform::ui
