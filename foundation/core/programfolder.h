#pragma once
// The program folder holds data/, report/, skinfiles/, picture/, tmp/ and readme.htm. It is the
// folder of the running program unless VENDREL_HOME points elsewhere (tests, installs).
#include <QString>

QString ProgramFolder();                      // with a trailing '/'
void SetProgramFolder(const QString& folder); // tests
QString ProgramPath(const QString& relative); // ProgramFolder() + relative
// Joins a plain file name to a folder of the program folder; refuses (empty result) a name that
// could leave the folder: separators, "..", control characters, an empty name.
QString SafeFileInFolder(const QString& folder, const QString& fileName);
bool IsPlainFileName(const QString& fileName);
