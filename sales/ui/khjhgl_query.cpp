// The customer loan window's query page: approved loans as documents with their lines or as a detail
// table, filtered by date, customer and key; cancelling an approval, settling a line by return or sale,
// the previews, the list print and the export.
#include "clock.h"
#include "customerpanel.h"
#include "datemenu.h"
#include "defaults.h"
#include "khjhgl.h"
#include "khjhgl_hh.h"
#include "khjhgl_xs.h"
#include "listreport.h"
#include "menuregistry.h"
#include "report.h"
#include "salesgrids.h"
#include "session.h"
#include "settingscache.h"
#include "ui_khjhgl_query.h"
#include "uikit.h"
#include <QMenu>
#include <QRadioButton>
#include <QTableView>

using namespace sales;

namespace {
const QString kQty = QStringLiteral("0.##");
// Falls back to row 0 when the grid has no current row. It gives 0 for an empty grid too, so
// callers check the row count first.
int rowOf(const QTableView* grid) {
    return std::max(0, grid->currentIndex().row());
}
} // namespace

// Meant to run once per window, as a second call would connect the handlers again and run each
// action twice.
void TF_Khjhgl::wireQueryPage() {
    BindGrid(uiQuery->gridCxKh, m_cxCustomers, CustomerListColumns());
    // Three models feed the page: documents here, the lines of the current document, and the flat
    // detail table. The column keys are also used to read cells, so renaming one affects the
    // handlers below.
    BindGrid(uiQuery->cxGrid5View, m_docs,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"jh_rq", QStringLiteral("日期"), 90},
              {"kh_name", QStringLiteral("客户名称"), 140},
              {"ck_name", QStringLiteral("仓库名称"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"jh_checker", QStringLiteral("审核人"), 70},
              {"jh_chkrq", QStringLiteral("审核日期"), 90},
              {"jh_note", QStringLiteral("备注"), 150}});
    BindGrid(
        uiQuery->cxGrid6View, m_docLines,
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"gl_djh", QStringLiteral("单据号"), 120},
         {"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
         {"jh_hhsl", QStringLiteral("还货数量"), 70, kQty, FooterKind::Sum, QStringLiteral("还货数量：")},
         {"jh_xssl", QStringLiteral("销售数量"), 70, kQty, FooterKind::Sum, QStringLiteral("销售数量：")},
         {"jh_flag", QStringLiteral("单据类型"), 70},
         {"a_name", QStringLiteral("操作员"), 70},
         {"g_xlh", QStringLiteral("手机串号"), 180}});
    // The print list in btnCxPrintClick() looks its columns up by these keys and takes their
    // widths from this grid.
    BindGrid(
        uiQuery->cxGrid4View, m_details,
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"jh_rq", QStringLiteral("日期"), 90},
         {"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"jh_flag", QStringLiteral("单据类型"), 70},
         {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
         {"jh_hhsl", QStringLiteral("还货数量"), 70, kQty, FooterKind::Sum, QStringLiteral("还货数量：")},
         {"jh_xssl", QStringLiteral("销售数量"), 70, kQty, FooterKind::Sum, QStringLiteral("销售数量：")},
         {"kh_name", QStringLiteral("客户名称"), 120},
         {"ck_name", QStringLiteral("仓库名称"), 90},
         {"g_xlh", QStringLiteral("手机串号"), 160},
         {"jh_checker", QStringLiteral("审核人"), 70},
         {"jh_chkrq", QStringLiteral("审核日期"), 90},
         {"u_name", QStringLiteral("经办人"), 70},
         {"a_name", QStringLiteral("操作员"), 70},
         {"jh_note", QStringLiteral("备注"), 120}});
    // Footer texts are labels outside the grids, so they have to follow each model whenever its
    // view changes.
    for (ListModel* m : {m_docs, m_docLines, m_details})
        connect(m, &ListModel::viewChanged, this, &TF_Khjhgl::refreshFooters);

    // Choosing a preset runs the search at once; a date edited by hand waits for the search button
    // or another trigger.
    m_presetMenu = DatePresetMenu(this, uiQuery->date1, uiQuery->date2, [this] { searchQuery(); });
    uiQuery->btnDate->setMenu(m_presetMenu);
    onClick(uiQuery->btnCxSearch, &TF_Khjhgl::searchQuery);
    onClick(uiQuery->btnCxKh, &TF_Khjhgl::cxCustomerEdited);
    onClick(uiQuery->btnCxKhOK, &TF_Khjhgl::btnCxKhOKClick);
    connect(uiQuery->btnCxKhExit, &QPushButton::clicked, uiQuery->pnlCxKh, &QWidget::hide);
    // textEdited ignores setText(), so filling the box from a chosen customer does not open the
    // panel again.
    onSignal(uiQuery->tCxKh, &QLineEdit::textEdited, [this] { cxCustomerEdited(); });
    onSignal(uiQuery->tCxKh, &QLineEdit::returnPressed, [this] { searchQuery(); });
    onSignal(uiQuery->gridCxKh, &QTableView::doubleClicked, [this] { btnCxKhOKClick(); });
    // clicked, unlike toggled, stays silent when cxCustomerEdited() unticks the box from code.
    onSignal(uiQuery->chkAllKh, &QCheckBox::clicked, [this](bool on) { allCustomersToggled(on); });
    // toggled fires when rbDoc goes on and when it goes off, so one connection covers both
    // directions.
    onSignal(uiQuery->rbDoc, &QRadioButton::toggled, [this] { viewChanged(); });
    // Has to come after the model is set on the grid, because setModel() gives a view a new
    // selection model and a connection to the old one would be lost.
    onSignal(uiQuery->cxGrid5View->selectionModel(), &QItemSelectionModel::currentRowChanged,
             [this] { loadDocumentLines(); });
    onSignal(uiQuery->cxGrid5View, &QTableView::doubleClicked, [this] { btnCxViewClick(); });
    onSignal(uiQuery->cxGrid4View, &QTableView::doubleClicked, [this] { btnCxViewClick(); });
    onClick(uiQuery->btnCxUnCheck, &TF_Khjhgl::btnCxUnCheckClick);
    onClick(uiQuery->btnCxHh, &TF_Khjhgl::btnCxHhClick);
    onClick(uiQuery->btnCxXs, &TF_Khjhgl::btnCxXsClick);
    onClick(uiQuery->btnCxView, &TF_Khjhgl::btnCxViewClick);
    onClick(uiQuery->btnCxPrint, &TF_Khjhgl::btnCxPrintClick);
    onClick(uiQuery->btnCxExport, &TF_Khjhgl::btnCxExportClick);
    onClick(uiQuery->btnCxXlh, &TF_Khjhgl::btnCxXlhClick);
    connect(uiQuery->btnCxExit, &QPushButton::clicked, this, &QWidget::close);
}

// Puts the page back into document view without running a search; the dates are left as they are.
void TF_Khjhgl::resetQuery() {
    {
        // With signals on, checking rbDoc could run viewChanged() and its search. That is why the
        // label and the two panels are set by hand below.
        const QSignalBlocker quiet(uiQuery->rbDoc);
        uiQuery->rbDoc->setChecked(true);
    }
    uiQuery->lblKey->setText(QStringLiteral("单据编号或备注："));
    uiQuery->pnlCxDoc->show();
    uiQuery->pnlCxDetail->hide();
    uiQuery->tCxKh->clear();
    uiQuery->tCxKey->clear();
    // The default customer is only remembered here: the customer box is empty, so searchQuery()
    // still covers all customers until the box has text.
    m_queryCustomer = GetDefaultCustomerSn();
}

bool TF_Khjhgl::detailView() const {
    return uiQuery->rbDetail->isChecked();
}

void TF_Khjhgl::viewChanged() {
    uiQuery->lblKey->setText(detailView() ? QStringLiteral("商品名称或编号：")
                                     : QStringLiteral("单据编号或备注："));
    uiQuery->pnlCxDoc->setVisible(!detailView());
    uiQuery->pnlCxDetail->setVisible(detailView());
    // The key means a document number or note in one view and goods in the other, so the old text
    // must not filter the new view.
    uiQuery->tCxKey->clear();
    searchQuery();
}

// Loads only the view that is shown; the other keeps its rows until viewChanged() switches to it
// and searches again.
void TF_Khjhgl::searchQuery() {
    BorrowQuery q;
    q.from = DateText(uiQuery->date1->date());
    q.to = DateText(uiQuery->date2->date());
    const QString box = uiQuery->tCxKh->text().trimmed();
    // The text only decides whether to filter by customer; which customer comes from
    // m_queryCustomer. An empty box or 全部客户 gives an empty code, meaning no customer filter.
    q.customerSn = box.isEmpty() || box == QStringLiteral("全部客户") ? QString() : m_queryCustomer;
    q.key = uiQuery->tCxKey->text();
    if (detailView()) {
        QSqlQuery rows = BorrowDetails(q);
        m_details->load(rows);
        // Column 1 is the document number, the first column after the id. Making a row current
        // gives the buttons a defined line to work on.
        if (m_details->rowCount() > 0) uiQuery->cxGrid4View->setCurrentIndex(m_details->index(0, 1));
        return;
    }
    QSqlQuery rows = BorrowDocuments(q);
    m_docs->load(rows);
    if (m_docs->rowCount() > 0) uiQuery->cxGrid5View->setCurrentIndex(m_docs->index(0, 1));
    // Called directly as well as by the row signal, since an empty result has no current row and
    // the lines of the last search must still go.
    loadDocumentLines();
}

void TF_Khjhgl::loadDocumentLines() {
    // Without documents the lines and the customer name in the caption are cleared, so nothing
    // stays from a former document.
    if (m_docs->rowCount() == 0) {
        m_docLines->clearRows();
        uiQuery->lblCxKh->setText(QStringLiteral("商品借明细："));
        return;
    }
    const int r = rowOf(uiQuery->cxGrid5View);
    uiQuery->lblCxKh->setText(QStringLiteral("商品借明细：") + m_docs->text(r, "kh_name"));
    // Lines are fetched by document number, not by the document's id.
    QSqlQuery q = BorrowDocumentLines(m_docs->text(r, "gl_djh"));
    m_docLines->load(q);
}

// Runs on typing and on the customer button. Typing means one customer is wanted, so the tick for
// all customers goes off.
void TF_Khjhgl::cxCustomerEdited() {
    uiQuery->chkAllKh->setChecked(false);
    uiQuery->pnlCxKh->show();
    // Narrows the customer model by name, kh_jm or code; nothing is searched in the loans until a
    // customer is chosen.
    m_cxCustomers->setSearch(uiQuery->tCxKh->text().trimmed(), {"kh_name", "kh_jm", "kh_sn"});
}

void TF_Khjhgl::btnCxKhOKClick() {
    if (m_cxCustomers->rowCount() == 0) return;
    const int r = rowOf(uiQuery->gridCxKh);
    // Code and name are set together: the name is what the box shows, the code is what the query
    // uses.
    m_queryCustomer = m_cxCustomers->text(r, "kh_sn");
    uiQuery->tCxKh->setText(m_cxCustomers->text(r, "kh_name"));
    uiQuery->pnlCxKh->hide();
    searchQuery();
}

void TF_Khjhgl::allCustomersToggled(bool on) {
    // Unticking changes nothing by itself; the box keeps its text until the user edits it or picks
    // a customer.
    if (!on) return;
    // This exact text is what searchQuery() compares with, so the two literals have to stay the
    // same.
    uiQuery->tCxKh->setText(QStringLiteral("全部客户"));
    uiQuery->pnlCxKh->hide();
    searchQuery();
}

void TF_Khjhgl::btnCxUnCheckClick() {
    // An approval belongs to the whole document, while a detail row is just one of its lines.
    if (detailView()) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    if (m_docs->rowCount() == 0) return;
    const ApprovalOutcome a = CancelBorrowing(m_docs->text(rowOf(uiQuery->cxGrid5View), "gl_djh"));
    // A failure without a text is passed over in silence. The search runs again in either case, so
    // the list shows the stored state.
    if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, a.caption);
    searchQuery();
}

// Common path for return and sale: checks the view, the row, the kind of document and the open
// quantity, then opens the matching dialog on the line's id.
void TF_Khjhgl::settleLine(bool sale) {
    if (!detailView()) {
        ShowInfo(QStringLiteral("商品还货操作只能在“明细表”进行。"));
        return;
    }
    if (m_details->rowCount() == 0) return;
    const int r = rowOf(uiQuery->cxGrid4View);
    // Only lines whose number starts with JH can be settled; other rows are ignored without a
    // message.
    if (!m_details->text(r, "gl_djh").startsWith(QLatin1String("JH"))) return;
    const Decimal lent = Decimal::fromVariant(m_details->value(r, "jh_sl"));
    // Returned and sold quantities both count as settled. With 5 lent, 2 returned and 3 sold, done
    // is 5 and the line is refused; with 2 sold it is 4 and the dialog opens.
    const Decimal done = Decimal::fromVariant(m_details->value(r, "jh_hhsl")) +
                         Decimal::fromVariant(m_details->value(r, "jh_xssl"));
    if (done >= lent) {
        ShowInfo(sale ? QStringLiteral("该商品已经还货结束，不能销售！")
                      : QStringLiteral("该商品已经还货结束，无需还货！"));
        return;
    }
    const qint64 line = m_details->value(r, "id").toLongLong();
    if (sale) {
        TF_Khjhgl_Xs& dlg = WindowRegistry::get<TF_Khjhgl_Xs>();
        // The line id must be set before the dialog runs, as its FormActivate() reads the line by
        // it.
        dlg.setLine(line);
        Modal().run(dlg);
    } else {
        TF_Khjhgl_Hh& dlg = WindowRegistry::get<TF_Khjhgl_Hh>();
        dlg.setLine(line);
        Modal().run(dlg);
    }
    // Reloads after a cancelled dialog too, so the quantities come fresh from the database.
    searchQuery();
}

void TF_Khjhgl::btnCxHhClick() {
    settleLine(false);
}

void TF_Khjhgl::btnCxXsClick() {
    settleLine(true);
}

// Either view leads to a whole document: a detail row previews the document it belongs to.
void TF_Khjhgl::btnCxViewClick() {
    if (detailView()) {
        if (m_details->rowCount() > 0) previewStored(m_details->text(rowOf(uiQuery->cxGrid4View), "gl_djh"));
    } else if (m_docs->rowCount() > 0) {
        previewStored(m_docs->text(rowOf(uiQuery->cxGrid5View), "gl_djh"));
    }
}

void TF_Khjhgl::btnCxPrintClick() {
    const bool detail = detailView();
    ListModel& model = detail ? *m_details : *m_docs;
    QTableView* grid = detail ? uiQuery->cxGrid4View : uiQuery->cxGrid5View;
    if (model.rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = detail ? QStringLiteral("借货商品明细表") : QStringLiteral("客户借货单据表");
    spec.headerLines = {QStringLiteral("统计日期：") + DateText(uiQuery->date1->date()) + QStringLiteral("至") +
                            DateText(uiQuery->date2->date()),
                        QStringLiteral("打印日期：") + NowText()};
    // Sets the order and captions on paper, which differ from the screen: jh_sl is headed 数量 in
    // the grid and 借货数量 here. Each key has to be a column bound in wireQueryPage().
    const QList<QPair<QString, QString>> cols =
        detail ? QList<QPair<QString, QString>>{{"g_sn", QStringLiteral("商品编号")},
                                                {"g_name", QStringLiteral("商品名称")},
                                                {"dw_name", QStringLiteral("单位")},
                                                {"gg_name", QStringLiteral("规格型号")},
                                                {"jh_sl", QStringLiteral("借货数量")},
                                                {"gl_djh", QStringLiteral("单据编号")},
                                                {"jh_rq", QStringLiteral("日期")},
                                                {"jh_hhsl", QStringLiteral("还货数量")},
                                                {"jh_xssl", QStringLiteral("销售数量")},
                                                {"kh_name", QStringLiteral("客户名称")},
                                                {"ck_name", QStringLiteral("仓库名称")},
                                                {"u_name", QStringLiteral("经办人")},
                                                {"jh_note", QStringLiteral("备注")}}
               : QList<QPair<QString, QString>>{
                     {"kh_name", QStringLiteral("客户名称")}, {"u_name", QStringLiteral("经办人")},
                     {"jh_rq", QStringLiteral("日期")},       {"ck_name", QStringLiteral("仓库名称")},
                     {"gl_djh", QStringLiteral("单据号")},    {"a_name", QStringLiteral("操作员")},
                     {"jh_note", QStringLiteral("备注")}};
    QList<int> columns, widths;
    for (const auto& c : cols) {
        // columns, widths and spec.columns grow together, one entry per pass, so the same position
        // means the same column in all three. Widths follow what the user has set in the grid.
        const int i = model.columnOf(c.first);
        columns << i;
        widths << grid->columnWidth(i);
        ListReportColumn col;
        col.caption = c.second;
        spec.columns << col;
    }
    ListReportFromModel(model, columns, widths, spec).preview(this);
}

// Exports the main grid of the current view; in document view that is the documents, not their
// lines.
void TF_Khjhgl::btnCxExportClick() {
    if (detailView()) {
        if (m_details->rowCount() > 0) ExportGrid(this, uiQuery->cxGrid4View, *m_details);
    } else if (m_docs->rowCount() > 0) {
        ExportGrid(this, uiQuery->cxGrid5View, *m_docs);
    }
}

void TF_Khjhgl::btnCxXlhClick() {
    // Serials belong to a line, so document view uses the lines grid below and not the list of
    // documents.
    ListModel& model = detailView() ? *m_details : *m_docLines;
    QTableView* grid = detailView() ? uiQuery->cxGrid4View : uiQuery->cxGrid6View;
    if (model.rowCount() == 0) return;
    const int r = rowOf(grid);
    OpenLineSerials(model.text(r, "g_sn"), model.text(r, "g_xlh"));
}

// All three labels are rebuilt whichever model changed, so one slot serves the three connections.
void TF_Khjhgl::refreshFooters() {
    uiQuery->lblFooter4->setText(GridFooterText(*m_details));
    uiQuery->lblFooter5->setText(GridFooterText(*m_docs));
    uiQuery->lblFooter6->setText(GridFooterText(*m_docLines));
}
