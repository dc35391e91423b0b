#pragma once
// The tree of goods classes (jxc_goodsclass). A node is known by its tree id gc_cid and hangs under
// the node whose tree id is its gc_pid; the root "所有类别" has gc_pid 0 and an empty class code.
// Class codes nest: a class's code begins with the codes of every class above it, so the goods of a
// class and its sub-classes are those whose class code begins with the class's code.
#include "goodsclasses.h"
#include "messages.h"
#include <QList>
#include <QString>

inline const QString kNewClassName = QStringLiteral("新类别");
inline const QString kBuiltInClassCode = QStringLiteral("1000");

// The tree id of the next class: one above the largest, where a multiple of ten above ten is never
// given out (goods codes are proposed from the tree id, and "20" would run into the codes of "2").
int NextGoodsClassCid();
// Adds "新类别" under the parent with the next tree id, its class code and short code; returns the
// new tree id.
int CreateGoodsClass(int parentCid);
// Stores a new name (trimmed, normalised) and its short code; an empty name changes nothing.
void RenameGoodsClass(int cid, const QString& name);
// Refusals of a class deletion, in their order; success when the class may go.
Outcome CheckDeleteGoodsClass(int cid);
// The checks, then the question; on Yes the class and every class below it are deleted. True when
// deleted.
bool DeleteGoodsClassAsked(int cid);

// The first class other than the root (table order) whose short code or name begins with the text;
// its tree id, or -1.
int FindGoodsClass(const QString& text);
