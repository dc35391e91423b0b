#include "textutil.h"
#include <algorithm>
#include "clock.h"
#include <utility>

namespace {
struct Sub {
    const char16_t* from;
    const char16_t* to;
    bool keptByStoredForm; // ( ) + - / stay as typed in the stored form
};
const Sub kSubs[] = {
    {u"'", u"‘", false}, {u"?", u"？", false}, {u".", u"．", false}, {u"%", u"％", false},
    {u"!", u"！", false}, {u"$", u"￥", false}, {u"&", u"＆", false}, {u",", u"，", false},
    {u"(", u"（", true},  {u")", u"）", true},  {u"+", u"＋", true},  {u"-", u"－", true},
    {u"/", u"／", true},  {u"@", u"＠", false}, {u"^", u"", false},   {u"~", u"～", false},
    {u"`", u"", false},   {u"\"", u"“", false},
};

// Every substitution replaces one character, and no replacement is itself replaced again, so one
// pass gives what replacing them one after the other gives; a text without any of them (most) is
// handed back as it is.
QString replaceAll(const QString& s, bool storedForm) {
    auto subOf = [storedForm](QChar c) -> const Sub* {
        if (c.unicode() > 0x7f) return nullptr;
        for (const Sub& sub : kSubs)
            if (sub.from[0] == c.unicode()) return storedForm && sub.keptByStoredForm ? nullptr : &sub;
        return nullptr;
    };
    qsizetype first = 0;
    while (first < s.size() && !subOf(s[first]))
        ++first;
    if (first == s.size()) return s;
    QString out = s.left(first);
    out.reserve(s.size());
    for (qsizetype i = first; i < s.size(); ++i) {
        if (const Sub* sub = subOf(s[i]))
            out += QString::fromUtf16(sub->to);
        else
            out += s[i];
    }
    return out;
}

QString placeUnit(int p) {
    switch (p) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return QString();
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: break;
    }
    if (p < 4 || p > 30) return QString();
    static const char16_t* inGroup[] = {u"拾", u"佰", u"仟"};
    return QString::fromUtf16(inGroup[(p - 4) % 4 == 3 ? 0 : (p - 4) % 4]);
}

bool isGroupPlace(int p) { return p >= 7 && (p - 7) % 4 == 0; }
} // namespace

QString ReplaceSpecialChars(const QString& text) { return replaceAll(text, false); }
QString ReplaceSpecialChars2(const QString& text) { return replaceAll(text, true); }

const QList<SearchFoldPair>& SearchFoldPairs() {
    static const QList<SearchFoldPair> pairs = [] {
        QList<SearchFoldPair> p;
        for (const Sub& sub : kSubs) {
            if (*sub.to)
                p.append(SearchFoldPair{sub.to, sub.from});
            else
                p.append(SearchFoldPair{sub.from, u""}); // dropped from keys: dropped from stored text too
        }
        return p;
    }();
    return pairs;
}

void SearchFoldAppend(QStringView text, QString& out) {
    // Every pair replaces one character by one character or by nothing, and no replacement is
    // itself replaced again, so one pass over the text gives what replacing the pairs one after the
    // other gives. Lists fold the search fields of 100,000 rows with this: a character's pair is
    // looked up in a table of every UTF-16 unit (0 for none, else the pair's place + 1).
    static const QList<quint8> pairAt = [] {
        QList<quint8> at(0x10000, 0);
        const QList<SearchFoldPair>& pairs = SearchFoldPairs();
        for (qsizetype i = pairs.size() - 1; i >= 0; --i) // the first pair of a character wins
            at[pairs[i].from[0]] = quint8(i + 1);
        return at;
    }();
    const QList<SearchFoldPair>& pairs = SearchFoldPairs();
    const QStringView s = text.trimmed();
    const qsizetype start = out.size();
    // Grown by half at least, so that appending row after row copies the text a few times only.
    if (out.capacity() < start + s.size()) out.reserve(std::max(start + s.size(), out.capacity() * 3 / 2));
    out.resize(start + s.size());
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + start;
    char16_t* to = begin;
    // Letters are lowered as they are put: ASCII here, any other that lowers (or a surrogate) by
    // the whole lowering below, which is the text's own (a character lowers alike wherever it
    // stands).
    bool lowered = true;
    for (const QChar c : s) {
        const int p = pairAt[c.unicode()];
        char16_t u = c.unicode();
        if (p) {
            u = pairs[p - 1].to[0];
            if (!u) continue;
        }
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z') u = char16_t(u + ('a' - 'A'));
        } else if (QChar::isSurrogate(u) || QChar::toLower(char32_t(u)) != u) {
            lowered = false;
        }
        *to++ = u;
    }
    out.resize(start + (to - begin));
    if (!lowered) {
        const QString rest = QStringView(out).sliced(start).toString().toLower();
        out.resize(start);
        out += rest;
    }
}

QString SearchFold(const QString& text) {
    QString out;
    out.reserve(text.size());
    SearchFoldAppend(text, out);
    return out;
}

QString MoneyToChinese(const QString& amount) {
    static const char16_t* names[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
    QString s = amount;
    QString prefix;
    if (s.startsWith('-')) {
        prefix = QStringLiteral("负");
        s.remove(0, 1);
    }
    int dots = 0;
    for (QChar c : s) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return QString();
    }
    if (dots > 1) return QString();
    QString intPart = s.section('.', 0, 0);
    QString decPart = dots ? s.section('.', 1) : QString();
    while (intPart.startsWith('0')) intPart.remove(0, 1);
    decPart = (decPart + "00").left(2);
    QString cents = intPart + decPart;
    while (cents.size() > 1 && cents.startsWith('0')) cents.remove(0, 1);
    if (cents.size() > 30) return QString();

    QString out;
    bool pendingZero = false;
    bool groupHasDigits = true;
    const int n = cents.size();
    for (int i = 0; i < n; ++i) {
        const int p = n - i;
        const int d = cents[i].digitValue();
        if (d != 0) {
            if (pendingZero) out += QStringLiteral("零");
            out += QString::fromUtf16(names[d]) + placeUnit(p);
            pendingZero = false;
            groupHasDigits = !isGroupPlace(p);
        } else {
            pendingZero = true;
            if (isGroupPlace(p) && groupHasDigits) {
                out += placeUnit(p);
                pendingZero = false;
                groupHasDigits = false;
            }
        }
        if (p == 3) {
            out += QStringLiteral("元");
            pendingZero = false;
        }
    }
    if (cents.size() >= 2 && cents.endsWith(QLatin1String("00"))) out += QStringLiteral("整");
    out = prefix + out;
    if (out.isEmpty()) out = QStringLiteral("零元整");
    return out;
}

QString GetWeekdayName() {
    static const char16_t* days[] = {u"星期日 ", u"星期一 ", u"星期二 ", u"星期三 ",
                                     u"星期四 ", u"星期五 ", u"星期六 "};
    return QString::fromUtf16(days[Clock::now().date().dayOfWeek() % 7]);
}
