#include "ui/language_dispatcher.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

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
    const bool changed = index != active_;
    active_ = index;
    loadQtTranslations();
    if (changed)
        emit activeLanguageChanged(index);
}

void LanguageDispatcher::loadQtTranslations() {
    static const QHash<QString, QString> locales{{QStringLiteral("Portuguese"), QStringLiteral("pt_BR")},
                                                 {QStringLiteral("Spanish"), QStringLiteral("es")}};
    const QString locale = locales.value(languages_.value(active_ - 1));
    if (qtTranslator_ && qtLocale_ == locale)
        return;
    qtTranslator_.reset();
    qtLocale_.clear();
    if (locale.isEmpty() || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    // Without Debian's qt6-translations-l10n Qt's texts stay in English.
    if (translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
    {
        qtTranslator_ = std::move(translator);
        qtLocale_ = locale;
    }
}

QList<LanguageDispatcher*> LanguageDispatcher::instances() { return registry(); }

}  // namespace platform::ui
