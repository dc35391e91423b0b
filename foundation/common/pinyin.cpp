#include "pinyin.h"
#include "dataaccess.h"
#include "numbering.h"
#include <QtGlobal>
#include <cerrno>
#include <iconv.h>

namespace {
// One converter per thread: an iconv descriptor keeps shift state and must not be shared.
class GbkConverter {
public:
    GbkConverter() : m_cd(iconv_open("GBK", "UTF-8")) {
        if (!ok())
            qWarning("pinyin: the system has no UTF-8 to GBK converter; Chinese names get no initials");
    }
    ~GbkConverter() {
        if (ok()) iconv_close(m_cd);
    }
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    // The GBK bytes of the text. A character that GBK cannot hold is left out: it has no pinyin
    // initial anyway, and it must not cut the rest of the name off.
    QByteArray convert(const QString& text) {
        QByteArray in = text.toUtf8();
        if (!ok()) return asciiOnly(in);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(in.size() + 16, '\0');
        char* inp = in.data();
        size_t inLeft = size_t(in.size());
        char* outp = out.data();
        size_t outLeft = size_t(out.size());
        while (inLeft > 0) {
            if (iconv(m_cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1)) break;
            if (errno == E2BIG) {
                const qsizetype used = outp - out.data();
                out.resize(out.size() * 2);
                outp = out.data() + used;
                outLeft = size_t(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL: skip the one character iconv stopped at.
            const size_t len = qMin(utf8Length(uchar(*inp)), inLeft);
            inp += len;
            inLeft -= len;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(outp - out.data());
        return out;
    }

private:
    bool ok() const { return m_cd != iconv_t(-1); }
    static size_t utf8Length(uchar lead) {
        if (lead >= 0xF0) return 4;
        if (lead >= 0xE0) return 3;
        if (lead >= 0xC0) return 2;
        return 1;
    }
    static QByteArray asciiOnly(const QByteArray& utf8) {
        QByteArray out;
        for (char c : utf8)
            if (uchar(c) < 0x80) out += c;
        return out;
    }
    iconv_t m_cd;
};

struct InitialRange {
    char letter;
    unsigned from, to;
};
// First-level GB2312 characters, ordered by pinyin; there are no initials I, U and V.
constexpr InitialRange kRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD188}, {'Y', 0xD189, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};
} // namespace

QString GetPinyinInitial(unsigned char lead, unsigned char trail) {
    const unsigned v = unsigned(lead) * 256 + trail;
    for (const InitialRange& r : kRanges)
        if (v >= r.from && v <= r.to) return QString(QLatin1Char(r.letter));
    return QString();
}

QString GetPinyinCodeOfGbk(const QByteArray& gbk) {
    QString code;
    const qsizetype n = gbk.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(gbk[i]);
        if (b < 0x81 || b == 0xFF) {
            // A single-byte sign (blank, hyphen, dot, the euro sign 0x80 ...) is consumed on its own
            // and gives nothing: taking it with the next byte would swallow the character after it
            // ("OPPO R9", "充值卡€50"). Two-byte characters lead with 0x81 to 0xFE.
            if (b >= '0' && b <= '9')
                code += QLatin1Char(char(b));
            else if (b >= 'A' && b <= 'Z')
                code += QLatin1Char(char(b));
            else if (b >= 'a' && b <= 'z')
                code += QLatin1Char(char(b - 'a' + 'A'));
            ++i;
        } else if (i + 1 < n) {
            code += GetPinyinInitial(b, uchar(gbk[i + 1]));
            i += 2;
        } else {
            ++i; // a lead byte without its trail byte
        }
    }
    return code;
}

QString GetPinyinCode(const QString& name) {
    thread_local GbkConverter converter;
    return GetPinyinCodeOfGbk(converter.convert(name));
}

void FixGoodsClassCodes(int gcCid, const ClassCodeFn& newClassCode) {
    QSqlQuery q = SelectSql("select gc_name from jxc_goodsclass where gc_cid=?", {gcCid});
    if (!q.next()) return;
    const QString name = ValueText(q.value(0));
    q.finish();
    const QString classCode = newClassCode(gcCid);
    RunSql("update jxc_goodsclass set gc_sn=?, gc_jm=? where gc_cid=?",
           {classCode, GetPinyinCode(name), gcCid});
}

void FixGoodsClassCodes(int gcCid) {
    FixGoodsClassCodes(gcCid, [](int cid) { return GetNewClassCode(cid); });
}

void SetGoodsClassName(int gcCid, const QString& name) {
    RunSql("update jxc_goodsclass set gc_name=?, gc_jm=? where gc_cid=?", {name, GetPinyinCode(name), gcCid});
}
