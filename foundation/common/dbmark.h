#pragma once
// The mark a restore leaves in the shop database: a fresh random text written after every restore.
// A program that noted the mark when it started finds, by a different mark, that the database was
// restored under it: what it wrote since the backup is gone, and so are the numbers it handed out.
#include <QString>

// The mark as the database holds it now; "" when it holds none (a file from before the marks, or one
// restored from such a file and not yet upgraded).
QString CurrentDatabaseMark();
// Writes a new mark (the table must exist). Joins the caller's transaction.
void RenewDatabaseMark();
// A new random mark as the table stores it.
QString NewDatabaseMark();
