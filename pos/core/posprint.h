#pragma once
// The receipt print settings (the one row of jxc_posprint) and what a counter receipt hands its
// template: the variables of the sale, its member and the settings, and the lines.
#include <QList>
#include <QPair>
#include <QString>

struct PosPrintSettings {
    bool printAfterPay = false; // pp_zjdy
    bool openDrawer = false;    // pp_dkqx
    bool autoCut = false;       // pp_zdqz
    int printMode = 0;          // pp_dyfs
    int printer = 0;            // pp_dyj
    int paperWidth = -1;        // pp_kd: 0 58 mm, 1 80 mm, -1 not set (wide)
    QString title1, title2, footer1, footer2;
    QString blankLines = QStringLiteral("2"); // pp_khs
    QString copies = QStringLiteral("1");     // pp_fs
    bool memberInfo = false, payInfo = false, amountInWords = false, noteInfo = true;
};

// The stored row; the defaults above when there is none.
PosPrintSettings LoadPosPrintSettings();
// Replaces the row in one transaction: texts trimmed, empty blank lines "5" and copies "1".
void SavePosPrintSettings(PosPrintSettings s);

// Templates by paper width: only a width of 0 takes the 58 mm ones.
QString PosReceiptTemplate(); // "posxp58" or "posxp"
QString PosSlipTemplate();    // "jbxp58" or "jbxp"

// The receipt's variables in the template's names, each the text to print.
QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo);
// The statement (and its parameter) of the receipt's lines with their goods' names, units, specs
// and colours, in id order.
QString PosReceiptLinesSql();
