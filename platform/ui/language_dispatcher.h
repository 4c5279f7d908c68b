#pragma once
// The language dispatcher of a library: translated forms follow its active language.

#include "core/error.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QTranslator;

namespace platform::ui {

class TARVO_PLATFORM_EXPORT LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    // Languages in dispatcher order; the active language is a 1-based index into them.
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // An index outside the list selects the first language. Qt's own texts (dialogs, key names)
    // follow it: Qt's translations for Portuguese and Spanish are installed on the application.
    void setActiveLanguage(int index);

    // Every live dispatcher of the process, oldest first.
    static QList<LanguageDispatcher*> instances();

signals:
    void activeLanguageChanged(int index);

private:
    void loadQtTranslations();

    QStringList languages_;
    int active_ = 1;
    std::unique_ptr<QTranslator> qtTranslator_;
    QString qtLocale_;  // of qtTranslator_
};

}  // namespace platform::ui
