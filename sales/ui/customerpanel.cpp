/*
 * Connects the customer box, list and buttons of an entry window, which it knows only by pointers.
 * The choice itself is kept in session().CurCustomerSn, where the code that reads the document
 * header finds it. reload() supplies the rows, edited() drops the choice and filters, and take()
 * makes a new one.
 */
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

QStringList CustomerSearchFields() {
    return {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"};
}

TCustomerPanel::TCustomerPanel(const CustomerPanelParts& parts, const QStringList& searchFields,
                               bool trimTyped, QObject* parent)
    : QObject(parent), m_parts(parts), m_fields(searchFields), m_trim(trimTyped),
      m_list(new ListModel(this)) {
    BindGrid(m_parts.grid, m_list, CustomerListColumns());
    ConnectGuarded(m_parts.open, &QAbstractButton::clicked, this, [this] { edited(); });
    ConnectGuarded(m_parts.ok, &QAbstractButton::clicked, this, [this] { take(); });
    connect(m_parts.close, &QAbstractButton::clicked, m_parts.panel, &QWidget::hide);
    // textEdited, not textChanged: the setText() in take() would otherwise call edited(), which
    // clears the customer and shows the panel again.
    ConnectGuarded(m_parts.name, &QLineEdit::textEdited, this, [this] { edited(); });
    ConnectGuarded(m_parts.grid, &QTableView::doubleClicked, this, [this] { take(); });
    // This box reacts to changes made by code as well, and its text is searched untrimmed whatever
    // m_trim says.
    if (m_parts.key)
        connect(m_parts.key, &QLineEdit::textChanged, this,
                [this](const QString& t) { m_list->setSearch(t, m_fields); });
}

bool TCustomerPanel::isOpen() const {
    return m_parts.panel->isVisible();
}

void TCustomerPanel::reload() {
    QuerySlot& customers = OpenCustomerList();
    // The slot is needed only while the model loads and is closed right after.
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
    // Without a focus the row is -1 and becomes 0. That row exists because an empty list has
    // already returned.
    const int r = std::max(0, m_parts.grid->currentIndex().row());
    m_parts.name->setText(m_list->text(r, "kh_name"));
    session().CurCustomerSn = m_list->text(r, "kh_sn");
    m_parts.panel->hide();
    // Comes after CurCustomerSn is set, since the customer is not passed to FillSalesmanCombo() as
    // an argument.
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(m_parts.handlers, users);
    }
}

bool TCustomerPanel::panelKey(int key) {
    if (!isOpen()) return false;
    switch (key) {
    case Qt::Key_F5:
        // Clicking the button sends the key through the same guarded handler as the mouse. The key
        // counts as used even when the list is empty.
        m_parts.ok->click();
        return true;
    case Qt::Key_F2:
        // Without a search box F2 is not used up, so the window can give it its own meaning.
        if (!m_parts.key) return false;
        m_parts.key->setFocus();
        return true;
    case Qt::Key_Escape:
        m_parts.panel->hide();
        return true;
    default:
        return false;
    }
}
