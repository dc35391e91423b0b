/*
 * Drives a supplier drop-down over widgets that the owning page supplies. Typed text goes through
 * edited(), which shows the panel and filters the list; take() writes the focused row's name back
 * to the field and, if the rules say so, its code to the session. edited() does not read the
 * suppliers itself, so the list must have been loaded, normally by reload(), before there is
 * anything to take. Add and modify end in changed(), which runs the page's callback or else
 * reloads.
 */
#include "supplierpanel.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "ghsgl.h"
#include "gridkit.h"
#include "listmodel.h"
#include "rights.h"
#include "session.h"
#include "uikit.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

QList<ColumnSpec> SupplierListColumns() {
    return {{.field = "ghs_sn", .caption = QStringLiteral("编号"), .width = 70},
            {.field = "ghs_name", .caption = QStringLiteral("供货商名称"), .width = 150},
            {.field = "ghs_lxr", .caption = QStringLiteral("联系人"), .width = 70},
            {.field = "ghs_tele", .caption = QStringLiteral("联系电话"), .width = 90},
            {.field = "ghs_address", .caption = QStringLiteral("联系地址"), .width = 150}};
}

const QStringList& SupplierSearchFields() {
    static const QStringList f{"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"};
    return f;
}

TSupplierPanel::TSupplierPanel(const SupplierPanelParts& parts, const SupplierPanelRules& rules,
                               QObject* parent)
    : QObject(parent), m_parts(parts), m_rules(rules), m_list(new ListModel(this)) {
    BindGrid(m_parts.grid, m_list, m_rules.columns);
    ConnectGuarded(m_parts.ok, &QAbstractButton::clicked, this, [this] { take(); });
    ConnectGuarded(m_parts.grid, &QTableView::doubleClicked, this, [this] { take(); });
    connect(m_parts.close, &QAbstractButton::clicked, m_parts.panel, &QWidget::hide);
    if (m_parts.open) {
        ConnectGuarded(m_parts.open, &QAbstractButton::clicked, this, [this] { edited(); });
        // textEdited fires for typing only, not for setText, so take() can write the name without
        // opening the panel again.
        ConnectGuarded(m_parts.name, &QLineEdit::textEdited, this, [this] { edited(); });
    }
    if (m_parts.key)
        ConnectGuarded(m_parts.key, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_list->setSearch(m_rules.trimTyped ? t.trimmed() : t, SupplierSearchFields());
        });
    if (m_parts.add) ConnectGuarded(m_parts.add, &QAbstractButton::clicked, this, [this] { add(); });
    if (m_parts.modify) ConnectGuarded(m_parts.modify, &QAbstractButton::clicked, this, [this] { modify(); });
}

bool TSupplierPanel::isOpen() const {
    return m_parts.panel->isVisible();
}

void TSupplierPanel::reload() {
    // Only the suppliers this operator may deal with.
    QuerySlot& suppliers = OpenSupplierListForOperator();
    m_list->load(suppliers.query());
    suppliers.close();
}

void TSupplierPanel::edited() {
    // Runs first, so the page can still prepare the list or the field before they are used below.
    if (m_opening) m_opening();
    // The typed text names no supplier until one is taken.
    if (m_rules.picksCurrent && m_parts.name->isModified()) session().CurSupplierSn.clear();
    m_parts.panel->show();
    if (m_rules.clearKey && m_parts.key) {
        // Blocked so that emptying the box does not set a filter of its own; the one filter comes
        // from the field's text below.
        const QSignalBlocker quiet(m_parts.key);
        m_parts.key->clear();
    }
    QString typed = m_parts.name->text();
    if (m_rules.trimTyped) typed = typed.trimmed();
    // Compared trimmed even when trimTyped is off, so a listed text with stray blanks still opens
    // the full list.
    if (m_rules.allTexts.contains(typed.trimmed())) typed.clear();
    m_list->setSearch(typed, SupplierSearchFields());
}

void TSupplierPanel::take() {
    if (m_list->rowCount() == 0) return;
    // FocusedRow is negative without a focus; max turns -1 into row 0, the first listed supplier.
    const int r = std::max(0, FocusedRow(m_parts.grid, *m_list));
    m_parts.name->setText(m_list->text(r, "ghs_name"));
    if (m_rules.picksCurrent) {
        // Marks the text as the taken supplier's, so opening the panel by the button alone keeps
        // the session's code.
        m_parts.name->setModified(false);
        session().CurSupplierSn = m_list->text(r, "ghs_sn");
    }
    m_parts.panel->hide();
    if (m_taken) m_taken();
}

void TSupplierPanel::add() {
    if (!HasRight("qtcz", 2)) return;
    WindowRegistry::showModal<TF_Ghsgl_Add>();
    changed();
}

void TSupplierPanel::modify() {
    if (!HasRight("qtcz", 2) || m_list->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(m_parts.grid, *m_list));
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    form.setParty(m_list->text(r, "ghs_sn"));
    Modal().run(form);
    changed();
}

void TSupplierPanel::changed() {
    if (m_changed)
        m_changed();
    else
        reload();
}

bool TSupplierPanel::key(int key) {
    // A closed panel leaves its keys to the page.
    if (!isOpen()) return false;
    const auto press = [](QAbstractButton* b) {
        if (b->isVisible()) b->click();
        // True even for a hidden button, so the key is used up without a click.
        return true;
    };
    switch (key) {
    case Qt::Key_F5:
        Guard([this] { take(); });
        return true;
    case Qt::Key_Escape:
        m_parts.panel->hide();
        return true;
    case Qt::Key_F2:
        if (!m_parts.key) return false;
        m_parts.key->setFocus();
        return true;
    case Qt::Key_F8:
        return m_parts.add && press(m_parts.add);
    case Qt::Key_F9:
        return m_parts.modify && press(m_parts.modify);
    default:
        return false;
    }
}
