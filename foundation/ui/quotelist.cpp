/*
 * Keeps a quotation list as a tab that is added once and then only shown or hidden. showRows loads
 * a result and lets its row count decide whether the tab is visible; a double-click sends the
 * row's price out through priceTaken.
 */
#include "quotelist.h"
#include "listwindow.h"
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TQuoteList::TQuoteList(QTabWidget* pages)
    : QWidget(pages), m_pages(pages), m_grid(new QTableView(this)), m_model(new ListModel(this)) {
    setObjectName("cxTabQuote");
    m_grid->setObjectName("gridQuotes");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid);
    m_model->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                         {"bjrq", QStringLiteral("报价日期"), 90},
                         {"bj", QStringLiteral("报价"), 80, "￥,0.00"},
                         {"g_jj", QStringLiteral("预设进价"), 80, "￥,0.00"},
                         {"g_sj", QStringLiteral("预设售价"), 80, "￥,0.00"},
                         {"u_name", QStringLiteral("报价人"), 70},
                         {"note", QStringLiteral("备注"), 140}});
    m_grid->setModel(m_model);
    // Hides by position, so id has to stay the first column of the list above.
    m_grid->setColumnHidden(0, true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The price is read by field name from the clicked row, so a double-click on any of its
        // cells gives the same value.
        if (i.isValid()) emit priceTaken(Decimal::fromVariant(m_model->value(i.row(), "bj")));
    });
    m_pages->addTab(this, QStringLiteral("报价记录"));
    // indexOf finds the page only after addTab, so the hiding has to follow it.
    m_pages->setTabVisible(m_pages->indexOf(this), false);
}

int TQuoteList::showRows(QSqlQuery rows) {
    m_model->load(rows);
    const int n = m_model->rowCount();
    m_pages->setTabVisible(m_pages->indexOf(this), n > 0);
    return n;
}

void TQuoteList::setPriceColumns(bool salesPrice, bool purchasePrice) {
    m_grid->setColumnHidden(m_model->columnOf("g_sj"), !salesPrice);
    m_grid->setColumnHidden(m_model->columnOf("g_jj"), !purchasePrice);
}
