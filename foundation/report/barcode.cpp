/*
 * Turns a string into a row of dark and light modules with libzint and paints that row as filled
 * rectangles. EncodeBarcode checks the data, runs the encoder and copies the bits and readable
 * text into a BarcodeSymbol, so nothing of zint outlives the call. PaintBarcode needs only that
 * struct: the quiet zones chosen while encoding decide the module width and where the EAN digits
 * go. Failures travel as ok false with an error text, and the painter draws a framed placeholder
 * for them.
 */
#include "barcode.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <memory>
#include <zint.h>

namespace {

// Frees the zint symbol on every return of EncodeBarcode after its creation, the error returns
// included.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Compares with ASCII digits, so digits of other scripts are refused, and so is an empty string.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return !s.isEmpty();
}

} // namespace

BarcodeSymbol EncodeBarcode(BarcodeKind kind, const QString& data) {
    BarcodeSymbol sym;
    sym.kind = kind;
    sym.data = data;
    const QString d = data.trimmed();
    int zintKind = BARCODE_CODE128;
    switch (kind) {
    case BarcodeKind::Ean13:
        // Twelve digits get their check digit; thirteen must carry the right one.
        if (!allDigits(d) || (d.size() != 12 && d.size() != 13)) {
            sym.error = QStringLiteral("EAN-13 条码需要 12 或 13 位数字");
            return sym;
        }
        // With the check digit given, the encoder checks it instead of adding one.
        zintKind = d.size() == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
        // EAN-13 has 95 modules, so the full width is 11 + 95 + 7 = 113; the wide left margin also
        // takes the first digit.
        sym.quietLeft = 11;
        sym.quietRight = 7;
        break;
    case BarcodeKind::Ean8:
        if (!allDigits(d) || (d.size() != 7 && d.size() != 8)) {
            sym.error = QStringLiteral("EAN-8 条码需要 7 或 8 位数字");
            return sym;
        }
        zintKind = d.size() == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
        sym.quietLeft = 7;
        sym.quietRight = 7;
        break;
    case BarcodeKind::Code128:
        zintKind = BARCODE_CODE128;
        break;
    case BarcodeKind::Code39:
        zintKind = BARCODE_CODE39;
        break;
    }
    // Only Code 128 and Code 39 can get here empty, as allDigits has already refused an empty EAN.
    if (d.isEmpty()) {
        sym.error = QStringLiteral("条码内容为空");
        return sym;
    }
    std::unique_ptr<zint_symbol, ZintDeleter> z(ZBarcode_Create());
    if (!z) {
        sym.error = QStringLiteral("条码库无法初始化");
        return sym;
    }
    z->symbology = zintKind;
    z->input_mode = UNICODE_MODE;
    const QByteArray utf8 = d.toUtf8();
    const int rc =
        ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // Lower nonzero codes are warnings and still leave a symbol to draw.
    if (rc >= ZINT_ERROR) {
        sym.error = QString::fromUtf8(z->errtxt);
        return sym;
    }
    // A linear symbol has one row of modules, packed eight to a byte.
    const int width = z->width;
    // Bits are read lowest first: module 10 is bit 2 of byte 1.
    sym.bars.resize(width);
    for (int x = 0; x < width; ++x)
        sym.bars[x] = (z->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    sym.humanText = QString::fromUtf8(reinterpret_cast<const char*>(z->text));
    if (sym.humanText.isEmpty()) sym.humanText = d;
    sym.ok = width > 0;
    if (!sym.ok) sym.error = QStringLiteral("条码无法生成");
    return sym;
}

void PaintBarcode(QPainter& painter, const QRectF& rect, const BarcodeSymbol& sym, bool showText,
                  const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    if (!sym.ok) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.drawText(rect, Qt::AlignCenter, sym.data.isEmpty() ? sym.error : sym.data);
        painter.restore();
        return;
    }
    // An EAN-13 in a rect 226 wide gets modules of 226 / 113 = 2 units.
    const int total = sym.quietLeft + int(sym.bars.size()) + sym.quietRight;
    const double module = rect.width() / total;
    const double textH = showText ? fm.height() : 0;
    const double barsBottom = rect.bottom() - textH;
    const bool ean = sym.kind == BarcodeKind::Ean13 || sym.kind == BarcodeKind::Ean8;
    const int n = int(sym.bars.size());

    // Guard bars of EAN symbols reach down between the digit groups.
    auto isGuard = [&](int x) {
        if (!ean) return false;
        // For EAN-13 (n = 95) the guards are modules 0-2, 45-49 and 92-94; for EAN-8 (n = 67) they
        // are 0-2, 31-35 and 64-66.
        if (x < 3 || x >= n - 3) return true;
        const int mid = n / 2;
        return x >= mid - 2 && x <= mid + 2;
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int x = 0; x < n;) {
        if (!sym.bars[x]) {
            ++x;
            continue;
        }
        // Neighbouring dark modules become one rectangle, so no seam shows between them; the run
        // also ends where guard and data bars meet, because their bottoms differ.
        int end = x;
        while (end < n && sym.bars[end] && isGuard(end) == isGuard(x))
            ++end;
        const double left = rect.left() + (sym.quietLeft + x) * module;
        // Without text textH is 0 and the guards end level with the other bars.
        const double bottom = isGuard(x) ? barsBottom + textH / 2 : barsBottom;
        painter.drawRect(QRectF(left, rect.top(), (end - x) * module, bottom - rect.top()));
        x = end;
    }
    if (showText) {
        painter.setPen(Qt::black);
        const double base = rect.left() + sym.quietLeft * module;
        const QRectF textRow(rect.left(), barsBottom, rect.width(), textH);
        QString digits = sym.humanText;
        digits.remove(QRegularExpression("[^0-9]"));
        if (sym.kind == BarcodeKind::Ean13 && digits.size() >= 13) {
            painter.drawText(QRectF(rect.left(), barsBottom, sym.quietLeft * module, textH),
                             Qt::AlignRight | Qt::AlignVCenter, digits.left(1));
            // Six digits of 7 modules make 42; the second group starts after 3 + 42 + 5 = 50
            // modules.
            painter.drawText(QRectF(base + 3 * module, barsBottom, 42 * module, textH), Qt::AlignCenter,
                             digits.mid(1, 6));
            painter.drawText(QRectF(base + 50 * module, barsBottom, 42 * module, textH), Qt::AlignCenter,
                             digits.mid(7, 6));
        } else if (sym.kind == BarcodeKind::Ean8 && digits.size() >= 8) {
            // Four digits of 7 modules make 28; the second group starts after 3 + 28 + 5 = 36.
            painter.drawText(QRectF(base + 3 * module, barsBottom, 28 * module, textH), Qt::AlignCenter,
                             digits.left(4));
            painter.drawText(QRectF(base + 36 * module, barsBottom, 28 * module, textH), Qt::AlignCenter,
                             digits.mid(4, 4));
        } else {
            painter.drawText(textRow, Qt::AlignCenter, sym.humanText);
        }
    }
    painter.restore();
}
