/*
 * Lets the user pick one supplier or customer for one or more name boxes that share a panel and
 * grid. The box used last is the current one: its text filters the grid, and the taken party's
 * name is written back to it. The party's code is held apart from the text and handed on through
 * onPicked.
 */
#include "partypanel.h"
#include "commonroutines.h"
#include "datamodule.h"
#include "datasource.h"
#include "errorhandler.h"
#include "gridkit.h"
#include "listwindow.h"
#include "statframe.h"
#include "uikit.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>

PartyPanel::PartyPanel(QWidget* owner, QLineEdit* box, QAbstractButton* opener, QWidget* panel,
                       QTableView* grid, QAbstractButton* ok, QAbstractButton* exit, bool suppliers,
                       bool withContacts)
    : QObject(owner), m_owner(owner), m_box(box), m_panel(panel), m_grid(grid), m_suppliers(suppliers) {
    // The prefix selects the field names, such as "ghs_name" or "kh_name"; filter and take build
    // the same prefix and must stay in step with these columns.
    const QString p = suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    QList<SourceColumn> cols{
        SourceColumn(p + "_sn", QStringLiteral("编号"), 80),
        SourceColumn(p + "_name", suppliers ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"),
                     180)};
    if (withContacts)
        cols << SourceColumn(p + "_lxr", QStringLiteral("联系人"), 80)
             << SourceColumn(p + "_tele", QStringLiteral("联系电话"), 100)
             << SourceColumn(p + "_address", QStringLiteral("联系地址"), 160);
    m_model.setColumns(SourceGridColumns(cols));
    BindGrid(grid, &m_model, m_model.columns());
    panel->hide();
    bindBox(box, opener);
    // takesNone is read at the click, so the owner can still set it after construction.
    ConnectGuarded(ok, &QAbstractButton::clicked, this, [this] { take(takesNone); });
    ConnectGuarded(grid, &QTableView::doubleClicked, this, [this] { take(); });
    connect(exit, &QAbstractButton::clicked, panel, &QWidget::hide);
}

void PartyPanel::addBox(QLineEdit* box, QAbstractButton* opener) {
    bindBox(box, opener);
}

void PartyPanel::bindBox(QLineEdit* box, QAbstractButton* opener) {
    InstallSearchKeyFilter(box);
    if (opener)
        connect(opener, &QAbstractButton::clicked, this, [this, box] {
            // The box has to become current before a party is picked, or the name would land in
            // the box used before.
            m_box = box;
            m_panel->show();
            m_panel->raise();
        });
    connect(box, &QLineEdit::textEdited, this, [this, box] {
        m_box = box;
        // Edited text no longer stands for the party taken, so its code is dropped. textEdited
        // fires for typing but not for setText, so take and clear do not come back here.
        m_sn.clear();
        Guard([this] { filter(); });
        m_panel->show();
        m_panel->raise();
    });
}

void PartyPanel::load() {
    QuerySlot& slot = m_suppliers ? OpenSupplierListForOperator() : OpenCustomerListForOperator();
    m_model.load(slot.query());
    // The filter is applied again because the box may already hold text.
    filter();
}

void PartyPanel::filter() {
    const QString p = m_suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    m_model.setSearch(SearchForm(m_box->text().trimmed()), {p + "_name", p + "_jm", p + "_sn"});
    FocusFirstRow(m_grid, m_model);
}

void PartyPanel::clear() {
    m_sn.clear();
    m_box->clear();
    filter();
}

bool PartyPanel::take(bool allowEmpty) {
    const int r = FocusedRow(m_grid, m_model);
    if (r < 0 && !allowEmpty) return false;
    const QString p = m_suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    // Code and name are both set before onPicked runs, since its handler may read sn(). With no
    // row and allowEmpty, both become empty and the handler still runs.
    m_sn = r < 0 ? QString() : m_model.text(r, p + "_sn");
    m_box->setText(r < 0 ? QString() : m_model.text(r, p + "_name"));
    m_panel->hide();
    if (onPicked) onPicked();
    return true;
}
