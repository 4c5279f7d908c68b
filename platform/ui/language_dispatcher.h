#pragma once
// The language dispatcher of a library: translated forms follow its active language.

#include "core/error.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    // Languages in dispatcher order; the active language is a 1-based index into them.
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // An index outside the list selects the first language.
    void setActiveLanguage(int index);

    // Every live dispatcher of the process, oldest first.
    static QList<LanguageDispatcher*> instances();

signals:
    void activeLanguageChanged(int index);

private:
    QStringList languages_;
    int active_ = 1;
};

}  // namespace platform::ui
