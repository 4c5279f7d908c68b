/*
 * Replaces dialogs with a queue of answers and a list of events. Each request is recorded before
 * an answer is looked for, so the log also holds a message whose answer was refused. Answers leave
 * the front of the queue, and enqueue and loadAnswers add at its end. Windows are really shown,
 * but only for as long as processing the pending events and running the hook takes; a modal one is
 * then closed.
 */
#include "ui/scripted_dialogs.h"

#include "core/file_output.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <utility>

namespace platform::ui {

namespace {

constexpr QLatin1String kShown("SHOWN");
constexpr QLatin1String kLog("LOG");
constexpr QLatin1String kCancel("<cancel>");

QString kindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("INFORMATION");
    case MessageKind::Warning: return QStringLiteral("WARNING");
    case MessageKind::Error: return QStringLiteral("ERROR");
    case MessageKind::Confirmation: return QStringLiteral("CONFIRMATION");
    }
    return {};
}

}  // namespace

ScriptedDialogService::ScriptedDialogService(QStringList answers) : answers_(std::move(answers)) {}

void ScriptedDialogService::enqueue(const QString& answer) { answers_ << answer; }

void ScriptedDialogService::enqueue(const QStringList& answers) { answers_ << answers; }

void ScriptedDialogService::loadAnswers(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "Sim\r\n\r\n" splits into "Sim\r", "\r" and "", and ends as two answers, "Sim" and an empty
    // one. Only one trailing empty piece is dropped, so a blank line before it still counts.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line, or an empty file
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    answers_ << lines;
}

void ScriptedDialogService::setOnShown(std::function<void(QWidget&)> hook) { onShown_ = std::move(hook); }

QStringList ScriptedDialogService::texts(const QString& kind) const {
    QStringList result;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            result << s.text;
    return result;
}

void ScriptedDialogService::clearShown() { shown_.clear(); }

// The backslash is escaped too, so a typed backslash followed by n stays distinct from a line
// break, and each event keeps to one log line.
QString ScriptedDialogService::escaped(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\t': result += QLatin1String("\\t"); break;
        default: result += c;
        }
    }
    return result;
}

QStringList ScriptedDialogService::logLines() const {
    QStringList lines;
    for (const Shown& s : shown_) {
        // progressLine joins colour and text with a TAB, so the first TAB is the separator and
        // later ones belong to the text: "red", TAB, "a", TAB, "b" gives the fields LOG, red and
        // a\tb.
        if (s.kind == kLog) {
            // The colour is a field of its own.
            const qsizetype tab = s.text.indexOf(QLatin1Char('\t'));
            lines.append(s.kind + QLatin1Char('\t') + s.text.left(tab) + QLatin1Char('\t') + escaped(s.text.mid(tab + 1)));
        } else {
            lines.append(s.kind + QLatin1Char('\t') + escaped(s.text));
        }
    }
    return lines;
}

void ScriptedDialogService::writeLog(const QString& path) const {
    writeTextLines(path, logLines());
}

// Texts are copied: a plug-in's literal must outlive the plug-in when the log is written after unloading it.
void ScriptedDialogService::record(const QString& kind, const QString& text) {
    shown_.append({QString(kind.unicode(), kind.size()), QString(text.unicode(), text.size())});
}

// The answer is consumed even when it means cancel, so the next request sees the one after it.
std::optional<QString> ScriptedDialogService::takePath() {
    if (answers_.isEmpty())
        return std::nullopt;
    const QString answer = answers_.takeFirst();
    if (answer.isEmpty() || answer == kCancel)
        return std::nullopt;
    return answer;
}

Button ScriptedDialogService::message(MessageKind kind, const QString& text, QList<Button> buttons,
                                      std::optional<Button> defaultButton) {
    // Repeated buttons are dropped before counting: Yes, Yes is a message with one button and
    // follows the peek rule below, not the rule for a choice.
    QList<Button> offered;
    for (const Button b : std::as_const(buttons))
        if (!offered.contains(b))
            offered << b;
    if (offered.isEmpty())
        offered << Button::Ok;
    record(kindName(kind), text);

    // The answer is only peeked at here. One that does not name the button stays queued for the
    // next request, so scripts need not list plain notices.
    if (offered.size() == 1) {
        if (!answers_.isEmpty() && buttonNamed(answers_.first()) == offered.first())
            answers_.removeFirst();
        return offered.first();
    }
    if (!answers_.isEmpty()) {
        const QString answer = answers_.takeFirst();
        const auto chosen = buttonNamed(answer);
        // A wrong answer stops the run instead of falling back to the default, because a script
        // out of step would answer all later questions wrongly. The answer has already left the
        // queue by then.
        if (!chosen || !offered.contains(*chosen))
            throw Error(QStringLiteral("A resposta \"%1\" não é um botão da mensagem \"%2\".").arg(answer, text));
        return *chosen;
    }
    if (defaultButton && offered.contains(*defaultButton))
        return *defaultButton;
    return offered.first();
}

std::optional<QString> ScriptedDialogService::openFileName(const FileDialogOptions& options) {
    record(QStringLiteral("OPEN_FILE"), options.title);
    const auto path = takePath();
    if (!path)
        return std::nullopt;
    // The extension rule is applied to the scripted path here, after cancel has been ruled out;
    // directory returns its path as it stands.
    return withDefaultExtension(*path, options.defaultExtension);
}

std::optional<QString> ScriptedDialogService::saveFileName(const FileDialogOptions& options) {
    record(QStringLiteral("SAVE_FILE"), options.title);
    const auto path = takePath();
    if (!path)
        return std::nullopt;
    return withDefaultExtension(*path, options.defaultExtension);
}

std::optional<QString> ScriptedDialogService::directory(const QString& title, const QString&) {
    record(QStringLiteral("DIRECTORY"), title);
    return takePath();
}

bool ScriptedDialogService::openWithApplication(const QString& path) {
    record(QStringLiteral("OPEN_WITH"), path);
    if (answers_.isEmpty())
        return true;
    // Spaces and case are ignored, so " TRUE " is taken. Any other text, such as a path meant for
    // the next file dialog, stays in the queue and the call returns true.
    const QString next = answers_.first().trimmed();
    const bool isTrue = next.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (!isTrue && next.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return true;
    answers_.removeFirst();
    return isTrue;
}

int ScriptedDialogService::showModal(QDialog& dialog) {
    record(kShown, dialog.windowTitle());
    // The pointer turns null when the dialog is destroyed, so every later use of the dialog goes
    // through it.
    QPointer<QDialog> alive(&dialog);  // the hook may delete it
    int result = QDialog::Rejected;
    // Keeps the last finished code outside the dialog, so there is still a result to return if the
    // hook closes the dialog and then deletes it.
    const auto finished = QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });
    const auto closeWhatIsOpen = [&alive] {
        QDialog* d = alive.data();
        if (d && d->isVisible())
            d->reject();
    };
    // Runs when the hook throws as well. It must be declared after result, alive and finished, so
    // that it closes and disconnects while they still exist; after a normal run the dialog is
    // already hidden and only the disconnect has an effect.
    const auto cleanUp = qScopeGuard([&] {
        closeWhatIsOpen();
        QObject::disconnect(finished);
    });

    // Clears a result left by an earlier showing of the same dialog, which would otherwise be
    // returned if nothing set a new one.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (onShown_ && alive) {
        const auto hook = onShown_;  // the hook may replace itself
        hook(dialog);
    }
    // A dialog the hook accepted is hidden by now and keeps its Accepted result; one still visible
    // is rejected before the result is read.
    closeWhatIsOpen();
    const QDialog* d = alive.data();
    return d ? d->result() : result;
}

void ScriptedDialogService::progressLine(const QString& colour, const QString& text) {
    record(kLog, colour + QLatin1Char('\t') + text);
}

void ScriptedDialogService::showModeless(QWidget& window) {
    record(kShown, window.windowTitle());
    QPointer<QWidget> alive(&window);
    window.show();
    QCoreApplication::processEvents();
    // The events just processed may have destroyed the window, so it is checked again before the
    // hook gets a reference to it. Unlike showModal, nothing closes the window afterwards.
    if (onShown_ && alive) {
        const auto hook = onShown_;
        hook(window);
    }
}

}  // namespace platform::ui
