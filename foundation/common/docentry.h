#pragma once
// The document being entered on a document window's entry page: its lines already live in the line
// table under the drawn number and the operator's login name; the header is written by the save.
// These routines keep that number the operator's own: drawn for the document date, drawn again when
// another operator (or the counter) holds it, and the operator's lines moved along whenever the
// number changes. Table and column names come from the calling code.
#include <QString>

struct DocEntryTables {
    QString prefix;      // "XS"
    QString headerTable; // "jxc_lsxsd"
    QString lineTable;   // "jxc_lsxssp"
    QString numberCol;   // "gl_djh"
};

// The next number of the date ("yyyy-MM-dd") over the saved headers.
QString DrawEntryDocNo(const DocEntryTables& t, const QString& date);
// The number under which the operator may write lines: docNo itself, or, when it is in use by
// someone else, a number drawn afresh over the line table for the date; the operator's lines under
// docNo move with it.
QString KeepOwnDocNo(const DocEntryTables& t, const QString& docNo, const QString& date);
// A new date: the number drawn for it (over the headers, then over the lines when taken), with the
// operator's lines of the old number moved there. One unit of work.
QString RedateEntryDocNo(const DocEntryTables& t, const QString& oldNo, const QString& date);
// Moves the current operator's lines from one number to another.
void MoveOperatorLines(const DocEntryTables& t, const QString& from, const QString& to);
// The current operator's lines of the number.
int CountOperatorLines(const DocEntryTables& t, const QString& docNo);
// Abandons the entry: deletes the current operator's lines of the number that no saved header owns.
void DeleteOperatorLines(const DocEntryTables& t, const QString& docNo);
