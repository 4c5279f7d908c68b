/*
 * Parses the INI file into a list of language names and a table of texts per language, then
 * answers lookups from the section named after the selected language. A lookup falls back to the
 * caller's text when the localizer is inactive, no language is selected, or the section or id is
 * missing.
 */
#include "ui/localizer.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace platform::ui {

void Localizer::loadFromFile(const QString& path) {
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: é uma pasta.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    // Cleared only once the file is open, so a failure above keeps what an earlier load brought.
    languages_.clear();
    texts_.clear();
    // Sorted by index, so the order of the lines does not matter; gaps close up, and indexes 0 and
    // 2 become positions 0 and 1.
    QMap<int, QString> names;
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Spaces right after the equals sign stay part of the text; those at the line's end went
        // with the trim above.
        const QString value = line.mid(eq + 1);
        if (section.compare(QLatin1String("Languages"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int index = key.toInt(&ok);
            if (ok)
                names.insert(index, value.trimmed());
        } else if (!section.isEmpty()) {
            texts_[section].insert(key, value);
        }
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        languages_.append(it.value());
}

void Localizer::selectLanguage(int index) { selected_ = index >= 0 && index < languages_.size() ? index : -1; }

QString Localizer::text(const QString& id, const QString& builtIn) const {
    if (!active_ || selected_ < 0)
        return builtIn;
    const auto& texts = texts_.value(languages_[selected_]);
    auto it = texts.constFind(id);
    return it == texts.cend() ? builtIn : *it;
}

}  // namespace platform::ui
