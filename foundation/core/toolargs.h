#pragma once
// The command lines of the small tools the build and the installers run (mkdb, mktemplates).
#include <QString>
#include <QStringList>

struct ToolArguments {
    bool help = false;    // --help or -h
    QStringList options;  // the known options given
    QStringList operands; // folders and the like, in order
    QString error;        // "unknown option -x": nothing may be written then
};

// Anything that looks like an option and is not one of known (nor --help) is refused instead of
// being taken for a folder: "mkdb --help" once made a shop in a folder called "--help". An operand
// that starts with "-" goes after "--".
ToolArguments ParseToolArguments(const QStringList& args, const QStringList& known = {});
