#pragma once
// A dialog service that shows nothing a person must answer: it records what was shown, in order,
// and answers from a script. Tests install it; the host uses it to run screens unattended.

#include "ui/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT ScriptedDialogService : public DialogService {
public:
    // kind: "INFORMATION", "WARNING", "ERROR", "CONFIRMATION" (text: the message), "SHOWN" (a modal or
    // modeless window; text: its caption), "OPEN_FILE", "SAVE_FILE", "DIRECTORY" (text: the title),
    // "OPEN_WITH" (text: the path), "LOG" (a progress-log line; text: its colour, TAB, its text).
    struct Shown {
        QString kind;
        QString text;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    ScriptedDialogService() = default;
    explicit ScriptedDialogService(QStringList answers);

    // Answers are taken in order:
    // - a message with several buttons takes the next answer, a button's name ("Yes", "noToAll") or
    //   caption ("Sim", "Não"), which must be one of its buttons; with none left, its default button,
    //   else its first;
    // - a message with one button takes the next answer only when it names that button;
    // - a file or folder dialog takes the next answer as the path typed; "" or "<cancel>" cancels, and
    //   so does an empty script;
    // - openWithApplication takes the next answer only when it is "true" or "false"; default true.
    void enqueue(const QString& answer);
    void enqueue(const QStringList& answers);
    // One answer per line (UTF-8, LF or CR LF); an empty line is an answer. Throws platform::Error.
    void loadAnswers(const QString& path);
    const QStringList& pendingAnswers() const { return answers_; }

    // Runs after a modal or modeless window is shown and events were processed, before showModal
    // closes it; it may accept the dialog, type into it or press its buttons.
    void setOnShown(std::function<void(QWidget&)> hook);

    const QList<Shown>& shown() const { return shown_; }
    // The texts recorded under `kind`, in order.
    QStringList texts(const QString& kind) const;
    void clearShown();

    // One line per event: kind, TAB, escaped text (a "LOG" line: its colour, TAB, escaped text);
    // LF line ends, UTF-8. Throws platform::Error.
    void writeLog(const QString& path) const;
    // The lines writeLog writes, without their line ends.
    QStringList logLines() const;
    // Backslash as \\, CR as \r, LF as \n, TAB as \t.
    static QString escaped(const QString& text);

    Button message(MessageKind kind, const QString& text, QList<Button> buttons = {Button::Ok},
                   std::optional<Button> defaultButton = {}) override;
    std::optional<QString> openFileName(const FileDialogOptions& options) override;
    std::optional<QString> saveFileName(const FileDialogOptions& options) override;
    std::optional<QString> directory(const QString& title, const QString& initialDir = {}) override;
    bool openWithApplication(const QString& path) override;
    // Shows the dialog, runs the hook, closes what is still open (rejected) and returns the result,
    // all without waiting for a person.
    int showModal(QDialog& dialog) override;
    void showModeless(QWidget& window) override;
    void progressLine(const QString& colour, const QString& text) override;

private:
    void record(const QString& kind, const QString& text);
    std::optional<QString> takePath();

    QStringList answers_;
    QList<Shown> shown_;
    std::function<void(QWidget&)> onShown_;
};

}  // namespace platform::ui
