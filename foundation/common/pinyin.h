#pragma once
// Short codes of master records: the pinyin initials of a Chinese name, so that a record can be found
// by typing a few Latin letters. The initials come from the code points of the first-level characters
// of GB2312, which that code page orders by pinyin.
#include <QByteArray>
#include <QString>
#include <functional>

// The short code of a name: digits as they are, Latin letters in upper case, the initial of every
// first-level Chinese character; everything else contributes nothing. "苹果6s" gives "PG6S".
QString GetPinyinCode(const QString& name);
// The same walk over a name already in GBK bytes.
QString GetPinyinCodeOfGbk(const QByteArray& gbk);
// The initial of one two-byte GB2312 character (lead byte, trail byte): a capital letter, or "" for
// second-level characters and every other code point.
QString GetPinyinInitial(unsigned char lead, unsigned char trail);

// A class just added to the tree (its row exists with its tree id and parent link) gets its class code
// (GetNewClassCode of its tree id) and the short code of its name. Throws DbError.
void FixGoodsClassCodes(int gcCid);
// The same with the class code drawn by the caller.
using ClassCodeFn = std::function<QString(int gcCid)>;
void FixGoodsClassCodes(int gcCid, const ClassCodeFn& newClassCode);
// A class gets a new name and the short code of that name. Throws DbError.
void SetGoodsClassName(int gcCid, const QString& name);
