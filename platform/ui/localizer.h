#pragma once
// Built-in texts of the grids and editors in another language, loaded from an INI file.
//
// File format (UTF-8):
//   [Languages]
//   0=English
//   1=Português (Brasil)
//   [Português (Brasil)]
//   GridNoDataInfo=<Não há dados para exibir>
//   ...
// Section [Languages] names the languages by their 0-based index; each language has a section
// of its own with one line per text id.

#include "core/error.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT Localizer {
public:
    // Reads the file; throws platform::Error when it exists but cannot be read.
    void loadFromFile(const QString& path);
    const QStringList& languages() const { return languages_; }
    // Selects the language at a 0-based index of the file; out of range selects none.
    void selectLanguage(int index);
    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }
    int selectedLanguage() const { return selected_; }
    // The text for `id` in the selected language when active, else `builtIn`.
    QString text(const QString& id, const QString& builtIn) const;

private:
    QStringList languages_;
    QHash<QString, QHash<QString, QString>> texts_;  // language -> id -> text
    int selected_ = -1;
    bool active_ = false;
};

}  // namespace platform::ui
