/*
 * Turns script text into a UiScript by splitting each line into words, looking the first one up in
 * a table of verbs and checking the argument count. Commands go to the open on-show block if there
 * is one, otherwise to the script's main list. The first problem throws a UiScriptError with its
 * line, so a caller gets a wholly parsed script or none. Names of windows, fields and files are
 * not checked here; that waits until the commands run.
 */
#include "platform/automation/ui_script.h"

#include <QFile>

#include <optional>

namespace platform::automation {

namespace {

QString prefixed(int line, const QString& problem) {
    return line > 0 ? QStringLiteral("Linha %1: %2").arg(line).arg(problem) : problem;
}

struct Arity {
    const char* verb;
    int min;
    int max;  // -1: no limit
    const char* usage;
};

// The counts leave out the verb itself, and the usage text becomes the error message when they do
// not fit. A verb added here also needs a branch in the driver's Runner::execute().
constexpr Arity kVerbs[] = {
    {"set", 2, 2, "set NOME VALOR"},
    {"key", 2, 2, "key NOME TECLA"},
    {"click", 1, 1, "click NOME"},
    {"tab", 1, 1, "tab NOME"},
    {"mark", 3, -1, "mark GRADE CAMPO VALOR..."},
    {"unmark", 3, -1, "unmark GRADE CAMPO VALOR..."},
    {"focus", 3, 3, "focus GRADE CAMPO VALOR"},
    {"filter", 1, -1, "filter GRADE [CAMPO [VALOR...]]"},
    {"dump", 2, 2, "dump GRADE ARQUIVO"},
    {"describe", 1, 1, "describe ARQUIVO"},
    {"focused", 1, 1, "focused ARQUIVO"},
    {"export-pdf", 1, 1, "export-pdf ARQUIVO"},
    {"on-show", 1, 1, "on-show \"TÍTULO\""},
    {"end", 0, 0, "end"},
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringList splitLine(const QString& text, int line) {
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && isBlank(text[i]))
            ++i;
        // Tested only where a word starts, so a#b stays one word while a #b is the word a and a
        // comment.
        if (i >= n || text[i] == QLatin1Char('#'))
            break;
        QString word;
        // Quotes count only as the first character of a word. An empty pair still adds an empty
        // word, which is how a script passes an empty value.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // A backslash before another character is kept, so "C:\tmp" in quotes needs no
                // doubling.
                if (c == QLatin1Char('\\') && i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\\')))
                    word += text[i++];
                else
                    word += c;
            }
            if (!closed)
                throw UiScriptError(line, QStringLiteral("aspas sem fechamento."));
            if (i < n && !isBlank(text[i]))
                throw UiScriptError(line, QStringLiteral("falta um espaço depois das aspas."));
        } else {
            while (i < n && !isBlank(text[i]))
                word += text[i++];
        }
        words << word;
    }
    return words;
}

}  // namespace

UiScriptError::UiScriptError(int line, const QString& problem) : Error(prefixed(line, problem)), line_(line) {}

UiScriptError::~UiScriptError() = default;

UiScript parseUiScript(const QString& source) {
    QString text = source;
    // Left in place, the byte order mark would become part of the first verb and make it unknown.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    UiScript script;
    std::optional<UiShowBlock> block;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int line = int(index) + 1;
        QString raw = lines[index];
        // Files with CRLF line ends would otherwise carry the CR into the last argument.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        QStringList words = splitLine(raw, line);
        if (words.isEmpty())
            continue;
        const QString verb = words.takeFirst().toLower();
        const Arity* arity = nullptr;
        for (const Arity& a : kVerbs)
            if (verb == QLatin1String(a.verb))
                arity = &a;
        if (!arity)
            throw UiScriptError(line, QStringLiteral("comando desconhecido: %1").arg(verb));
        // "set edtPesquisa" has one argument where two are needed, so it fails with "use set NOME
        // VALOR". A max of -1 skips the upper test.
        if (words.size() < arity->min || (arity->max >= 0 && words.size() > arity->max))
            throw UiScriptError(line, QStringLiteral("use %1").arg(QString::fromUtf8(arity->usage)));

        if (verb == QLatin1String("on-show")) {
            // Blocks do not nest, so a single optional is enough to track the open one.
            if (block)
                throw UiScriptError(line, QStringLiteral("on-show dentro do bloco on-show da linha %1.").arg(block->line));
            block = UiShowBlock{line, words.first(), {}};
        } else if (verb == QLatin1String("end")) {
            if (!block)
                throw UiScriptError(line, QStringLiteral("end sem on-show."));
            script.onShow << *block;
            block.reset();
        } else {
            (block ? block->commands : script.commands) << UiCommand{line, verb, words};
        }
    }
    // Reports the line that opened the block, since the end of the text says nothing about where
    // the end is missing.
    if (block)
        throw UiScriptError(block->line, QStringLiteral("o bloco on-show não tem end."));
    return script;
}

UiScript loadUiScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UiScriptError(0, QStringLiteral("Não foi possível ler o roteiro %1: %2").arg(path, file.errorString()));
    return parseUiScript(QString::fromUtf8(file.readAll()));
}

}  // namespace platform::automation
