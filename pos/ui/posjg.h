#pragma once
// "解挂": the held sales of a period, by member, with their lines; the chosen one goes back onto
// the sale screen (F5), is deleted (F3) or the lists are printed. The sale screen hands its open
// sale over before it shows the window and reloads it afterwards.
#include "basewindow.h"
#include "core/heldsales.h"
#include "listreport.h"

namespace Ui {
class TF_Posjg;
}
class OpenSale;

class TF_Posjg : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posjg(QWidget* parent = nullptr);
    ~TF_Posjg() override;
    void setSale(OpenSale* sale) { m_sale = sale; }
    // The salesman of the sale last taken up.
    QString resumedSalesman() const { return m_salesman; }

public slots:
    void btnCxClick();
    void btnJgClick();
    void btnDeleClick();
    void printSummary();
    void printDetail();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showLines();
    void previewList(const QString& title, const QList<ListReportColumn>& columns, const ReportDataSet& rows);
    QString chosen() const;
    Ui::TF_Posjg* ui;
    OpenSale* m_sale = nullptr;
    QList<HeldSale> m_held;
    QString m_salesman;
};
