/*
 * Checks the text values bound to an insert or update and throws TextRefused at the first one that
 * cannot be stored. A statement is parsed into a plan that pairs each '?' with the column it
 * fills, and the plan is cached under the statement's text. CheckWrittenTexts walks the parameters
 * beside that plan and hands each text to WrittenTextRefusal, which looks at its characters first
 * and then at the declared width. Widths come from a lookup function that has to be set
 * beforehand; until then only the characters are checked.
 */
#include "writtentexts.h"
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QVector>
#include <atomic>

namespace {
// Atomic, so that the lookup can be set and read from different threads without a lock; while it
// is null, DeclaredTextWidth answers 0.
std::atomic<DeclaredWidthLookup> g_lookup{nullptr};

// Where the values of a statement go: for each '?' in order, the column it is written into as it
// stands, or "" when it is part of an expression, a condition or a select.
struct WritePlan {
    bool write = false; // an insert or an update
    QString table;
    // In the plan of a write this has one entry per '?', so a parameter's index is also its index
    // here.
    QVector<QString> columns;
};

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// The statement's parts at bracket depth 0 split on commas, each with the '?' it holds; the scan
// starts at from and stops after the bracket that closes the one opened before from (or at the end,
// or at a keyword at depth 0 when stopWord is given). Quoted texts and names are skipped whole.
struct Item {
    QString text;
    // Counted outside quotes, at any bracket depth: coalesce(?, ?) is one item with two marks.
    int marks = 0;
};
// With inBracket, the closing bracket at depth 0 ends the scan and the position after it is
// returned, where the next row group is looked for; marksAfter is not written on that path. Every
// other ending returns the end of the statement, with the '?' from a stop word onward counted into
// marksAfter.
qsizetype scanItems(const QString& sql, qsizetype from, bool inBracket, const QString& stopWord,
                    QList<Item>* items, int* marksAfter) {
    int depth = 0;
    Item cur;
    qsizetype i = from;
    auto flush = [&] {
        cur.text = cur.text.trimmed();
        items->append(cur);
        cur = Item();
    };
    for (; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const qsizetype start = i;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == c) {
                    // A doubled quote is a quote inside the text: 'it''s, ?' stays one text, and
                    // its comma and '?' count for nothing.
                    if (i + 1 < sql.size() && sql[i + 1] == c) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            cur.text += sql.mid(start, i - start + 1);
            continue;
        }
        if (c == '?') ++cur.marks;
        if (c == '(') ++depth;
        if (c == ')') {
            if (depth == 0 && inBracket) {
                flush();
                return i + 1;
            }
            --depth;
        }
        if (depth == 0 && c == ',') {
            flush();
            continue;
        }
        // The stop word has to stand alone: a column called where_id or somewhere does not end the
        // list.
        if (depth == 0 && !stopWord.isEmpty() && (i == 0 || !isIdentChar(sql[i - 1])) &&
            sql.mid(i, stopWord.size()).compare(stopWord, Qt::CaseInsensitive) == 0 &&
            (i + stopWord.size() >= sql.size() || !isIdentChar(sql[i + stopWord.size()]))) {
            flush();
            break;
        }
        cur.text += c;
    }
    // A scan that ran to the end still holds its last item; a stop word has flushed it already.
    if (i >= sql.size()) flush();
    // Whatever follows holds values that go into no column as they stand.
    int rest = 0;
    for (qsizetype j = i; j < sql.size(); ++j) {
        const QChar c = sql[j];
        if (c == '\'' || c == '"') {
            for (++j; j < sql.size() && sql[j] != c; ++j) {
            }
            continue;
        }
        if (c == '?') ++rest;
    }
    if (marksAfter) *marksAfter = rest;
    return sql.size();
}

// Goes through the same scan as the mapping, so that planFor can compare the two totals.
int countMarks(const QString& text) {
    QList<Item> items;
    int after = 0;
    scanItems(text, 0, false, QString(), &items, &after);
    int n = 0;
    for (const Item& it : items)
        n += it.marks;
    return n;
}

// A bare '?' takes the column at its item's position; any other item gives an empty name for each
// '?' it holds. Columns a, b with items ?, ?+1 give a and an empty name. The empty names keep
// later parameters in step.
void mapItems(const QList<Item>& items, const QStringList& columns, QVector<QString>* out) {
    for (int k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.marks == 1 && it.text == QLatin1String("?") && k < columns.size()) {
            *out << columns[k];
        } else {
            for (int m = 0; m < it.marks; ++m)
                *out << QString();
        }
    }
}

WritePlan planFor(const QString& sql) {
    // A column list holding quotes, brackets or a '?' does not match, and the insert then ends up
    // in unmapped.
    static const QRegularExpression insertRe(
        QStringLiteral("^\\s*insert\\s+into\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^()'\"?]*)\\)\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression valuesRe(QStringLiteral("\\Gvalues\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nextGroupRe(QStringLiteral("\\G\\s*,\\s*\\("));
    static const QRegularExpression updateRe(
        QStringLiteral("^\\s*update\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+set\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writeRe(QStringLiteral("^\\s*(insert|update)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    WritePlan plan;
    if (!writeRe.match(sql).hasMatch()) return plan;
    plan.write = true;
    const int total = countMarks(sql);
    // The fallback for a write whose shape is not understood: with the table and all columns
    // empty, its texts are still checked for characters but not for width.
    auto unmapped = [&] {
        plan.table.clear();
        plan.columns = QVector<QString>(total);
        return plan;
    };
    if (const QRegularExpressionMatch m = insertRe.match(sql); m.hasMatch()) {
        plan.table = m.captured(1);
        QStringList columns;
        for (const QString& c : m.captured(2).split(','))
            columns << c.trimmed();
        qsizetype at = m.capturedEnd(0);
        QRegularExpressionMatch v = valuesRe.match(sql, at);
        if (!v.hasMatch()) return unmapped(); // insert ... select
        at = v.capturedEnd(0);
        // Each pass reads one row group: (a, b) values (?, ?), (?, ?) gives the columns a, b, a,
        // b.
        for (;;) {
            QList<Item> items;
            int after = 0;
            at = scanItems(sql, at, true, QString(), &items, &after);
            mapItems(items, columns, &plan.columns);
            const QRegularExpressionMatch g = nextGroupRe.match(sql, at);
            if (!g.hasMatch()) break;
            at = g.capturedEnd(0);
        }
        // An upsert's own values (on conflict ... set) go into no column as they stand here.
        const int mapped = int(plan.columns.size());
        for (int k = mapped; k < total; ++k)
            plan.columns << QString();
        // A total that differs from the whole statement's means the pairing has slipped, and a
        // text could be measured against the wrong column, so no column is used.
        if (plan.columns.size() != total) return unmapped();
        return plan;
    }
    if (const QRegularExpressionMatch m = updateRe.match(sql); m.hasMatch()) {
        plan.table = m.captured(1);
        QList<Item> items;
        int after = 0;
        scanItems(sql, m.capturedEnd(0), false, QStringLiteral("where"), &items, &after);
        for (const Item& it : items) {
            // The first '=' divides column from value. In s.name = ? the column becomes name,
            // without its prefix; in n = n + ? the value is no bare '?', so the parameter gets an
            // empty name.
            const qsizetype eq = it.text.indexOf('=');
            const QString column = eq > 0 ? it.text.left(eq).trimmed() : QString();
            const QString value = eq > 0 ? it.text.mid(eq + 1).trimmed() : QString();
            if (it.marks == 1 && value == QLatin1String("?") && !column.isEmpty()) {
                plan.columns << column.mid(column.lastIndexOf('.') + 1);
            } else {
                for (int k = 0; k < it.marks; ++k)
                    plan.columns << QString();
            }
        }
        // The '?' from where onward are bound after those of the set list and belong to
        // conditions.
        for (int k = 0; k < after; ++k)
            plan.columns << QString();
        if (plan.columns.size() != total) return unmapped();
        return plan;
    }
    return unmapped();
}

const WritePlan& cachedPlan(const QString& sql) {
    static QMutex mutex;
    static QHash<QString, WritePlan> plans;
    QMutexLocker lock(&mutex);
    auto it = plans.constFind(sql);
    if (it == plans.constEnd()) {
        // Statements are built from code: the set stays small. A runaway one is not kept.
        if (plans.size() > 20000) plans.clear();
        it = plans.insert(sql, planFor(sql));
    }
    return *it;
}

// The text as the operator can recognise it in a message: its beginning, broken characters shown
// as a question mark.
QString shown(const QString& text) {
    QString s;
    // Each UTF-16 unit read adds one unit to s, so comparing the sizes at the end tells whether
    // something was left out. A pair that starts as the twentieth unit is kept whole, which makes
    // 21.
    for (qsizetype i = 0; i < text.size() && s.size() < 20; ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            s += c;
            s += text[++i];
        } else if (c.unicode() == 0 || c.isSurrogate() || c.unicode() < 0x20) {
            s += '?';
        } else {
            s += c;
        }
    }
    if (s.size() < text.size()) s += QStringLiteral("…");
    return s;
}

// The first NUL or unpaired surrogate decides the message; a null result means there is neither.
// Other control characters pass here, although the messages show them as question marks.
QString characterRefusal(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0)
            return QStringLiteral("“%1”中含有空字符，不能保存，请删除后重新输入！").arg(shown(text));
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Whole pairs were stepped over above, so a surrogate reached here lacks its other half.
        if (c.isSurrogate())
            return QStringLiteral("“%1”中含有无效的字符，不能保存，请删除后重新输入！").arg(shown(text));
    }
    return QString();
}
} // namespace

void SetDeclaredWidthLookup(DeclaredWidthLookup lookup) {
    g_lookup.store(lookup);
}

int DeclaredTextWidth(const QString& table, const QString& column) {
    const DeclaredWidthLookup lookup = g_lookup.load();
    return lookup ? lookup(table, column) : 0;
}

qsizetype TextCharacters(const QString& text) {
    // Starts from the UTF-16 units and takes one off per pair: a letter followed by a pair is 3
    // units and 2 characters.
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

QString WrittenTextRefusal(const QString& table, const QString& column, const QString& text) {
    if (QString r = characterRefusal(text); !r.isEmpty()) return r;
    // An empty name means the value goes into no known column, so no width applies to it.
    const int width = table.isEmpty() || column.isEmpty() ? 0 : DeclaredTextWidth(table, column);
    if (width <= 0) return QString();
    const qsizetype n = TextCharacters(text);
    if (n <= width) return QString();
    return QStringLiteral("“%1”太长：此项最多 %2 个字符，输入了 %3 个字符，请改短后重新保存！")
        .arg(shown(text))
        .arg(width)
        .arg(n);
}

QString CutToColumn(const QString& table, const QString& column, const QString& text) {
    const int width = DeclaredTextWidth(table, column);
    // A text never has more characters than units, so one with no more units than the width fits
    // without being counted.
    if (width <= 0 || text.size() <= width) return text;
    qsizetype chars = 0, i = 0;
    // i moves by units and chars by characters: with width 2, a letter, a pair and a letter are
    // cut at i = 3, just after the pair.
    while (i < text.size() && chars < width) {
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        ++chars;
    }
    return text.left(i);
}

void CheckWrittenTexts(const QString& sql, const QVariantList& params) {
    if (params.isEmpty()) return;
    bool anyText = false;
    // Without a text among the parameters there is nothing to check, and the plan need not be
    // looked up.
    for (const QVariant& v : params)
        if (v.typeId() == QMetaType::QString) {
            anyText = true;
            break;
        }
    if (!anyText) return;
    const WritePlan& plan = cachedPlan(sql);
    if (!plan.write) return;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (v.typeId() != QMetaType::QString || v.isNull()) continue;
        // A parameter beyond the '?' found gets an empty name and is checked for its characters
        // only.
        const QString column = i < plan.columns.size() ? plan.columns.at(i) : QString();
        const QString refusal = WrittenTextRefusal(plan.table, column, v.toString());
        if (!refusal.isEmpty()) throw TextRefused(refusal);
    }
}
