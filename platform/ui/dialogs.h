#pragma once
// The dialog service: every message box, question, file dialog, "open with its application" and
// window show of the libraries goes through dialogs(), so tests and automation can replace it.

#include "core/error.h"
#include "core/message_kind.h"

#include <QMap>
#include <QList>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace platform::ui {

using platform::MessageKind;

enum class Button { Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, NoToAll, YesToAll, Close };

struct FileDialogOptions {
    // The initializers let callers name only the fields they set ({.title = ..., .filter = ...}).
    QString title{};
    QString filter{};            // description|pattern pairs: "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"
    QString initialDir{};
    QString fileName{};
    QString defaultExtension{};  // without the dot; appended to a name typed without an extension
};

// "Excel XLSX (*.xlsx)|*.XLSX" -> "Excel XLSX (*.XLSX *.xlsx)": Qt reads the patterns from the
// parentheses, so they hold the pair's patterns followed by those the description already named.
// Pairs are joined by ";;"; a description without a pattern is dropped.
TARVO_PLATFORM_EXPORT QString qtFilter(const QString& delphiFilter);

// `path` + "." + `extension` when the file name has no '.' of its own; otherwise `path` unchanged.
TARVO_PLATFORM_EXPORT QString withDefaultExtension(const QString& path, const QString& extension);

// The button's caption as the user reads it ("Sim", "Não", "Cancelar", ...).
TARVO_PLATFORM_EXPORT QString buttonText(Button button);

// The button named by `name`, case-insensitive: its English name ("Yes", "NoToAll") or its caption.
TARVO_PLATFORM_EXPORT std::optional<Button> buttonNamed(const QString& name);

// Titles and button captions the message boxes show in place of the platform's own, where given
// (a translated form sets those of its language).
struct MessageCaptions {
    QMap<MessageKind, QString> titles{};
    QMap<Button, QString> buttons{};
};
// Process-wide; nullopt restores the platform's captions.
TARVO_PLATFORM_EXPORT void setMessageCaptions(std::optional<MessageCaptions> captions);
// What a message box shows: the set caption, else the platform's (buttonText, the kind's title).
TARVO_PLATFORM_EXPORT QString shownButtonText(Button button);
TARVO_PLATFORM_EXPORT QString shownTitle(MessageKind kind);

class TARVO_PLATFORM_EXPORT DialogService {
public:
    DialogService() = default;
    DialogService(const DialogService&) = delete;
    DialogService& operator=(const DialogService&) = delete;
    virtual ~DialogService();

    // The button the user chose. An empty `buttons` means OK only.
    virtual Button message(MessageKind kind, const QString& text, QList<Button> buttons = {Button::Ok},
                           std::optional<Button> defaultButton = {}) = 0;

    void information(const QString& text);
    void warning(const QString& text);
    void error(const QString& text);
    // Yes/No; true on Yes.
    bool confirm(const QString& text);

    // A message whose box carries `caption` as its title; a service that shows no title takes it
    // as message().
    virtual Button captionedMessage(MessageKind kind, const QString& caption, const QString& text,
                                    QList<Button> buttons = {Button::Ok}, std::optional<Button> defaultButton = {});

    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFileName(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> directory(const QString& title, const QString& initialDir = {}) = 0;

    // False when nothing can open the file.
    virtual bool openWithApplication(const QString& path) = 0;

    // Shows `dialog` modally; its result (QDialog::Accepted, QDialog::Rejected or a done() code).
    virtual int showModal(QDialog& dialog) = 0;
    virtual void showModeless(QWidget& window) = 0;

    // A line a screen adds to its progress log, in its colour ("black", "red", "green" or
    // "highlight"). The screen paints it; only a recording service keeps it.
    virtual void progressLine(const QString& colour, const QString& text);
};

// The real service: message boxes, Qt's own (non-native) file dialogs, the desktop's applications.
class TARVO_PLATFORM_EXPORT WidgetDialogService : public DialogService {
public:
    Button message(MessageKind kind, const QString& text, QList<Button> buttons = {Button::Ok},
                   std::optional<Button> defaultButton = {}) override;
    Button captionedMessage(MessageKind kind, const QString& caption, const QString& text,
                            QList<Button> buttons = {Button::Ok}, std::optional<Button> defaultButton = {}) override;
    std::optional<QString> openFileName(const FileDialogOptions& options) override;
    std::optional<QString> saveFileName(const FileDialogOptions& options) override;
    std::optional<QString> directory(const QString& title, const QString& initialDir = {}) override;
    bool openWithApplication(const QString& path) override;
    int showModal(QDialog& dialog) override;
    void showModeless(QWidget& window) override;
};

// The service in use: the real one unless another was set.
TARVO_PLATFORM_EXPORT DialogService& dialogs();

// Not owned; nullptr restores the real service.
TARVO_PLATFORM_EXPORT void setDialogs(DialogService* service);

// Puts `service` in use for the scope and restores the one it replaced.
class TARVO_PLATFORM_EXPORT ScopedDialogs {
public:
    explicit ScopedDialogs(DialogService& service);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    DialogService* previous_;
};

}  // namespace platform::ui
