#pragma once
// The counter receipt: printXp prints a paid sale's receipt on the template its paper width picks,
// and the reprint window "补打当天小票" lists today's receipts and shows the chosen one again.
#include "basewindow.h"
#include <QList>

class Report;
namespace Ui {
class TF_Posxp_Bd;
}

// Loads the receipt template and hands it the sale's variables and lines.
void PreparePosReceipt(Report& report, const QString& docNo);
// Prints the receipt the given number of times without a print dialog, one pass of the report per
// copy. False when a pass failed (the reason in *error).
bool printXp(const QString& docNo, int copies, QString* error = nullptr);
// After payment: the receipt printed, a failure told to the cashier (the sale is stored whatever the
// printer does).
void PrintPaidReceipt(const QString& docNo, int copies);
// The receipt in the preview, from which it can be printed.
void previewXp(const QString& docNo, QWidget* parent = nullptr);

class TF_Posxp_Bd : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posxp_Bd(QWidget* parent = nullptr);
    ~TF_Posxp_Bd() override;

public slots:
    void btnPrintClick();

protected:
    void FormActivate() override;

private:
    void loadLines();
    QString currentDoc() const;
    Ui::TF_Posxp_Bd* ui;
};
