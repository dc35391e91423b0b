/*
 * Turns a voucher's texts and amount into the name and value pairs its printed form takes.
 * VoucherVariables gets the digits from VoucherDigitBoxes and pairs them by index with
 * VoucherBoxNames, so the order of the names decides where each digit is printed.
 */
#include "voucher.h"
#include "settingscache.h"
#include "textutil.h"

const QStringList& VoucherBoxNames() {
    static const QStringList names{
        QStringLiteral("fen"),    QStringLiteral("jiao"),    QStringLiteral("yuan"), QStringLiteral("shi"),
        QStringLiteral("bai"),    QStringLiteral("qian"),    QStringLiteral("wan"),  QStringLiteral("shiwan"),
        QStringLiteral("baiwan"), QStringLiteral("qianwan"), QStringLiteral("yi"),   QStringLiteral("shiyi")};
    return names;
}

Decimal VoucherLargestAmount() {
    return Decimal::fromRaw(9999999999990000LL);
}

VoucherBoxes VoucherDigitBoxes(const Decimal& amount) {
    const int boxes = int(VoucherBoxNames().size());
    VoucherBoxes out;
    out.texts = QStringList(boxes, QString());
    QString text = amount.toString(2);
    // "#.00" writes no zero before the point.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    // For 12.34 the text is now "1234": fen 4, jiao 3, yuan 2, shi 1 and "￥" in bai. The two
    // decimals guarantee the two characters taken below.
    text.remove(QLatin1Char('.'));
    if (text.size() > boxes) {
        out.fits = false;
        return out;
    }
    out.texts[0] = text.right(1);
    text.chop(1);
    out.texts[1] = text.right(1);
    text.chop(1);
    for (int box = 2; box < boxes && !text.isEmpty(); ++box) {
        out.texts[box] = text.right(1);
        text.chop(1);
        // Each round marks the next box and the following digit overwrites the mark, so only the
        // one above the leading digit stays. With all twelve boxes filled there is no mark.
        if (box + 1 < boxes) out.texts[box + 1] = QStringLiteral("￥");
    }
    return out;
}

QList<QPair<QString, QString>> VoucherVariables(const VoucherInput& in) {
    QList<QPair<QString, QString>> vars;
    // The capitals are made from the same two-decimal text as the boxes, so both show the same
    // amount.
    vars << qMakePair(QStringLiteral("bTitle"),
                      SysParams().c_jc + (in.receipt ? QStringLiteral("收款单") : QStringLiteral("付款单")))
         << qMakePair(QStringLiteral("fymc"), in.feeName) << qMakePair(QStringLiteral("fkfs"), in.payAccount)
         << qMakePair(QStringLiteral("sf"), MoneyToChinese(in.amount.toString(2)))
         << qMakePair(QStringLiteral("pnote"), in.note.trimmed())
         << qMakePair(QStringLiteral("uname"), in.handler)
         << qMakePair(QStringLiteral("aname"), in.operatorName)
         << qMakePair(QStringLiteral("kprq"), in.issueDate);
    const VoucherBoxes boxes = VoucherDigitBoxes(in.amount);
    for (int i = 0; i < VoucherBoxNames().size(); ++i)
        vars << qMakePair(VoucherBoxNames().at(i), boxes.texts.at(i));
    return vars;
}
