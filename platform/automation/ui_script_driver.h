#pragma once
// The screen driver: runs a script's commands on windows the way a person would use them.
// Widgets, actions and tab pages are named by their object names; grids are item views (or a
// widget holding one), their fields named by FieldNameRole or caption (ui/item_roles.h).
//
//   set NAME VALUE            types into an edit, memo, date or number field and leaves it (its exit
//                             handler runs); chooses a combo entry by key (item data) or text, a
//                             radio group's item by caption; ticks a check box with 1 or 0. Fires what
//                             a user's change fires (textEdited, editingFinished, activated, clicked...).
//   key NAME KEY              focuses the widget and sends the key (F3, Enter, Esc, Tab, Ctrl+P...),
//                             shortcuts first.
//   click NAME                QAbstractButton::click() or QAction::trigger().
//   tab NAME                  brings the tab page to the front, as a click on its tab.
//   mark|unmark GRID FIELD VALUE...   sets or clears the check box of the rows holding a value.
//   focus GRID FIELD VALUE    makes the first row holding the value the current one.
//   filter GRID [FIELD [VALUE...]]    a column filter; without values drops it; alone clears all.
//   dump GRID FILE            the visible captions, then the shown rows in view order; TAB between
//                             fields, check boxes as 0/1.
//   describe FILE             the window's caption, then "name TAB caption TAB visible TAB enabled"
//                             per named widget, action and tab page.
//   focused FILE              the control that has the focus; a grid with named rows (its
//                             "focusedRow" property) adds TAB and the focused row.
//   export-pdf FILE           the report a ReportPreviewWindow shows (ui/report_preview_window.h).
//
// A row of a property grid (ui/property_grid.h) is named like a widget: set and key open its
// categories and focus it, then act on its editor; click presses the row's button; describe lists
// the grid's rows (categories too) after the grid, "row TAB caption TAB visible TAB enabled", an
// off row not enabled, a row in a collapsed category visible.
// Input commands refuse a target a person could not use (hidden, disabled, read-only); what their
// handlers raise goes to the window's exception sink, as from a person's action. After each
// command the event loop runs once. Texts written to files are UTF-8 with LF line ends; TAB, CR, LF
// and backslash inside a value are written as \t, \r, \n and \\.

#include "platform/automation/ui_script.h"

#include <QList>
#include <optional>

class QWidget;

namespace platform::ui {
class ScriptedDialogService;
}

namespace platform::automation {

// Runs `commands` on `window` (which must be shown); throws UiScriptError.
void runUiCommands(QWidget& window, const QList<UiCommand>& commands);

// Runs a whole script as windows are shown: the commands outside blocks on the first window, the
// blocks of `on-show "CAPTION"` on every window of that caption (before the outside commands, on
// the first window). A command that opens a window through the dialog service arrives here again
// before it returns: that window is handled, closed by the service, and the command goes on.
//
// The first failure stops the script: later commands and windows are left alone. A failure in a
// window opened by a command is thrown from its hook, so the screen handler that opened it stops
// (its handler guard reports it); the command that opened it then fails with the same error. The
// outermost hook does not throw: it records the failure and returns, so the window's owner gets it
// back closed as usual. Check failure() afterwards.
class UiScriptDriver {
public:
    explicit UiScriptDriver(UiScript script);
    UiScriptDriver(const UiScriptDriver&) = delete;
    UiScriptDriver& operator=(const UiScriptDriver&) = delete;

    // Makes windowShown() the service's on-shown hook; the driver must outlive that use.
    void install(ui::ScriptedDialogService& service);
    void windowShown(QWidget& window);

    // A window was shown, so the commands outside blocks ran (or began).
    bool started() const { return started_; }
    const std::optional<UiScriptError>& failure() const { return failure_; }
    // Throws the failure; or, when the script has commands outside blocks and no window was shown,
    // a UiScriptError saying so.
    void check() const;

private:
    UiScript script_;
    bool started_ = false;
    int depth_ = 0;
    std::optional<UiScriptError> failure_;
};

}  // namespace platform::automation
