// The invoice registers' actions on their lists: entries added, changed and deleted, rows approved
// and excluded, the balances recomputed, the lists exported and printed.
#include "gridkit.h"
#include "invoicewin.h"
#include "invoicewin_add.h"
#include "invoicewin_js.h"
#include "listreport.h"
#include "report.h"
#include "session.h"
#include "uikit.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {
// Kept in an unnamed namespace, so the constant of the same name in the window's other source
// doesn't clash with it.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

// Tells invoice entries from other pending rows by the side's number prefix. Editing, deleting and
// the menu's enabling all rely on this one test.
int TInvoiceRegister::focusedEntry() const {
    const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
    if (row < 0 || !m_pending->text(row, "gl_djh").startsWith(InvoiceSideOf(m_side).prefix)) return -1;
    return row;
}

void TInvoiceRegister::btn_AddClick() {
    // A new entry takes its party from the last pick, so there must be one before the dialog
    // opens.
    if (m_partySn.isEmpty()) {
        ShowInfo(InvoiceSideOf(m_side).noParty);
        return;
    }
    session().ModuleCode = "add";
    // The id 0 makes the dialog add an entry. ModuleCode is set just for the time the dialog runs
    // and cleared however it ends.
    TInvoiceEntryDialog dlg(m_side, m_partySn, 0, this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    btnSearch2Click();
}

void TInvoiceRegister::btn_ModiClick() {
    // In summary mode the detail grid is hidden and may hold rows of an earlier query, so a
    // focused row there would not be what the user sees.
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("修改操作只能在“明细表”进行。"));
        return;
    }
    const int row = focusedEntry();
    if (row < 0) return;
    session().ModuleCode = "modi";
    // The party comes from the row, since the list can show entries of parties other than the
    // picked one.
    TInvoiceEntryDialog dlg(m_side, m_pending->text(row, "fp_ghskh"), m_pending->text(row, "id").toLongLong(),
                            this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    btnSearch2Click();
}

void TInvoiceRegister::btn_DeleClick() {
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("删除操作只能在“明细表”进行。"));
        return;
    }
    const int row = focusedEntry();
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该发票信息吗！"))) return;
    // The list is read again whether the deletion succeeded or was refused.
    refuse(DeleteInvoiceEntry(m_side, m_pending->text(row, "id").toLongLong()));
    btnSearch2Click();
}

void TInvoiceRegister::btnRChkClick() {
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("审核操作只能在“明细表”进行。"));
        return;
    }
    // Uses FocusedRow rather than focusedEntry, because documents without the invoice prefix can
    // be approved as well.
    const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
    refuse(ApproveInvoiceRow(m_side, m_pending->text(row, "id").toLongLong()));
    btnSearch2Click();
}

void TInvoiceRegister::btn_UnChkClick() {
    if (!m_tab1.detail->isChecked()) {
        ShowInfo(QStringLiteral("排除发票只能在明细表进行！"));
        return;
    }
    const int row = FocusedRow(m_tab1.detailGrid, *m_register);
    // Opening rows stand for a party's earlier rows; they are no row of their own to exclude.
    if (row < 0 || m_register->text(row, "opening") == QLatin1String("1")) return;
    if (!AskYesNo(QStringLiteral(
            "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？")))
        return;
    // As the question above tells the user, the excluded row goes back to the pending tab, which
    // shows it at its next query.
    refuse(ExcludeInvoiceRow(m_side, m_register->text(row, "id").toLongLong()));
    btnSearch1Click();
}

void TInvoiceRegister::btn_CxjsClick() {
    // Same rule as filterOf: an empty party box passes no code, and the dialog then names all
    // parties.
    const QString party = m_tab1.party->text().isEmpty() ? QString() : m_partySn;
    // The recalculation starts from the first date of the statistics tab, whatever its end date.
    TInvoiceRecalcDialog dlg(m_side, party, m_tab1.party->text(), statsFrom(), this);
    Modal().run(dlg);
    btnSearch1Click();
}

void TInvoiceRegister::exportTab(const Tab& t) {
    QTableView* grid = t.detail->isChecked() ? t.detailGrid : t.summaryGrid;
    // The cast needs the grid's model to be the ListModel itself; a proxy model put in between
    // would break it, here and in printList.
    const auto* model = static_cast<const ListModel*>(grid->model());
    if (model->rowCount() > 0) ExportGrid(this, grid, *model);
}

// The lists kept in the window: title, the tab's period and the print time over the shown grid.
void TInvoiceRegister::printList(const Tab& t, const QString& title, const QString& totalsCaption) {
    QTableView* grid = t.detail->isChecked() ? t.detailGrid : t.summaryGrid;
    const auto* model = static_cast<const ListModel*>(grid->model());
    // An empty list opens no preview.
    if (model->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines << QStringLiteral("统计日期：") + t.from->date().toString(kDateFormat) +
                            QStringLiteral(" 至 ") + t.to->date().toString(kDateFormat) +
                            QStringLiteral("    打印日期：[Date] [Time]");
    // The caption comes before the grid's footer totals; the detail list passes an empty one.
    spec.footerLines << totalsCaption + GridFooterText(*model);
    // Built from the grid on screen, so it prints the mode that is showing.
    Report r = ListReportFromView(*grid, spec);
    r.preview(this);
}

void TInvoiceRegister::btn_Prin2Click() {
    const bool supplier = m_side == PartySide::Supplier;
    if (m_tab2.detail->isChecked())
        printList(m_tab2,
                  supplier ? QStringLiteral("待审核进货发票明细表") : QStringLiteral("待审核销售发票明细表"),
                  QString());
    else
        printList(m_tab2, QStringLiteral("未开发票汇总表"), QStringLiteral("金额合计："));
}

void TInvoiceRegister::btn_PrinClick() {
    if (!m_tab1.detail->isChecked()) {
        printList(m_tab1, QStringLiteral("应开发票汇总表"), QStringLiteral("金额合计："));
        return;
    }
    // The statistics detail prints through the shop's template file.
    if (m_register->rowCount() == 0) return;
    // The template gets rows queried afresh with the current filter, and the same filter supplies
    // the printed period, so rows and dates agree. The check above still looks at the rows already
    // loaded.
    const InvoiceFilter f = filterOf(m_tab1);
    PreviewPeriodTemplate(m_side == PartySide::Supplier ? QStringLiteral("fpcgmxb")
                                                        : QStringLiteral("fpxsmxb"),
                          f.from, f.to, kDocLinesSet, ListInvoiceRegister(f), this);
}
