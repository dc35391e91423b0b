#include "customerpanel.h"
#include "docfields.h"
#include "errorhandler.h"
#include "gridkit.h"
#include "listmodel.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

QList<ColumnSpec> CustomerListColumns() {
    return {{"kh_sn", QStringLiteral("编号"), 70},
            {"kh_name", QStringLiteral("客户名称"), 150},
            {"kh_lxr", QStringLiteral("联系人"), 70},
            {"kh_tele", QStringLiteral("联系电话"), 90},
            {"kh_address", QStringLiteral("联系地址"), 150}};
}

TCustomerPanel::TCustomerPanel(const CustomerPanelParts& parts, const QStringList& searchFields,
                               bool trimTyped, QObject* parent)
    : QObject(parent), m_parts(parts), m_fields(searchFields), m_trim(trimTyped),
      m_list(new ListModel(this)) {
    BindGrid(m_parts.grid, m_list, CustomerListColumns());
    connect(m_parts.open, &QAbstractButton::clicked, this, [this] { Guard([this] { edited(); }); });
    connect(m_parts.ok, &QAbstractButton::clicked, this, [this] { Guard([this] { take(); }); });
    connect(m_parts.close, &QAbstractButton::clicked, m_parts.panel, &QWidget::hide);
    connect(m_parts.name, &QLineEdit::textEdited, this, [this] { Guard([this] { edited(); }); });
    connect(m_parts.grid, &QTableView::doubleClicked, this, [this] { Guard([this] { take(); }); });
}

bool TCustomerPanel::isOpen() const {
    return m_parts.panel->isVisible();
}

void TCustomerPanel::reload() {
    QuerySlot& customers = OpenCustomerList();
    m_list->load(customers.query());
    customers.close();
}

void TCustomerPanel::edited() {
    session().CurCustomerSn.clear();
    m_parts.panel->show();
    const QString typed = m_parts.name->text();
    m_list->setSearch(m_trim ? typed.trimmed() : typed, m_fields);
}

void TCustomerPanel::take() {
    if (m_list->rowCount() == 0) return;
    const int r = std::max(0, m_parts.grid->currentIndex().row());
    m_parts.name->setText(m_list->text(r, "kh_name"));
    session().CurCustomerSn = m_list->text(r, "kh_sn");
    m_parts.panel->hide();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(m_parts.handlers, users);
    }
}
