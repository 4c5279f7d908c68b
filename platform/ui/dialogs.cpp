/*
 * Shows message boxes and file dialogs with Qt widgets and turns the user's answer into a Button
 * or an optional path. Callers get a service from dialogs(), which returns the replacement in
 * `current` or else a built-in one. Both message calls of the built-in service end in
 * showMessageBox() and differ only in where the title comes from; the three file calls each set up
 * a QFileDialog and end in chosenFile(). The service pointer and the caption overrides are
 * process-wide and are read at each call, so a change affects the next box, not one already open.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// Off unless QT_LOGGING_RULES="tarvo.ui.dialogs.debug=true": what the real service showed.
Q_LOGGING_CATEGORY(lcDialogs, "tarvo.ui.dialogs", QtInfoMsg)

DialogService* current = nullptr;  // nullptr: the real service
std::optional<MessageCaptions> captionsInUse;

// One row serves both directions: buttonText() goes from the button to its caption, buttonNamed()
// from either text back to the button.
struct ButtonNames {
    Button button;
    const char* name;
    const char* caption;  // UTF-8
};

constexpr ButtonNames kButtons[] = {
    {Button::Ok, "Ok", "OK"},
    {Button::Cancel, "Cancel", "Cancelar"},
    {Button::Yes, "Yes", "Sim"},
    {Button::No, "No", "Não"},
    {Button::Abort, "Abort", "Abortar"},
    {Button::Retry, "Retry", "Repetir"},
    {Button::Ignore, "Ignore", "Ignorar"},
    {Button::All, "All", "Todos"},
    {Button::NoToAll, "NoToAll", "Não para todos"},
    {Button::YesToAll, "YesToAll", "Sim para todos"},
    {Button::Close, "Close", "Fechar"},
};

// Button::All has no counterpart among Qt's standard buttons; nullopt tells showMessageBox() to
// add a custom one.
std::optional<QMessageBox::StandardButton> standardButton(Button button) {
    switch (button) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::NoToAll: return QMessageBox::NoToAll;
    case Button::YesToAll: return QMessageBox::YesToAll;
    case Button::Close: return QMessageBox::Close;
    case Button::All: break;
    }
    return std::nullopt;
}

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A plain message carries the application's name, as a plain message box of the original did;
// the others are captioned by their kind.
QString captionFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: {
        const QString name = QGuiApplication::applicationDisplayName();
        return name.isEmpty() ? QStringLiteral("Informação") : name;
    }
    case MessageKind::Warning: return QStringLiteral("Aviso");
    case MessageKind::Error: return QStringLiteral("Erro");
    case MessageKind::Confirmation: return QStringLiteral("Confirmação");
    }
    return {};
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

// Shows the box and maps the widget that was pressed back to a Button. A repeated button is shown
// once, so {Yes, No, Yes} gives two, and a default that is not among the buttons has no effect.
Button showMessageBox(MessageKind kind, const QString& caption, const QString& text, QList<Button> buttons,
                      std::optional<Button> defaultButton) {
    if (buttons.isEmpty())
        buttons = {Button::Ok};
    qCDebug(lcDialogs) << "message" << static_cast<int>(kind) << text;

    QMessageBox box(iconFor(kind), caption, text, QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText);  // texts like "<Todas>" are not markup
    // Qt reports the answer as a widget, so each widget is kept beside the Button it stands for.
    std::vector<std::pair<QAbstractButton*, Button>> shown;
    for (const Button button : std::as_const(buttons)) {
        if (std::any_of(shown.begin(), shown.end(), [button](const auto& s) { return s.second == button; }))
            continue;
        QPushButton* widget = nullptr;
        // A standard button keeps the role Qt gives it, which governs its place in the row and its
        // part in Escape handling. Its text is set afterwards to replace Qt's own wording.
        if (const auto standard = standardButton(button)) {
            widget = box.addButton(*standard);
            widget->setText(shownButtonText(button));
        } else {
            widget = box.addButton(shownButtonText(button), QMessageBox::AcceptRole);
        }
        if (defaultButton == button)
            box.setDefaultButton(widget);
        shown.emplace_back(widget, button);
    }

    box.exec();

    // The clicked button comes first, then the one set for Escape. Either pointer may be null;
    // null matches no entry in `shown`, and the search goes on to the fallbacks below.
    for (const QAbstractButton* clicked : {box.clickedButton(), box.escapeButton()})
        for (const auto& [widget, button] : shown)
            if (widget == clicked)
                return button;
    // Closed without a button and none answers Escape.
    for (const Button fallback : {Button::Cancel, Button::No, Button::Close, Button::Abort})
        if (buttons.contains(fallback))
            return fallback;
    // The list cannot be empty here, because OK was put in at the top. With {Retry, Ignore} none
    // of the fallbacks is present and the answer is Retry.
    return buttons.first();
}

// Setup shared by the open and save dialogs, to be run before exec(). An empty filter or file name
// leaves the dialog's own default in place.
void prepare(QFileDialog& dialog, const FileDialogOptions& options) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!options.filter.isEmpty())
        dialog.setNameFilter(qtFilter(options.filter));
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    dialog.setDefaultSuffix(options.defaultExtension);
}

// Runs the dialog and reduces its result to one path. Cancelling and accepting with nothing
// selected both give nullopt, so callers have a single case to handle.
std::optional<QString> chosenFile(QFileDialog& dialog) {
    qCDebug(lcDialogs) << "file dialog" << dialog.windowTitle();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

}  // namespace

QString qtFilter(const QString& delphiFilter) {
    // Splits off only the last parenthesised group of a description: "Vendas (mensal) (*.pdf)"
    // gives "Vendas (mensal)" and "*.pdf". Patterns may be separated by semicolons, blanks or
    // both.
    static const QRegularExpression trailingPatterns(QStringLiteral(R"(^(.*?)\s*\(([^()]*)\)\s*$)"));
    static const QRegularExpression separators(QStringLiteral(R"([;\s]+)"));

    const QStringList parts = delphiFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, and a last part without a partner is ignored: "A|*.a|B" has three
    // parts, so i = 0 is handled and i = 2 ends the loop. An empty filter splits into one part and
    // yields an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(separators, Qt::SkipEmptyParts);
        if (patterns.isEmpty())
            continue;
        QString description = parts[i].trimmed();
        if (const auto match = trailingPatterns.match(description); match.hasMatch()) {
            description = match.captured(1);
            // The comparison is case-sensitive, so "*.XLS" and "*.xls" both stay, while an exact
            // repeat is added once.
            for (const QString& named : match.captured(2).split(separators, Qt::SkipEmptyParts))
                if (!patterns.contains(named))
                    patterns << named;
        }
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << (description.isEmpty() ? list : description + QLatin1Char(' ') + list);
    }
    return filters.join(QStringLiteral(";;"));
}

// Only the part after the last '/' is searched for a dot: "/tmp/v1.2/rel" with "pdf" becomes
// "/tmp/v1.2/rel.pdf", though its folder has one. "rel." and ".rel" count as having an extension
// and stay as they are, as does a path ending in '/'. A leading dot in `extension` is dropped, so
// ".pdf" works like "pdf".
QString withDefaultExtension(const QString& path, const QString& extension) {
    QString suffix = extension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (suffix.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString buttonText(Button button) {
    for (const auto& b : kButtons)
        if (b.button == button)
            return QString::fromUtf8(b.caption);
    return {};
}

// Blanks around the name are ignored, so " não " finds Button::No. Only the built-in captions are
// searched, not those given to setMessageCaptions().
std::optional<Button> buttonNamed(const QString& name) {
    const QString wanted = name.trimmed();
    for (const auto& b : kButtons)
        if (wanted.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0 ||
            wanted.compare(QString::fromUtf8(b.caption), Qt::CaseInsensitive) == 0)
            return b.button;
    return std::nullopt;
}

// Replaces the whole set and does not merge: entries of an earlier set that the new one lacks
// return to the built-in text.
void setMessageCaptions(std::optional<MessageCaptions> captions) { captionsInUse = std::move(captions); }

// The fallback works button by button, so a set may cover only some of them. Presence decides, not
// content: an entry holding an empty string is shown empty.
QString shownButtonText(Button button) {
    if (captionsInUse && captionsInUse->buttons.contains(button))
        return captionsInUse->buttons.value(button);
    return buttonText(button);
}

QString shownTitle(MessageKind kind) {
    if (captionsInUse && captionsInUse->titles.contains(kind))
        return captionsInUse->titles.value(kind);
    return captionFor(kind);
}

// --- DialogService ---

DialogService::~DialogService() = default;

void DialogService::information(const QString& text) { message(MessageKind::Information, text); }

void DialogService::warning(const QString& text) { message(MessageKind::Warning, text); }

void DialogService::error(const QString& text) { message(MessageKind::Error, text); }

// With the widget service, a box that ends without an answer falls back to No for this pair, so
// the result is false.
bool DialogService::confirm(const QString& text) {
    return message(MessageKind::Confirmation, text, {Button::Yes, Button::No}) == Button::Yes;
}

Button DialogService::captionedMessage(MessageKind kind, const QString&, const QString& text, QList<Button> buttons,
                                       std::optional<Button> defaultButton) {
    return message(kind, text, std::move(buttons), defaultButton);
}

// --- WidgetDialogService ---

Button WidgetDialogService::message(MessageKind kind, const QString& text, QList<Button> buttons,
                                    std::optional<Button> defaultButton) {
    return showMessageBox(kind, shownTitle(kind), text, std::move(buttons), defaultButton);
}

// The caption is used as given, so titles from setMessageCaptions() do not apply here; its button
// texts still do.
Button WidgetDialogService::captionedMessage(MessageKind kind, const QString& caption, const QString& text,
                                             QList<Button> buttons, std::optional<Button> defaultButton) {
    return showMessageBox(kind, caption, text, std::move(buttons), defaultButton);
}

std::optional<QString> WidgetDialogService::openFileName(const FileDialogOptions& options) {
    QFileDialog dialog(dialogParent(), options.title, options.initialDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, options);
    return chosenFile(dialog);
}

std::optional<QString> WidgetDialogService::saveFileName(const FileDialogOptions& options) {
    QFileDialog dialog(dialogParent(), options.title, options.initialDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The callers ask their own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepare(dialog, options);
    const auto chosen = chosenFile(dialog);
    if (!chosen)
        return std::nullopt;
    // If the dialog has already added the suffix, the name contains a dot and passes through
    // unchanged. Otherwise the extension is added after the dialog has closed, so an overwrite
    // check must use the returned path, not the typed name.
    return withDefaultExtension(*chosen, options.defaultExtension);
}

// Does not go through prepare(), having no filter, file name or suffix to set. ShowDirsOnly takes
// effect only in Directory mode, so the two settings belong together.
std::optional<QString> WidgetDialogService::directory(const QString& title, const QString& initialDir) {
    QFileDialog dialog(dialogParent(), title, initialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}

namespace {

// Whether the desktop has an application for the file. xdg-open starts even when none would open
// it, so its starting tells nothing: without a display nothing can show the file, and with one the
// desktop's default for the file's type is asked first.
bool desktopCanOpen(const QString& path) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;  // Qt's own launcher decides
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // Blocks the caller for up to five seconds. A query that hangs or fails to start says nothing
    // about the file, so the answer is true and the launch itself decides. The second wait lets
    // the killed process end before `query` is destroyed.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    // xdg-mime prints the name of the default application's desktop entry; blank output means the
    // type has none.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool WidgetDialogService::openWithApplication(const QString& path) {
    qCDebug(lcDialogs) << "open with application" << path;
    // The cheap checks come first: the file must exist before its type is determined, and the
    // external query runs last.
    if (path.isEmpty() || !QFileInfo::exists(path) || !desktopCanOpen(path))
        return false;
    // fromLocalFile() escapes characters such as '#' and '%' that would otherwise be read as URL
    // syntax. True means the request was handed over, not that the application managed to show the
    // file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DialogService::progressLine(const QString&, const QString&) {}

int WidgetDialogService::showModal(QDialog& dialog) {
    qCDebug(lcDialogs) << "modal" << dialog.windowTitle();
    return dialog.exec();
}

// Returns at once and takes no ownership, so the window must stay alive by the caller's means.
// Raising and activating also bring forward a window that was already open behind others.
void WidgetDialogService::showModeless(QWidget& window) {
    qCDebug(lcDialogs) << "modeless" << window.windowTitle();
    window.show();
    window.raise();
    window.activateWindow();
}

// --- global access ---

DialogService& dialogs() {
    if (current)
        return *current;
    // Created on the first call that finds no replacement, and kept until the process ends.
    static WidgetDialogService real;
    return real;
}

// Only the pointer is kept, so the service must outlive its use or be replaced before it is
// destroyed.
void setDialogs(DialogService* service) { current = service; }

// The old pointer, which may be null, is saved before the new one is stored. Nested scopes must
// end in reverse order, and a setDialogs() call made inside a scope is undone when the scope ends.
ScopedDialogs::ScopedDialogs(DialogService& service) : previous_(current) { current = &service; }

ScopedDialogs::~ScopedDialogs() { current = previous_; }

}  // namespace platform::ui
