/*
 * Plays a parsed script against live windows. The dialog service reports each shown window to
 * UiScriptDriver::windowShown(), which runs the matching on-show blocks and, once, the main
 * commands, each list through its own Runner. A command may open another window and so re-enter
 * windowShown() before it returns; depth_ counts these levels and failure_ keeps the first error
 * for all of them. Runner finds widgets by object name, acts on them as a user would and writes
 * results to files. Call install() before windows are shown and check() afterwards, since the
 * outermost level stores its error instead of throwing it.
 */
#include "platform/automation/ui_script_driver.h"

#include "platform/ui/data_controls.h"

#include "platform/core/file_output.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/report_preview_window.h"
#include "platform/automation/script_grid.h"
#include "platform/ui/scripted_dialogs.h"

#include "platform/text/date_format.h"
#include "platform/text/number_format.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <set>

// QtGui's entry for synthesized keys (QtTest sends keys through it): offers the key as a shortcut
// override to `o`, then to the application's shortcuts. True when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace platform::automation {

namespace {

// Windows opened by on-show blocks that open their own window again.
constexpr int kMaxDepth = 16;

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// "&Visualizar" -> "Visualizar", "A && B" -> "A & B": the caption as a person reads it.
QString withoutMnemonic(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and lets the next character through unseen, so the second & of a pair
        // is kept. An & at the very end has nothing to mark and is dropped.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        result += text[i];
    }
    return result;
}

// Qt's own parts of a widget ("qt_tabwidget_tabbar", "_q_qlineeditclearaction").
bool isInternal(const QObject& o) {
    return o.objectName().startsWith(QLatin1String("qt_")) || o.objectName().startsWith(QLatin1String("_q_"));
}

// A widget that is a window of its own (a dialog created by the form, a popup) is not part of it.
bool isOtherWindow(const QObject& o, const QWidget& window) {
    const auto* w = qobject_cast<const QWidget*>(&o);
    // Menus are windows to Qt as well, but they stay in so that their actions can be found by
    // name.
    return w && w != &window && w->isWindow() && !qobject_cast<const QMenu*>(w);
}

// The tab widget that holds `page` as a page, and the page's index.
std::pair<QTabWidget*, int> tabOf(QObject* page) {
    auto* widget = qobject_cast<QWidget*>(page);
    // A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is two parents
    // up. Any other widget fails one of the casts or gets -1 from indexOf(), and the result is a
    // null pointer.
    auto* stack = widget ? qobject_cast<QStackedWidget*>(widget->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(widget) : -1;
    return {index >= 0 ? tabs : nullptr, index};
}

// The children in the order a person meets them: the pages of a stack by their index (showing a
// page raises it to the end of the children), then the rest.
QObjectList orderedChildren(QObject& parent) {
    auto* stack = qobject_cast<QStackedWidget*>(&parent);
    if (!stack)
        return parent.children();
    QObjectList children;
    for (int i = 0; i < stack->count(); ++i)
        children << stack->widget(i);
    // The pages are already in the list; this adds what else hangs on the stack, such as its
    // layout, without listing a page twice.
    for (QObject* child : parent.children())
        if (!children.contains(child))
            children << child;
    return children;
}

// Widgets and actions of the window, in tree order, the window's own windows and the inner parts
// of a tab bar (its scroll buttons) left out.
void collect(QObject& parent, const QWidget& window, QList<QObject*>& out) {
    if (qobject_cast<QTabBar*>(&parent))
        return;
    for (QObject* child : orderedChildren(parent)) {
        if (isOtherWindow(*child, window))
            continue;
        // Objects that are neither widget nor action are not listed, but their children are still
        // searched. A parent comes before its children in the result, and describe() depends on
        // that.
        if (child->isWidgetType() || qobject_cast<QAction*>(child))
            out << child;
        collect(*child, window, out);
    }
}

QList<QObject*> namedObjects(QWidget& window) {
    QList<QObject*> all;
    collect(window, window, all);
    QList<QObject*> named;
    for (QObject* o : std::as_const(all))
        if (!o->objectName().isEmpty() && !isInternal(*o))
            named << o;
    return named;
}

QString captionOf(QObject* o) {
    if (auto* action = qobject_cast<QAction*>(o))
        return withoutMnemonic(action->text());
    // Comes before the tests by class, so a page that is itself a group box, for example, gives
    // its tab's text and not its own title.
    if (auto [tabs, index] = tabOf(o); tabs)
        return withoutMnemonic(tabs->tabText(index));
    if (auto* tabs = qobject_cast<QTabWidget*>(o))
        return tabs->currentIndex() >= 0 ? withoutMnemonic(tabs->tabText(tabs->currentIndex())) : QString();
    if (auto* bar = qobject_cast<QTabBar*>(o))
        return bar->currentIndex() >= 0 ? withoutMnemonic(bar->tabText(bar->currentIndex())) : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return withoutMnemonic(button->text());
    // QLabel treats & as a mnemonic marker only when it has a buddy. Without one the character is
    // on screen and must be kept.
    if (auto* label = qobject_cast<QLabel*>(o))
        return label->buddy() ? withoutMnemonic(label->text()) : label->text();
    if (auto* radio = qobject_cast<ui::DataRadioGroup*>(o))
        return withoutMnemonic(radio->itemCaption());
    if (auto* group = qobject_cast<QGroupBox*>(o))
        return withoutMnemonic(group->title());
    // A password edit as a person sees it: masked.
    if (auto* edit = qobject_cast<QLineEdit*>(o))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : edit->displayText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(o))
        return memo->toPlainText();
    if (auto* memo = qobject_cast<QTextEdit*>(o))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(o))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(o))
        return spin->text();
    if (auto* progress = qobject_cast<QProgressBar*>(o))
        return progress->text();
    if (auto* bar = qobject_cast<QToolBar*>(o))
        return bar->windowTitle();
    if (qobject_cast<QAbstractItemView*>(o))
        return {};
    // For other classes the first of these properties that exists and converts to text is taken,
    // even if it is empty.
    for (const char* property : {"text", "title", "caption"}) {
        const QVariant value = o->property(property);
        if (value.canConvert<QString>() && value.isValid())
            return value.toString();
    }
    return {};
}

std::pair<bool, bool> visibleAndEnabled(QObject* o) {
    if (auto* action = qobject_cast<QAction*>(o))
        return {action->isVisible(), action->isEnabled()};
    // A page behind another tab is hidden as a widget although the user can reach it. What counts
    // is whether its tab can be seen and chosen.
    if (auto [tabs, index] = tabOf(o); tabs)
        return {tabs->isVisible() && tabs->isTabVisible(index), tabs->isEnabled() && tabs->isTabEnabled(index)};
    // The object must be a widget by now; collect() lets only widgets and actions through.
    auto* widget = qobject_cast<QWidget*>(o);
    return {widget->isVisible(), widget->isEnabled()};
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The property grid whose row `widget` is the editor of, with the row's name.
std::pair<ui::PropertyGrid*, QString> gridRowOf(QWidget* widget) {
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto* grid = qobject_cast<ui::PropertyGrid*>(p)) {
            // The nearest grid above decides and the climb ends there. A widget that lies inside a
            // row's editor, but is not that editor, gives a null grid and is treated as an
            // ordinary widget.
            QString row = grid->rowOf(widget);
            return {row.isEmpty() || grid->editor(row) != widget ? nullptr : grid, row};
        }
    return {nullptr, {}};
}

// Named keys as people write them; QKeySequence reads the rest ("F3", "Ctrl+P", "Esc", "PgDown").
std::optional<std::pair<int, Qt::KeyboardModifiers>> parseKey(const QString& text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // One key press per command: a chord such as "Ctrl+K, Ctrl+C" has a count of 2 and is refused,
    // as is text that names no key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || sequence[0].key() == 0)
        return std::nullopt;
    int key = sequence[0].key();
    Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    // Qt uses Key_Enter for the keypad and Key_Return for the main key. "Enter" becomes
    // Key_Return, while "Num+Enter" carries the keypad modifier and stays as it is.
    if (key == Qt::Key_Enter && !(modifiers & Qt::KeypadModifier))
        key = Qt::Key_Return;  // the main keyboard's Enter
    return std::make_pair(key, modifiers);
}

// The text a key event carries, as a keyboard would produce it.
QString keyText(int key, Qt::KeyboardModifiers modifiers) {
    // With one of these held, the key is a command and not typing, so the event carries no text
    // for an editor to insert.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    // Letter keys have the code of the capital: A is 0x41 and gives "a" without Shift and "A" with
    // it. Keys such as F3 lie far above 0xff and carry no text.
    if (key > Qt::Key_Space && key <= 0xff) {
        const QChar c(key);
        return (modifiers & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c.toLower());
    }
    return {};
}

// Runs one list of commands on one window. It is made anew for each list, so the current line and
// the window pointer are not shared between nested runs.
class Runner {
public:
    Runner(QWidget& window, const std::optional<UiScriptError>* nestedFailure)
        : window_(&window), caption_(window.windowTitle()), nestedFailure_(nestedFailure) {}

    void run(const QList<UiCommand>& commands) {
        for (const UiCommand& command : commands) {
            line_ = command.line;
            // Tested before each command because the previous one may have closed or deleted the
            // window. A command that closes it can therefore be the last in its list, but nothing
            // may follow.
            if (!window_ || !window_->isVisible())
                fail(QStringLiteral("a janela %1 já foi fechada.").arg(quoted(caption_)));
            execute(command);
            // A command may show a window whose own block fails. That error may not reach this
            // frame as an exception if code in between handles it, so the driver's stored failure
            // is looked at too.
            if (nestedFailure_ && *nestedFailure_)
                throw **nestedFailure_;
            // Lets queued work finish, such as deferred deletions and posted updates, before the
            // next command looks at the window. Windows can be shown here as well, hence the
            // second look at the stored failure.
            QCoreApplication::processEvents();
            if (nestedFailure_ && *nestedFailure_)
                throw **nestedFailure_;
        }
    }

private:
    [[noreturn]] void fail(const QString& problem) const { throw UiScriptError(line_, problem); }

    void execute(const UiCommand& c) {
        const QString& verb = c.verb;
        const QStringList& a = c.args;
        // The argument positions used below rely on the counts checked by parseUiScript(); a
        // command built by hand must keep to them. Commands that act as a user go through
        // asUser(), while filter and those that write files are called directly.
        if (verb == QLatin1String("set"))
            asUser([&] { set(a[0], a[1]); });
        else if (verb == QLatin1String("key"))
            asUser([&] { key(a[0], a[1]); });
        else if (verb == QLatin1String("click"))
            asUser([&] { click(a[0]); });
        else if (verb == QLatin1String("tab"))
            asUser([&] { tab(a[0]); });
        else if (verb == QLatin1String("mark") || verb == QLatin1String("unmark"))
            asUser([&] { mark(a[0], a[1], a.mid(2), verb == QLatin1String("mark")); });
        else if (verb == QLatin1String("focus"))
            asUser([&] { focus(a[0], a[1], a[2]); });
        else if (verb == QLatin1String("filter"))
            filter(a[0], a.value(1), a.mid(2), a.size() > 1);
        else if (verb == QLatin1String("dump"))
            dump(a[0], a[1]);
        else if (verb == QLatin1String("describe"))
            describe(a[0]);
        else if (verb == QLatin1String("focused"))
            focused(a[0]);
        else if (verb == QLatin1String("export-pdf"))
            exportPdf(a[0]);
        else
            fail(QStringLiteral("comando desconhecido: %1").arg(verb));
    }

    // A person's action: what the screen's handlers raise goes to the window's exception sink, as
    // it would from the event loop; the script's own failures go on.
    template <class F>
    void asUser(F f) {
        // A handler may delete the window before it throws, so the window is held by a pointer
        // that turns null instead of dangling.
        const QPointer<QWidget> context(window_);
        try {
            f();
        } catch (const UiScriptError&) {
            // Must stand before the catch-all, which would hand the script's own failure to the
            // window's sink and let the script run on.
            throw;
        } catch (...) {
            ui::exceptionSinkFor(context.data())->handle(std::current_exception());
        }
    }

    // ----- finding things

    // Component names are unique in a form; an exact match wins over one that differs in case.
    QObject* find(const QString& name) {
        // namedObjects() lists what is inside the window but not the window itself, so its own
        // name is compared here, with exact case.
        if (window_->objectName() == name)
            return window_;
        const QList<QObject*> named = namedObjects(*window_);
        for (QObject* o : named)
            if (o->objectName() == name)
                return o;
        // A second pass over the whole list, so that "b_ok" finds B_OK only when no object has
        // exactly the name b_ok.
        for (QObject* o : named)
            if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return o;
        fail(QStringLiteral("%1 não existe na janela %2.").arg(quoted(name), quoted(caption_)));
    }

    QWidget* findWidget(const QString& name) {
        auto* widget = qobject_cast<QWidget*>(find(name));
        if (!widget)
            fail(QStringLiteral("%1 é uma ação, não um componente da janela.").arg(quoted(name)));
        return widget;
    }

    // A grid row is used as a person would: the row is opened and focused, then its editor takes
    // the value or the key. Anything else is itself.
    QWidget* valueTarget(QWidget* widget, const QString& name) {
        // The result may be a different widget from the one passed in. Callers must go on with the
        // returned one and check that with requireUsable().
        const auto [grid, row] = gridRowOf(widget);
        if (!grid)
            return widget;
        if (!grid->isVisible() || !grid->isRowVisible(row))
            fail(QStringLiteral("%1 não está visível.").arg(quoted(name)));
        // The window has to be active first, or focusing the row would not give its editor the
        // keyboard focus.
        activate();
        grid->focusRow(row);
        return grid->valueEditor(row);
    }

    void requireUsable(QObject* o, const QString& name) {
        const auto [visible, enabled] = visibleAndEnabled(o);
        if (!visible)
            fail(QStringLiteral("%1 não está visível.").arg(quoted(name)));
        if (!enabled)
            fail(QStringLiteral("%1 está desabilitado.").arg(quoted(name)));
    }

    QAbstractItemView* findGrid(const QString& name) {
        QWidget* widget = findWidget(name);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            return view;
        // The name may belong to a container around the view; the first view found inside it is
        // used.
        if (auto* view = widget->findChild<QAbstractItemView*>())
            return view;
        fail(QStringLiteral("%1 não é uma grade.").arg(quoted(name)));
    }

    int findField(const ScriptGrid& grid, const QString& gridName, const QString& field) {
        const int column = grid.column(field);
        if (column < 0)
            fail(QStringLiteral("a grade %1 não tem o campo %2.").arg(quoted(gridName), quoted(field)));
        return column;
    }

    // The shown rows, in view order, whose field holds one of the values; each value must match.
    QList<int> rowsHolding(const ScriptGrid& grid, const QString& gridName, const QString& field,
                           const QStringList& values) {
        const int column = findField(grid, gridName, field);
        const QList<int> shown = grid.shownRows();
        // Collects rows over all values, so a row that matches two of them is acted on once. With
        // rows shown as 4, 1, 3, A in row 1 and B in rows 1 and 4, the set is 1, 4 and the result
        // 4, 1.
        std::set<int> chosen;
        for (const QString& value : values) {
            bool any = false;
            for (const int row : shown)
                if (grid.holds(row, column, value)) {
                    chosen.insert(row);
                    any = true;
                }
            // One value without a match fails the command before a row is touched. It also means
            // that a non-empty list of values gives at least one row, which focus() relies on when
            // it takes the first.
            if (!any)
                fail(QStringLiteral("a grade %1 não tem linha com %2 = %3.").arg(quoted(gridName), field, quoted(value)));
        }
        QList<int> rows;
        for (const int row : shown)
            if (chosen.count(row))
                rows << row;
        return rows;
    }

    // Keys and focus changes reach a window only while it is the active one.
    void activate() {
        if (QApplication::activeWindow() != window_) {
            // This only asks the window system, which may answer later or refuse. The next call
            // makes Qt treat the window as active at once, so the focus change that follows takes
            // effect.
            window_->activateWindow();
            QApplication::setActiveWindow(window_);
        }
    }

    // ----- commands

    // Enters the field as a person would (focus in, type, leave), so focus and editing handlers run.
    template <class Change>
    void edit(QWidget* target, Change change, const std::function<void()>& emitFinished) {
        const QPointer<QWidget> widget(target);  // a handler may delete it
        activate();
        widget->setFocus(Qt::TabFocusReason);
        // False when the widget does not accept focus or a handler moved it on. The end of the
        // edit then has to be signalled by hand.
        const bool focused = widget->hasFocus();
        // If the change throws because the value was refused, the lines below do not run: the
        // field keeps the focus and no end of editing is signalled from here.
        change();
        if (!widget)
            return;
        // When the field no longer has the focus, or never got it, emitFinished stands in for the
        // focus-out. The two text memos pass an empty function because they have no
        // editingFinished signal.
        if (focused && widget->hasFocus())
            widget->clearFocus();  // the focus-out emits editingFinished
        else if (emitFinished)
            emitFinished();
    }

    // Picks the way to enter a value by the widget's class, and for most kinds reads the value
    // back, because a range, a validator or a handler may have changed it. A value that did not
    // stick fails the command.
    void set(const QString& name, const QString& value) {
        QWidget* widget = valueTarget(findWidget(name), name);
        // Checks the widget returned by valueTarget(), as that is the one that takes the value.
        requireUsable(widget, name);
        const QPointer<QWidget> alive(widget);
        const auto rejected = [&] { fail(QStringLiteral("%1 não aceitou o valor %2.").arg(quoted(name), quoted(value))); };
        const auto readOnly = [&] { fail(QStringLiteral("%1 é somente leitura.").arg(quoted(name))); };
        // Asked for each kind of control before the branches below, since a data control can be
        // read-only by its data even where the widget's own flag is off.
        if (auto* data = ui::dataControlOf(widget); data && data->isDataReadOnly())
            readOnly();

        if (auto* radio = qobject_cast<ui::DataRadioGroup*>(widget)) {
            qsizetype index = -1;
            for (qsizetype i = 0; i < radio->captions().size() && index < 0; ++i)
                if (withoutMnemonic(radio->captions()[i]) == value)
                    index = i;
            if (index < 0)
                fail(QStringLiteral("%1 não tem o item %2.").arg(quoted(name), quoted(value)));
            radio->chooseItem(int(index));
            // Choosing runs handlers, which may delete the group, so it is read back only while it
            // still exists.
            if (alive && radio->itemIndex() != index)
                rejected();
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            if (line->isReadOnly())
                readOnly();
            edit(line, [&] {
                // Replacing the selection goes through the same limits as typing, so a field of at
                // most 3 characters turns 12345 into 123 and the comparison below refuses it.
                line->selectAll();
                line->insert(value);
                // An upper-case edit shows what was typed in capitals.
                const auto* data = qobject_cast<ui::DataEdit*>(line);
                const QString shown = data && data->upperCase() ? value.toUpper() : value;
                // With an input mask, text() also holds the mask's fixed characters and would
                // differ from a value that was accepted, so masked fields are not compared.
                if (line->inputMask().isEmpty() && line->text() != shown)
                    rejected();
            }, [line] { Q_EMIT line->editingFinished(); });
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            if (memo->isReadOnly())
                readOnly();
            edit(memo, [&] { memo->setPlainText(value); }, {});
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            if (rich->isReadOnly())
                readOnly();
            edit(rich, [&] { rich->setPlainText(value); }, {});
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            chooseEntry(combo, name, value);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            int index = -1;
            for (int i = 0; i < bar->count() && index < 0; ++i)
                if (withoutMnemonic(bar->tabText(i)) == value)
                    index = i;
            if (index < 0)
                fail(QStringLiteral("%1 não tem a aba %2.").arg(quoted(name), quoted(value)));
            if (!bar->isTabEnabled(index) || !bar->isTabVisible(index))
                fail(QStringLiteral("a aba %1 de %2 não está disponível.").arg(quoted(value), quoted(name)));
            // setCurrentIndex() does not emit this signal, so it is sent by hand, before the
            // change as with a mouse click. Its handler may delete the bar, hence the test that
            // follows.
            Q_EMIT bar->tabBarClicked(index);
            if (alive)
                bar->setCurrentIndex(index);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(widget)) {
            if (date->isReadOnly())
                readOnly();
            setDateTime(date, name, value);
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            if (spin->isReadOnly())
                readOnly();
            bool ok = false;
            const double number = text::parseNumber(value, &ok);
            // Number spin boxes read the value with the platform's own parser. For a whole-number
            // field 2.5 is refused, as it differs from its floor, 2.
            if (!ok || number != std::floor(number))
                fail(QStringLiteral("número inteiro inválido para %1: %2").arg(quoted(name), value));
            edit(spin, [&] {
                spin->setValue(int(number));
                // QSpinBox silently limits a value to its range. With a maximum of 100, setting
                // 150 leaves 100, and the difference is reported.
                if (spin->value() != int(number))
                    rejected();
            }, [spin] { Q_EMIT spin->editingFinished(); });
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(widget)) {
            if (real->isReadOnly())
                readOnly();
            bool ok = false;
            const double number = text::parseNumber(value, &ok);
            if (!ok)
                fail(QStringLiteral("número inválido para %1: %2").arg(quoted(name), value));
            edit(real, [&] {
                real->setValue(number);
                // The wanted number is rounded the way the box shows it before comparing. With two
                // decimals 1.237 becomes 1.24 on both sides and is accepted, while a value cut off
                // at the range limit still differs.
                if (real->value() != real->valueFromText(real->textFromValue(number)))
                    rejected();
            }, [real] { Q_EMIT real->editingFinished(); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
            if (value != QLatin1String("1") && value != QLatin1String("0"))
                fail(QStringLiteral("%1 aceita só 1 ou 0.").arg(quoted(name)));
            const bool wanted = value == QLatin1String("1");
            // Clicks only when the state differs, because a click toggles. It is used instead of
            // setChecked() so that clicked handlers run.
            if (button->isChecked() != wanted)
                button->click();
            // A click need not give the wanted state: a checked radio button in an exclusive group
            // stays checked, so setting it to 0 fails here.
            if (alive && button->isChecked() != wanted)
                rejected();
        } else {
            fail(QStringLiteral("%1 não recebe valores (%2).").arg(quoted(name), QString::fromUtf8(widget->metaObject()->className())));
        }
    }

    // An entry by its key (item data) or its text, as picked from the list.
    void chooseEntry(QComboBox* combo, const QString& name, const QString& value) {
        int index = -1;
        // Keys are tried over the whole list before any text. If one entry has the key 2 and
        // another the text "2", the value 2 picks the first of these.
        for (int i = 0; index < 0 && i < combo->count(); ++i) {
            const QVariant key = combo->itemData(i);
            if (key.isValid() && !key.isNull() && key.toString() == value)
                index = i;
        }
        if (index < 0)
            index = combo->findText(value, Qt::MatchExactly);
        // The last attempt ignores case, so an entry that differs only in case is taken when no
        // exact text exists.
        if (index < 0)
            index = combo->findText(value, Qt::MatchFixedString);
        if (index < 0)
            fail(QStringLiteral("%1 não tem o item %2.").arg(quoted(name), quoted(value)));
        const QPointer<QComboBox> alive(combo);
        combo->setCurrentIndex(index);
        // Qt emits activated and textActivated for a user's choice but not for setCurrentIndex(),
        // so both are sent by hand, even if the entry was already current. A handler of each step
        // may delete the box, so it is tested again before the next.
        if (alive)
            Q_EMIT combo->activated(index);
        if (alive)
            Q_EMIT combo->textActivated(combo->itemText(index));
    }

    void setDateTime(QDateTimeEdit* date, const QString& name, const QString& value) {
        const bool hasDate = date->displayedSections() & QDateTimeEdit::DateSections_Mask;
        QDateTime wanted;
        if (hasDate) {
            if (const auto parsed = text::strToDateTime(value))
                wanted = *parsed;
        } else {
            // For an edit that shows only a time. "14:30" fails the first format and fits the
            // second, and the edit's present date is kept so that only the time changes.
            for (const char* format : {"HH:mm:ss", "HH:mm"}) {
                const QTime t = QTime::fromString(value.trimmed(), QLatin1String(format));
                if (t.isValid()) {
                    wanted = QDateTime(date->date(), t);
                    break;
                }
            }
        }
        // Last resort for both kinds: the value written just as the edit itself displays it.
        if (!wanted.isValid())
            wanted = QDateTime::fromString(value, date->displayFormat());
        if (!wanted.isValid())
            fail(QStringLiteral("data inválida para %1: %2").arg(quoted(name), value));
        edit(date, [&] {
            date->setDateTime(wanted);
            // A value outside the edit's minimum and maximum is moved to the limit, so it no
            // longer equals the one asked for.
            if (date->dateTime() != wanted)
                fail(QStringLiteral("%1 não aceitou o valor %2.").arg(quoted(name), quoted(value)));
        }, [date] { Q_EMIT date->editingFinished(); });
    }

    // Sends one key as the keyboard would: first offered as a shortcut, then as a press and a
    // release. Handlers run at each step and may delete the widget, so the pointer is tested
    // between them.
    void key(const QString& name, const QString& keyName) {
        const auto parsed = parseKey(keyName);
        if (!parsed)
            fail(QStringLiteral("tecla desconhecida: %1").arg(keyName));
        const auto [code, modifiers] = *parsed;
        QWidget* widget = valueTarget(findWidget(name), name);
        requireUsable(widget, name);
        activate();
        // A widget that takes no focus still gets the key, since the events are sent straight to
        // it.
        if (widget != window_ && widget->focusPolicy() != Qt::NoFocus)
            widget->setFocus(Qt::OtherFocusReason);
        const QPointer<QWidget> target(widget);
        const QString text = keyText(code, modifiers);
        // Set up before the shortcut is tried, so it runs on each of the returns below and also
        // when a handler throws.
        const auto resetModifiers = qScopeGuard([&] {
            // The shortcut probe leaves its modifiers as the application's; later commands
            // (a selection) must not see Ctrl still held. An empty key matches no shortcut.
            if (modifiers != Qt::NoModifier)
                qt_sendShortcutOverrideEvent(qApp, 0, 0, Qt::NoModifier);
        });
        // When a shortcut took the key, no press or release follows; otherwise the same key would
        // act a second time in the widget.
        if (qt_sendShortcutOverrideEvent(widget, 0, code, modifiers, text))
            return;
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(widget, &press);
        if (!target)
            return;
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(widget, &release);
    }

    void click(const QString& name) {
        QObject* o = find(name);
        // An object is tried as an action, then as a button, and last as the editor of a property
        // grid row that has a button of its own, which is then the one clicked.
        if (auto* action = qobject_cast<QAction*>(o)) {
            requireUsable(action, name);
            action->trigger();
        } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
            requireUsable(button, name);
            button->click();
        } else if (auto [grid, row] = gridRowOf(qobject_cast<QWidget*>(o)); grid && grid->button(row)) {
            // Called for its effect, not its result: it fails if the row is hidden and otherwise
            // opens and focuses it, as a user must before reaching the button.
            valueTarget(qobject_cast<QWidget*>(o), name);
            requireUsable(grid->button(row), name);
            grid->button(row)->click();
        } else {
            fail(QStringLiteral("%1 não é um botão nem uma ação.").arg(quoted(name)));
        }
    }

    void tab(const QString& name) {
        QObject* o = find(name);
        // The name is that of the page inside the tab widget, not of the tab widget or its
        // caption.
        const auto [tabs, index] = tabOf(o);
        if (!tabs)
            fail(QStringLiteral("%1 não é uma aba.").arg(quoted(name)));
        // Looks at the tab and not the page, so a page that is hidden behind the current one
        // passes.
        requireUsable(o, name);
        const QPointer<QTabWidget> alive(tabs);
        // Sent by hand before the switch, as in set() for a tab strip, so that click handlers run
        // in the order a mouse would cause.
        Q_EMIT tabs->tabBar()->tabBarClicked(index);
        if (alive)
            tabs->setCurrentIndex(index);
    }

    void mark(const QString& gridName, const QString& field, const QStringList& values, bool marked) {
        QAbstractItemView* view = findGrid(gridName);
        requireUsable(view, gridName);
        ScriptGrid grid(*view);
        const QPointer<QAbstractItemView> alive(view);
        const int wanted = marked ? Qt::Checked : Qt::Unchecked;
        // The rows are worked out once, before the first one is changed, so the choice depends on
        // the values as they stood at the start.
        for (const int row : rowsHolding(grid, gridName, field, values)) {
            if (!alive)
                return;
            // Looked up for each row, since the check box may lie in different columns.
            const int column = grid.checkColumn(row);
            if (column < 0)
                fail(QStringLiteral("a grade %1 não tem coluna de marcação.").arg(quoted(gridName)));
            const QModelIndex index = grid.index(row, column);
            const Qt::ItemFlags flags = index.flags();
            // setData() on the model does not ask for these flags, so they are tested here to
            // refuse a box the user could not click.
            if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
                fail(QStringLiteral("a linha %1 da grade %2 não pode ser marcada.").arg(row + 1).arg(quoted(gridName)));
            // Makes the row current first, as a click would, so handlers for the current row run
            // before the mark changes. They may delete the view or set the mark themselves, so
            // both are looked at again afterwards.
            view->setCurrentIndex(index);
            // A box already in the wanted state is not written, so repeating a mark or unmark does
            // not touch the model's data. The row in the message is the model's row counted from
            // 1, which may differ from its place on screen.
            if (alive && index.isValid() && index.data(Qt::CheckStateRole).toInt() != wanted &&
                !view->model()->setData(index, wanted, Qt::CheckStateRole))
                fail(QStringLiteral("a linha %1 da grade %2 não pode ser marcada.").arg(row + 1).arg(quoted(gridName)));
        }
    }

    void focus(const QString& gridName, const QString& field, const QString& value) {
        QAbstractItemView* view = findGrid(gridName);
        requireUsable(view, gridName);
        ScriptGrid grid(*view);
        // When several rows hold the value, the one highest on screen is taken.
        const int row = rowsHolding(grid, gridName, field, {value}).first();
        const QList<int> columns = grid.visibleColumns();
        const int current = view->currentIndex().column();
        // Stays in the current column while it is shown. With columns 2, 0 shown and column 5
        // current, or no current cell at all (-1), it goes to 2; with no column shown it falls
        // back to 0.
        const int column = columns.contains(current) ? current : columns.value(0, 0);
        const QModelIndex index = grid.index(row, column);
        view->scrollTo(index);
        view->setCurrentIndex(index);
    }

    void filter(const QString& gridName, const QString& field, const QStringList& values, bool hasField) {
        QAbstractItemView* view = findGrid(gridName);
        // There is no requireUsable() here, so a filter can also be set on a grid that is hidden
        // or disabled.
        ScriptGrid grid(*view);
        if (!grid.canFilter())
            fail(QStringLiteral("a grade %1 não aceita filtro.").arg(quoted(gridName)));
        // "filter GRADE" clears all filters, while "filter GRADE CAMPO" passes an empty list of
        // values and drops the filter of that field alone.
        if (hasField)
            grid.setFilter(findField(grid, gridName, field), values);
        else
            grid.clearFilters();
    }

    void dump(const QString& gridName, const QString& path) {
        QAbstractItemView* view = findGrid(gridName);
        const ScriptGrid grid(*view);
        const QList<int> columns = grid.visibleColumns();
        QStringList lines;
        QStringList fields;
        // The first line holds the captions, and each later line one shown row with its cells in
        // the same column order. Each text is escaped before joining, as the tab is the separator.
        for (const int c : columns)
            fields << ui::ScriptedDialogService::escaped(grid.caption(c));
        lines << fields.join(QLatin1Char('\t'));
        for (const int row : grid.shownRows()) {
            fields.clear();
            for (const int c : columns)
                fields << ui::ScriptedDialogService::escaped(grid.text(row, c));
            lines << fields.join(QLatin1Char('\t'));
        }
        write(path, lines);
    }

    void describe(const QString& path) {
        // The first line is the window's title alone. Each later line has four parts separated by
        // tabs: name, caption, visible and enabled, so a disabled button B_OK with the caption OK
        // ends in 1 and 0.
        QStringList lines{ui::ScriptedDialogService::escaped(window_->windowTitle())};
        QSet<QObject*> rowEditors;
        for (QObject* o : namedObjects(*window_)) {
            // Parents come before their children in the walk, so a property grid has already
            // listed its rows when its editors turn up. Skipping them keeps a row from appearing
            // twice.
            if (rowEditors.contains(o))
                continue;
            const auto [visible, enabled] = visibleAndEnabled(o);
            lines << QStringList{o->objectName(), ui::ScriptedDialogService::escaped(captionOf(o)), flag(visible), flag(enabled)}
                         .join(QLatin1Char('\t'));
            // The tabs of a tab strip of its own, one line each as for a tab page: "strip[index]".
            if (auto* bar = qobject_cast<QTabBar*>(o))
                for (int i = 0; i < bar->count(); ++i)
                    lines << QStringList{QStringLiteral("%1[%2]").arg(o->objectName()).arg(i),
                                         ui::ScriptedDialogService::escaped(withoutMnemonic(bar->tabText(i))),
                                         flag(visible && bar->isTabVisible(i)), flag(enabled && bar->isTabEnabled(i))}
                                 .join(QLatin1Char('\t'));
            // The rows of a property grid, by their captions, in display order; a row that is off
            // is not enabled.
            if (auto* grid = qobject_cast<ui::PropertyGrid*>(o))
                for (const QString& row : grid->rowNames()) {
                    rowEditors.insert(grid->editor(row));
                    // A category is a heading without a state of its own, so it counts as on and
                    // follows the grid's enabled flag.
                    const bool on = grid->isCategory(row) || grid->isRowEnabled(row);
                    lines << QStringList{row, ui::ScriptedDialogService::escaped(grid->caption(row)),
                                         flag(visible && grid->isRowVisible(row)), flag(enabled && on)}
                                 .join(QLatin1Char('\t'));
                }
        }
        write(path, lines);
    }

    // The control that has the focus; a grid whose rows are named (its "focusedRow" property) adds
    // the focused row's name after a tab.
    void focused(const QString& path) {
        // This is the widget that has the focus within the window, or would get it on activation,
        // so the answer does not depend on the window being active.
        QWidget* w = window_->focusWidget();
        // An unnamed inner part is reported by its nearest named parent, or by the window if there
        // is none. Without a focus widget the file gets one empty line.
        while (w && w != window_ && w->objectName().isEmpty())
            w = w->parentWidget();
        QString line = w ? w->objectName() : QString();
        // The climb starts at the reported widget and stops at the first one with the property, so
        // an editor inside such a grid is written as the grid's name, a tab and the row.
        for (QWidget* g = w; g && g != window_; g = g->parentWidget())
            if (const QVariant row = g->property("focusedRow"); row.isValid()) {
                line = g->objectName() + QLatin1Char('\t') + row.toString();
                break;
            }
        write(path, {line});
    }

    void exportPdf(const QString& path) {
        // The preview may be the window itself or sit inside it. Named objects are tried next, in
        // tree order.
        auto* preview = dynamic_cast<ui::ReportPreviewWindow*>(window_.data());
        if (!preview)
            for (QObject* o : namedObjects(*window_))
                if ((preview = dynamic_cast<ui::ReportPreviewWindow*>(o)))
                    break;
        // The last search takes in unnamed widgets as well as those in child windows, which
        // namedObjects() leaves out.
        if (!preview)
            for (QWidget* w : window_->findChildren<QWidget*>())
                if ((preview = dynamic_cast<ui::ReportPreviewWindow*>(w)))
                    break;
        if (!preview)
            fail(QStringLiteral("a janela %1 não é uma visualização de relatório.").arg(quoted(caption_)));
        try {
            preview->exportPdf(path);
        } catch (const UiScriptError&) {
            // UiScriptError is itself an Error, and the next handler would put the line prefix in
            // front of a message that already has one.
            throw;
        } catch (const Error& e) {
            fail(e.message());
        }
    }

    void write(const QString& path, const QStringList& lines) {
        try {
            // An output file that cannot be written stops the script with the line of the command
            // that asked for it.
            writeTextLines(path, lines);
        } catch (const Error& e) {
            fail(e.message());
        }
    }

    // Turns null when the window is deleted, which run() tests before each command.
    QPointer<QWidget> window_;
    // Copied at the start, so messages can still name the window after it is gone, and keep the
    // title it had then if it changes.
    QString caption_;
    // Points at the driver's stored failure, which nested runs may fill while this one is in the
    // middle of a command. Null when there is no driver.
    const std::optional<UiScriptError>* nestedFailure_;
    // The line of the command being run; fail() puts it into the error, so helpers need not pass
    // it along.
    int line_ = 0;
};

}  // namespace

// Runs without a driver, so no on-show blocks take part and a failure goes straight to the caller.
void runUiCommands(QWidget& window, const QList<UiCommand>& commands) { Runner(window, nullptr).run(commands); }

UiScriptDriver::UiScriptDriver(UiScript script) : script_(std::move(script)) {}

void UiScriptDriver::install(ui::ScriptedDialogService& service) {
    // The callback keeps a pointer to this driver, which must therefore live, and stay at the same
    // address, for as long as the service can call it.
    service.setOnShown([this](QWidget& window) { windowShown(window); });
}

void UiScriptDriver::windowShown(QWidget& window) {
    // After the first failure, windows shown later are left alone and no further commands are
    // started.
    if (failure_)
        return;
    ++depth_;
    // Lowers the count on each way out, including the rethrow below. It stands outside the try
    // block, so the catch still sees the depth of this call.
    const auto leave = qScopeGuard([this] { --depth_; });
    try {
        // Read once, so a block that changes the window's title does not alter which of the later
        // blocks match.
        const QString caption = window.windowTitle();
        // Blocks are not used up: each one with this caption runs, in script order, every time
        // such a window is shown, and before the main commands.
        for (const UiShowBlock& block : std::as_const(script_.onShow)) {
            if (block.caption != caption)
                continue;
            // A block that opens its own window again nests one level deeper each time. Level 16
            // still runs; level 17 fails with the block's line before the nesting uses up the
            // stack.
            if (depth_ > kMaxDepth)
                throw UiScriptError(block.line, QStringLiteral("o bloco on-show abre janelas sem fim."));
            Runner(window, &failure_).run(block.commands);
        }
        if (!started_) {
            // Set before running, because a main command that opens a window comes back here and
            // would otherwise start the main list again on it.
            started_ = true;
            Runner(window, &failure_).run(script_.commands);
        }
    } catch (const UiScriptError& e) {
        // An error from an inner window passes through this handler again at each outer level, and
        // the first one stored is kept.
        if (!failure_)
            failure_ = e;
        // A nested call throws on so that the command which opened the window stops too. The
        // outermost call returns normally, as its caller is the dialog service and not the script;
        // check() reports the error later.
        if (depth_ > 1)
            throw;
    }
}

void UiScriptDriver::check() const {
    // The stored failure goes first, as it says more than the general message below.
    if (failure_)
        throw *failure_;
    // Catches a run in which the main commands never began, so a script that did nothing does not
    // pass as a success. A script made only of on-show blocks is accepted even if none of their
    // windows appeared.
    if (!started_ && !script_.commands.isEmpty())
        throw UiScriptError(script_.commands.first().line,
                            QStringLiteral("nenhuma janela foi mostrada; o roteiro não foi executado."));
}

}  // namespace platform::automation
