#pragma once
// The language of the screen driver's scripts: one command per line, arguments split at blanks,
// a double-quoted argument may hold blanks (\" and \\ inside the quotes), '#' at the start of an
// argument begins a comment. Blocks `on-show "CAPTION"` ... `end` hold the commands for the
// windows of that caption; everything else belongs to the first window shown.
//
//     set edtPesquisa "Frigorifico Sul"
//     key edtPesquisa Enter
//     dump cxGrid1DBTableView1 /tmp/rows.txt
//     on-show "Confirmação"
//       click B_OK
//     end

#include "platform/core/error.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::automation {

// A script that is malformed or names something the window does not have.
class UiScriptError : public Error {
public:
    // message(): "Linha N: " + problem (without the prefix when line is 0).
    UiScriptError(int line, const QString& problem);
    ~UiScriptError() override;
    int line() const noexcept { return line_; }

private:
    int line_;
};

struct UiCommand {
    int line = 0;
    QString verb;  // lower case: set, key, click, tab, mark, unmark, focus, filter, dump, describe, export-pdf
    QStringList args;
    friend bool operator==(const UiCommand&, const UiCommand&) = default;
};

struct UiShowBlock {
    int line = 0;
    QString caption;
    QList<UiCommand> commands;
    friend bool operator==(const UiShowBlock&, const UiShowBlock&) = default;
};

struct UiScript {
    QList<UiCommand> commands;  // for the first window shown
    QList<UiShowBlock> onShow;  // in the order they stand
};

// Checks every command's verb and argument count; throws UiScriptError.
UiScript parseUiScript(const QString& text);

// Reads a UTF-8 script file; throws UiScriptError.
UiScript loadUiScript(const QString& path);

}  // namespace platform::automation
