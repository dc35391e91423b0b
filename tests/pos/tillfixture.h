#pragma once
// The sale screen logged in and shown headless, with the counter's shop, a member and a second
// cashier, for the windows the screen's menu opens. Receipts and slips print into PDF files.
#include "core/posfk.h"
#include "pdfprinting.h"
#include "posfixture.h"
#include "ui/posxs.h"
#include <QTemporaryDir>
#include <memory>

class TillTest : public PosTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void login(const QString& name = "admin");
    QWidget* input();
    void scan(const QString& text);
    // Runs the menu entry of the sale screen.
    void menu(const char* action);
    // Pays the goods as one sale in cash (or the given payment) through the counter rules, as that
    // cashier; returns its number.
    QString paySale(const QStringList& keys, PosPayment p, const QString& card = QString(),
                    const QString& cashier = "admin");
    QString payCash(const QStringList& keys, const char* tendered, const QString& card = QString(),
                    const QString& cashier = "admin");

    std::unique_ptr<TF_Posxs> screen;
    std::unique_ptr<QTemporaryDir> pdfDir;
    std::unique_ptr<PdfPrinting> printer;
};

QString n(const char* v);

// Readable failures of text comparisons.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
