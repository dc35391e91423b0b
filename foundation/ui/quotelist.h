#pragma once
// The page "报价记录" of the document line editors: the party's first ten quotations of the goods
// (customer quotations in the sales editors, supplier quotations in the purchase editors). The page
// shows only while it has rows; a double-click hands the quoted price to the editor.
//
//   m_quotes = new TQuoteList(ui->cxPage);             // adds the page to the editor's tab widget
//   connect(m_quotes, &TQuoteList::priceTaken, this, [this](Decimal p) { ... });
//   m_quotes->showQuotes(sales::QuoteParty::Supplier, goodsSn, supplierSn);   // at each opening
// The page reads no register itself: the rows come from the PartyQuotes of the subsystem that keeps
// the quotations, found beside the party kind the opener passes, so the kit does not depend on it.
#include "decimal.h"
#include <QSqlQuery>
#include <QWidget>

class ListModel;
class QTabWidget;
class QTableView;

class TQuoteList : public QWidget {
    Q_OBJECT
public:
    // Adds itself as the last page of the tab widget.
    explicit TQuoteList(QTabWidget* pages);
    // Loads the quotations; the page is shown only when there are some. The number of rows.
    template <class Party> int showQuotes(Party party, const QString& goodsSn, const QString& partySn) {
        return showRows(PartyQuotes(party, goodsSn, partySn));
    }
    // The quotation rows (id, bjrq, bj, g_jj, g_sj, u_name, note) into the page.
    int showRows(QSqlQuery rows);
    // "预设售价" only for operators who may see sales prices, "预设进价" for those who may see costs.
    void setPriceColumns(bool salesPrice, bool purchasePrice);
    QTableView* grid() const { return m_grid; }
    ListModel& model() const { return *m_model; }

signals:
    void priceTaken(Decimal price);

private:
    QTabWidget* m_pages;
    QTableView* m_grid;
    ListModel* m_model;
};
