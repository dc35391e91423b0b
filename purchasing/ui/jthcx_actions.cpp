// The in/return query's actions on the focused document: the print of the table shown, the
// whole-document return, the export, the cancellation of an approval, the payment of a document, its
// contract and its serials.
#include "cgth.h"
#include "clock.h"
#include "docfields.h"
#include "jthcx.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_jthcx.h"
#include "uikit.h"
#include "unapprove.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

using namespace purchasing;

namespace {
// Settings are read at each call, so the handlers below judge by the present value and not by the
// state a button had when it was drawn.
bool on(const char* param) {
    return StrIsTrue(SysParam(QString::fromLatin1(param)));
}
} // namespace

// The detail view goes through a stored template; the other two build a list report from the rows
// already loaded in their page.
void TF_Jthcx::btnPrintClick() {
    if (!m_btnPrint->isEnabled()) return;
    // Ten characters are the length of a date such as 2024-03-15, so a time after it is cut off.
    const QString d1 = fromText().left(10), d2 = toText().left(10);
    // The rows are read afresh with filter() here, so the print follows the fields as they stand
    // now, even if they changed after the last search.
    if (view() == 2) {
        // The detail prints through the shop's own template.
        PreviewPeriodTemplate(QStringLiteral("jthmxb"), d1, d2, kDocLinesSet, PurchaseLedgerDetail(filter()),
                              this);
        return;
    }
    ListReportSpec spec;
    spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral(" 至 ") + d2,
                        QStringLiteral("打印日期：") + NowText()};
    ListModel& m = page(view());
    QList<int> cols;
    QStringList fields;
    if (view() == 0) {
        spec.title = QStringLiteral("采购进货单据表");
        fields =
            QStringList{"gl_djh", "rq", "ghs_name", "gtype", "yfje", "sfje", "u_name", "a_name", "dnote"};
        // Added up as Decimal over the loaded rows, so cents do not drift: 100.10 and 200.25 give
        // 300.35.
        Decimal due, paid;
        for (int i = 0; i < m.rowCount(); ++i) {
            due += Decimal::fromVariant(m.value(i, "yfje"));
            paid += Decimal::fromVariant(m.value(i, "sfje"));
        }
        spec.footerLines = {QStringLiteral("应付金额合计：") + due.toString(2) + QStringLiteral("元"),
                            QStringLiteral("实付金额合计：") + paid.toString(2) + QStringLiteral("元")};
    } else {
        spec.title = QStringLiteral("商品采购进货汇总表");
        spec.rowNumbers = true;
        fields = QStringList{"g_sn", "g_name", "dw_name", "sl", "zje", "g_kc", "gg_name", "color_name"};
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m.rowCount())};
    }
    QList<int> widths;
    // cols, widths and spec.columns grow together, one entry per field found, so the same index
    // means the same column in all three. A field the model lacks is skipped before any of them is
    // touched.
    for (const QString& f : fields) {
        const int c = m.columnOf(f);
        if (c < 0) continue;
        cols << c;
        widths << m.columns().value(c).width;
        ListReportColumn rc;
        // The document type gets a caption of its own on paper; the other columns keep the grid's.
        rc.caption = f == QLatin1String("gtype") ? QStringLiteral("内容摘要") : m.columns().value(c).caption;
        rc.format = m.columns().value(c).format;
        if (IsNumberPattern(rc.format)) rc.align = HAlign::Right;
        // Only the totals view sums under its columns; the document table has its two sums in the
        // footer lines instead.
        rc.sum = view() == 1 && (f == QLatin1String("sl") || f == QLatin1String("zje"));
        spec.columns << rc;
    }
    // The first column is g_sn, which is not summed, so the label takes no sum's place.
    if (view() == 1 && !spec.columns.isEmpty()) spec.columns[0].footer = QStringLiteral("合计");
    Report r = ListReportFromModel(m, cols, widths, spec);
    r.setPeriod(d1, d2);
    r.preview(this);
}

void TF_Jthcx::btnWholeClick() {
    if (!m_btnWhole->isEnabled()) return; // the popup's entries need the same right
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    Session& s = session();
    // Tells whether the query was opened from the return window, which then already waits
    // underneath and must not be run a second time.
    const bool fromReturn = s.ModuleCode == QLatin1String("cgth");
    TF_Cgth& window = WindowRegistry::get<TF_Cgth>();
    // When refuse() gives false the handler stops here and the query window stays open on the same
    // row.
    if (!refuse(window.takeWholeReturn(no))) return;
    if (fromReturn) {
        // The return window reloads its lines once this window is closed.
        accept();
        return;
    }
    Modal().run(window);
    OpenSupplierList();
    search();
}

// The detail view has no entry, as no second grid hangs on it.
void TF_Jthcx::btnExportClick() {
    // The list itself, or the rows under it.
    exportPageOrRows(view(), {{0,
                               {QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                                m_docLinesGrid, m_docLines}},
                              {1,
                               {QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)"),
                                m_sumRowsGrid, m_sumRows}}});
}

void TF_Jthcx::btnUnapproveClick() {
    if (!m_btnUnapprove->isEnabled()) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    // The outcome comes back through the session, so an old value is wiped first; otherwise a
    // success left from before could pass for this one. It is wiped again at the end for the next
    // user of the field.
    session().UnapproveResult.clear();
    // The number's prefix picks the routine: CJ for a receipt, CT for a return. With another
    // prefix nothing runs, the result stays empty and no search follows.
    if (no.startsWith(QLatin1String("CJ")))
        UnapprovePurchaseDoc(no);
    else if (no.startsWith(QLatin1String("CT")))
        UnapprovePurchaseReturnDoc(no);
    if (session().UnapproveResult == kUnapproveOk) search();
    session().UnapproveResult.clear();
}

void TF_Jthcx::btnPayClick() {
    // Checked here too, since the popup entry calls this method as well as the button.
    if (!on("cs_barunique")) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("付款只能在“单据表”进行！"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    if (openOnDocument(no, QStringLiteral("TF_Yfkgl_Fk"))) search();
}

void TF_Jthcx::btnContractClick() {
    if (!on("cs_ht")) return;
    // The contract is taken from the document page, whose popup offers this entry.
    const QString contract = FocusedText(m_docGrid, page(0), "ht_sn");
    if (contract.isEmpty()) return;
    // As the purchase and sale windows hand a contract to its viewer.
    session().ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    // Cleared once the call is back, so that a window opened later does not pick up this contract.
    session().ContextCode.clear();
}

void TF_Jthcx::btnSerialsClick() {
    // A negative row means that no line is focused, and nothing opens.
    const int r = FocusedRow(m_docLinesGrid, *m_docLines);
    if (r >= 0) OpenLineSerials(m_docLines->text(r, "g_sn"), m_docLines->text(r, "g_xlh"));
}
