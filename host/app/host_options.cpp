/*
 * Turns the command line into a HostOptions in two stages: a loop reads the options in any order
 * and checks each value alone, then a series of tests refuses combinations that make no sense
 * together. Nothing is opened or run here. Failures leave as exceptions carrying the usage text,
 * and the exception's type decides the program's exit code. The SOAP dump form returns before the
 * remaining tests, since it needs no database.
 */
#include "host/app/host_options.h"

#include "core/error.h"

#include <QRegularExpression>

#include <cmath>

namespace host {

namespace {

const char* const kUsage =
    "uso: tarvo-host --db ARQUIVO [--fixed-clock \"dd/mm/aaaa hh:nn:ss\"] [--clock-offset DIAS]\n"
    "                [--company N] [--session NOME=VALOR]...\n"
    "                [--init-demo | --sql \"COMANDO\" [--bind NOME=VALOR]... | --backup ARQUIVO |\n"
    "                 --plugin ARQUIVO --call EXPORT [--modal] [--arg-line NOME=VALOR]... [--answers ARQUIVO]\n"
    "                 [--messages ARQUIVO]\n"
    "                 [--dump-params ARQUIVO] [--ui-script ARQUIVO] [--user NOME] [--set-company N]\n"
    "                 [--routine-log ARQUIVO]\n"
    "                 [--freight-select N,N,...] [--print-to ARQUIVO]]\n"
    "       tarvo-host --plugin ARQUIVO --soap-dump ARQUIVO [--plugin ARQUIVO --soap-dump ARQUIVO]...";

// Throws the base error type, which main turns into exit code 1; it serves mainly for missing,
// unknown or ill-combined options.
[[noreturn]] void usage(const QString& problem) {
    throw platform::Error(problem + QLatin1Char('\n') + QLatin1String(kUsage));
}

// A value the option cannot take.
[[noreturn]] void badValue(const QString& problem) {
    // The derived type is what makes main end with 2 instead of 1, so scripts can tell a bad value
    // from other failures.
    throw UsageError(problem + QLatin1Char('\n') + QLatin1String(kUsage));
}

// Each format has to match the whole trimmed text, so their order does not affect the result. A
// date alone gives midnight, and an impossible one such as 31/02/2024 gives no value.
std::optional<QDateTime> parseDateTime(const QString& text) {
    for (const char* format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime t = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// "N,N,...": freight document numbers.
QList<qint64> freightNumbers(const QString& text) {
    // At most 18 digits, so the conversion below cannot overflow 64 bits. Zero, signs and leading
    // zeros are refused, and so is an empty item: "12,,15" fails, as does an empty text. Order and
    // duplicates are kept.
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,17}$"));
    QList<qint64> numbers;
    for (const QString& item : text.split(QLatin1Char(','))) {
        if (!number.match(item.trimmed()).hasMatch())
            badValue(QStringLiteral("Número de conhecimento inválido em --freight-select: %1").arg(item));
        numbers.append(item.trimmed().toLongLong());
    }
    return numbers;
}

// The problem text must hold a %1 for the rejected value. Whatever fits an int passes, zero and
// negatives included.
int company(const QString& text, const QString& problem) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        badValue(problem.arg(text));
    return value;
}

}  // namespace

// The date is tried first. A number with a leading zero stays text, so "007" keeps its zeros while
// "7" becomes an integer; "1.5" and numbers of more than 18 digits stay text too.
QVariant bindValue(const QString& text) {
    if (auto t = parseDateTime(text))
        return *t;
    static const QRegularExpression whole(QStringLiteral("^-?(0|[1-9][0-9]{0,17})$"));
    if (whole.match(text).hasMatch())
        return text.toLongLong();
    return text;
}

HostOptions parseOptions(const QStringList& arguments) {
    HostOptions options;
    QStringList plugins;
    QString otherOption;  // the last option other than --plugin and --soap-dump
    // Starts at 1 because the first argument is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Takes the next argument and moves the loop past it, so a value is never read as an
        // option, even if it begins with two dashes. Call it only once for each value.
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                usage(QStringLiteral("Falta o valor de %1.").arg(arg));
            return arguments[++i];
        };
        if (arg != QLatin1String("--plugin") && arg != QLatin1String("--soap-dump"))
            otherOption = arg;
        if (arg == QLatin1String("--db")) {
            options.database = value();
        } else if (arg == QLatin1String("--init-demo")) {
            options.initDemo = true;
        } else if (arg == QLatin1String("--fixed-clock")) {
            const QString text = value();
            options.fixedClock = parseDateTime(text);
            if (!options.fixedClock)
                badValue(QStringLiteral("Data/hora inválida em --fixed-clock: %1").arg(text));
        } else if (arg == QLatin1String("--clock-offset")) {
            const QString text = value();
            bool ok = false;
            options.clockOffsetDays = text.toDouble(&ok);
            // A number of days within a century either way: the server clock stays a real date.
            if (!ok || !std::isfinite(options.clockOffsetDays) || std::fabs(options.clockOffsetDays) > 36525)
                badValue(QStringLiteral("Número de dias inválido em --clock-offset (de -36525 a 36525): %1").arg(text));
        } else if (arg == QLatin1String("--company")) {
            options.company = company(value(), QStringLiteral("Empresa inválida: %1"));
        } else if (arg == QLatin1String("--sql")) {
            options.sql = value();
        } else if (arg == QLatin1String("--backup")) {
            options.backup = value();
            if (options.backup.trimmed().isEmpty())
                badValue(QStringLiteral("Arquivo vazio em --backup."));
        } else if (arg == QLatin1String("--bind")) {
            const QString text = value();
            // The first equals sign splits the text, so A=B=C binds A to "B=C". Position 0 (no
            // name) and -1 (no sign) are refused together.
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            if (eq <= 0)
                badValue(QStringLiteral("Use --bind NOME=VALOR: %1").arg(text));
            options.binds.set(text.left(eq), bindValue(text.mid(eq + 1)));
        } else if (arg == QLatin1String("--session")) {
            options.sessionRows.append(value());
        } else if (arg == QLatin1String("--plugin")) {
            options.plugin = value();
            plugins.append(options.plugin);
        } else if (arg == QLatin1String("--soap-dump")) {
            // Exactly one plug-in must be waiting for its file. For A, dump, B, dump the counts
            // are 1 = 0 + 1 and 2 = 1 + 1; for A, B, dump they are 2 and 1, which is refused.
            if (plugins.size() != options.soapDumps.size() + 1)
                usage(QStringLiteral("Cada --soap-dump vem logo depois do seu --plugin."));
            options.soapDumps.append({plugins.back(), value()});
        } else if (arg == QLatin1String("--call")) {
            options.call = value();
        } else if (arg == QLatin1String("--modal")) {
            options.modal = true;
        } else if (arg == QLatin1String("--arg-line")) {
            const QString line = value();
            // The line is stored whole and not split here. A line break is refused because it
            // would turn one line into two.
            if (!line.contains(QLatin1Char('=')) || line.contains(QLatin1Char('\n')))
                badValue(QStringLiteral("Use --arg-line NOME=VALOR: %1").arg(line));
            options.argLines << line;
        } else if (arg == QLatin1String("--answers")) {
            options.answersFile = value();
        } else if (arg == QLatin1String("--messages")) {
            options.messagesFile = value();
        } else if (arg == QLatin1String("--dump-params")) {
            options.dumpParamsFile = value();
        } else if (arg == QLatin1String("--freight-select")) {
            options.freightSelect = freightNumbers(value());
        } else if (arg == QLatin1String("--print-to")) {
            options.printTo = value();
        } else if (arg == QLatin1String("--ui-script")) {
            options.uiScriptFile = value();
        } else if (arg == QLatin1String("--user")) {
            options.user = value();
            if (options.user->trimmed().isEmpty())
                usage(QStringLiteral("Usuário vazio em --user."));
        } else if (arg == QLatin1String("--set-company")) {
            options.setCompany = company(value(), QStringLiteral("Empresa inválida em --set-company: %1"));
        } else if (arg == QLatin1String("--routine-log")) {
            options.routineLogFile = value();
        } else {
            usage(QStringLiteral("Opção desconhecida: %1").arg(arg));
        }
    }
    if (!options.soapDumps.isEmpty()) {
        // The loop has paired each dump with a plug-in, so a difference here means a last --plugin
        // without its file.
        if (plugins.size() != options.soapDumps.size())
            usage(QStringLiteral("Cada --plugin leva o seu --soap-dump."));
        if (!otherOption.isEmpty())
            usage(QStringLiteral("--soap-dump não se combina com %1.").arg(otherOption));
        return options;
    }
    if (plugins.size() > 1)
        usage(QStringLiteral("Use um só --plugin."));
    if (options.database.isEmpty())
        usage(QStringLiteral("Informe o banco de dados com --db."));
    // Each condition counts as 0 or 1, and none at all is allowed: that form shows the main
    // window. An empty --sql still counts as given, while an empty --plugin does not.
    if (int(options.initDemo) + int(options.sql.has_value()) + int(!options.plugin.isEmpty()) +
            int(!options.backup.isEmpty()) >
        1)
        usage(QStringLiteral("Use só uma de --init-demo, --sql, --backup e --plugin."));
    // Refuses one without the other. The tests below rely on it: a test on the export's name also
    // implies a plug-in.
    if (options.plugin.isEmpty() != options.call.isEmpty())
        usage(QStringLiteral("--plugin e --call andam juntos."));
    if ((!options.freightSelect.isEmpty() || !options.printTo.isEmpty()) && !options.call.startsWith(QLatin1String("ex_")))
        usage(QStringLiteral("--freight-select e --print-to só valem com um export de impressão (--call ex_...)."));
    if ((options.user || options.setCompany || !options.routineLogFile.isEmpty()) && options.plugin.isEmpty())
        usage(QStringLiteral("--user, --set-company e --routine-log só valem com --plugin e --call."));
    if (!options.argLines.isEmpty() && options.call != QLatin1String("HostMonitoramentoViagens"))
        usage(QStringLiteral("--arg-line só vale com --call HostMonitoramentoViagens."));
    if (!options.uiScriptFile.isEmpty() && options.plugin.isEmpty())
        usage(QStringLiteral("--ui-script só vale com --plugin e --call."));
    return options;
}

}  // namespace host
