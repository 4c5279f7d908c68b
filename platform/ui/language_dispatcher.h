#pragma once
// The language dispatcher of a library: translated forms follow its active language.

#include "core/error.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QTranslator;

namespace platform::ui {

// The languages a session's LANGUAGE index counts, from 1: Portuguese, Spanish, English.
TARVO_PLATFORM_EXPORT const QStringList& sessionLanguages();

// Qt's own texts (dialogs, key names) in a language: Qt's translations for Portuguese and Spanish
// stay installed on the application while this object follows them; any other language leaves
// Qt's English. Without Debian's qt6-translations-l10n Qt's texts stay in English.
class TARVO_PLATFORM_EXPORT QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    void follow(const QString& language);

private:
    std::unique_ptr<QTranslator> translator_;
    QString locale_;  // of translator_
};

class TARVO_PLATFORM_EXPORT LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    // Languages in dispatcher order; the active language is a 1-based index into them.
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // An index outside the list selects the first language. Qt's own texts (dialogs, key names)
    // follow it.
    void setActiveLanguage(int index);

    // Every live dispatcher of the process, oldest first.
    static QList<LanguageDispatcher*> instances();

signals:
    void activeLanguageChanged(int index);

private:
    QStringList languages_;
    int active_ = 1;
    QtTranslations qtTexts_;
};

}  // namespace platform::ui
