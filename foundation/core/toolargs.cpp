/*
 * Sorts arguments in one pass into help, known options and operands; the first unknown option
 * becomes the error and reading goes on.
 */
#include "toolargs.h"

ToolArguments ParseToolArguments(const QStringList& args, const QStringList& known) {
    ToolArguments a;
    bool options = true;
    for (const QString& arg : args) {
        if (!options || !arg.startsWith(QLatin1Char('-'))) {
            a.operands << arg;
        } else if (arg == QLatin1String("--")) {
            options = false;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.help = true;
        } else if (known.contains(arg)) {
            // A repeated option is listed once.
            if (!a.options.contains(arg)) a.options << arg;
        } else if (a.error.isEmpty()) {
            a.error = QStringLiteral("unknown option %1").arg(arg);
        }
    }
    return a;
}
