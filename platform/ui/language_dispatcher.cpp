/*
 * Turns a 1-based language index into a language name and, through QtTranslations, into the Qt
 * translation installed on the application. setActiveLanguage() corrects the index, stores it,
 * brings Qt's texts in line and signals last, so a slot already finds both changed. Dispatchers
 * enter a process-wide list when built and leave it when destroyed.
 */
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

const QStringList& sessionLanguages() {
    static const QStringList languages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    return languages;
}

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() = default;

void QtTranslations::follow(const QString& language) {
    static const QHash<QString, QString> locales{{QStringLiteral("Portuguese"), QStringLiteral("pt_BR")},
                                                 {QStringLiteral("Spanish"), QStringLiteral("es")}};
    const QString locale = locales.value(language);
    if (translator_ && locale_ == locale)
        return;
    // Destroying a QTranslator also takes it off the application, so no separate removal is
    // needed.
    translator_.reset();
    locale_.clear();
    if (locale.isEmpty() || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
    {
        translator_ = std::move(translator);
        locale_ = locale;
    }
}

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
    // Runs even when the index is unchanged: active_ starts at 1, so a first call with 1 signals
    // nothing but must still install that language's Qt texts.
    qtTexts_.follow(languages_.value(active_ - 1));
    if (changed)
        emit activeLanguageChanged(index);
}

QList<LanguageDispatcher*> LanguageDispatcher::instances() { return registry(); }

}  // namespace platform::ui
