// The commands of the sales document query: view, print and export of a page, whole-document
// return, un-approval, collection, waybill, contract, the serial search and the advanced search.
#include "xsdjcx.h"
#include "clock.h"
#include "core/xsth.h"
#include "docreport.h"
#include "formkit.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_xsdjcx.h"
#include "uikit.h"
#include "unapprove.h"
#include "xsth.h"
#include "xsth_search.h"

using namespace sales;
using namespace formkit;

// An empty result means there is no row to act on. View, whole return, un-approval and collection
// stop silently on it, while the waybill command passes it on as it is.
QString TF_Xsdjcx::currentNumber() const {
    return focusedDocNo(view(), 1, ui->gridSumRows, *m_sumRows);
}

void TF_Xsdjcx::btnViewClick() {
    const QString no = currentNumber();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Xsdjcx::btnPrintClick() {
    // The chart has no rows to print. With the detail leaving through its own branch below, this
    // also keeps the index into titles at 0 or 1.
    if (view() > 2) return;
    // Ten characters are the length of a yyyy-MM-dd date, so a time of day behind the date does
    // not reach the printed header.
    const QString d1 = fromText().left(10), d2 = toText().left(10);
    if (view() == 2) {
        // The detail prints through the shop's own template, which may be laid out anew.
        PreviewPeriodTemplate(QStringLiteral("xsthmxb"), d1, d2, kDocLinesSet, SalesDetail(filter()), this);
        return;
    }
    static const char* titles[] = {"商品销售单据表", "商品销售总表"};
    ListReportSpec spec;
    spec.title = QString::fromUtf8(titles[view()]);
    spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral(" 至 ") + d2,
                        QStringLiteral("打印日期：") + NowText()};
    ListReportFromView(*pageGrid(view()), spec).preview(this);
}

void TF_Xsdjcx::btnWholeClick() {
    if (!ui->btnWhole->isEnabled()) return; // the popup's entry needs the same right
    if (view() == 3) {
        ShowInfo(QStringLiteral("整单退货不能在统计图界面完成！"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    Session& s = session();
    TF_Xsth& window = WindowRegistry::get<TF_Xsth>();
    // TF_Xsth::btnWholeClick sets this code before it opens the query, so it means that the return
    // window is already waiting underneath for a document.
    const bool fromReturn = s.ModuleCode == QLatin1String("xsth");
    // Started from the query, the return window first needs filled lists and a number of its own,
    // because ownNumber() is used right below and takeWholeReturn selects warehouse and salesman
    // by name in those lists.
    if (!fromReturn) window.freshDocument();
    WholeReturnFill fill;
    // A refusal ends here, before takeWholeReturn has touched the header or marked the window as a
    // whole return.
    if (!refuse(PrepareWholeReturn(no, window.ownNumber(), fill))) return;
    window.takeWholeReturn(fill);
    // Closing the query is enough here: control goes back to TF_Xsth::btnWholeClick, which clears
    // the module code and reloads the lines. Running the window again would nest it in itself.
    if (fromReturn) {
        accept();
        return;
    }
    // FormActivate keeps the header just filled, because takeWholeReturn has set both m_whole and
    // the source number.
    Modal().run(window);
    search();
}

void TF_Xsdjcx::btnExportClick() {
    // The list itself, or the lines under it; the chart (no page) exports nothing.
    exportPageOrRows(view(),
                     {{0,
                       {QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"), ui->gridDocLines,
                        m_docLines}},
                      {1,
                       {QStringLiteral("汇总表(&Y)"), QStringLiteral("单据明细表(&Z)"), ui->gridSumRows,
                        m_sumRows}}});
}

void TF_Xsdjcx::btnUnapproveClick() {
    // A call that does not come from the button is held to the button's enabled state too.
    if (!ui->btnUnapprove->isEnabled()) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    // The result comes back through the session, so it is emptied first. A success left from an
    // earlier un-approval would otherwise trigger a search.
    session().UnapproveResult.clear();
    // The prefix chooses the kind: a number starting with "XS" is un-approved as a sale, and every
    // other number, such as one starting with "XT", as a return.
    if (no.startsWith(QLatin1String("XS")))
        UnapproveSalesDoc(no);
    else
        UnapproveSalesReturnDoc(no);
    if (session().UnapproveResult == kUnapproveOk) search();
}

void TF_Xsdjcx::btnCollectClick() {
    if (!StrIsTrue(SysParam("cs_zerocost"))) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("收款只能在“单据表”进行！"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    if (openOnDocument(no, QStringLiteral("TF_Yskgl_Sk"))) search();
}

void TF_Xsdjcx::btnExpressClick() {
    Session& s = session();
    // The session carries the document number and the module code into the window. Both are
    // emptied once it returns, so that a window opened later does not take them for its own.
    s.CurContractSn = currentNumber();
    s.ModuleCode = QStringLiteral("kdddy_add");
    OpenMenuWindow(QStringLiteral("TF_Kdddy_Sele"));
    s.CurContractSn.clear();
    s.ModuleCode.clear();
}

void TF_Xsdjcx::btnContractClick() {
    // The contract comes from the documents grid whichever view is active, unlike currentNumber(),
    // which goes by the view.
    const QString contract = FocusedText(ui->gridDocs, page(0), "ht_sn");
    if (contract.isEmpty()) return;
    // The viewer reads the contract to show where the purchase and sale windows hand it over.
    session().ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    session().ContextCode.clear();
}

// "查看串号" under the documents: the serials of the focused line.
void TF_Xsdjcx::btnSerialsClick() {
    const int r = currentRow(ui->gridDocLines, *m_docLines);
    if (r < 0) return;
    Session& s = session();
    s.HandOverValue = m_docLines->text(r, "g_xlh");
    s.PickedKey = m_docLines->text(r, "g_sn");
    OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
    s.HandOverValue.clear();
    s.PickedKey.clear();
}

void TF_Xsdjcx::btnAdvancedClick() {
    if (view() == 3) return;
    if (RunDocSearch(WindowRegistry::get<TF_Xsth_Search>(), *this, ui->tKey, m_adv)) search();
}

void TF_Xsdjcx::searchSerials() {
    // The serial search has its own dates and key field; filter() and the advanced search play no
    // part in it.
    QSqlQuery q = SerialSearch(RangeStart(ui->date3->date()), RangeEnd(ui->date4->date()), ui->tKey2->text());
    m_serials->load(q);
}

void TF_Xsdjcx::btnSerialPrintClick() {
    if (m_serials->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = QStringLiteral("商品串号表");
    spec.headerLines = {QStringLiteral("查询日期：") + ui->date3->date().toString(QStringLiteral("yyyy-MM-dd")) +
                        QStringLiteral(" 至 ") + ui->date4->date().toString(QStringLiteral("yyyy-MM-dd"))};
    ListReportFromView(*ui->gridSerial, spec).preview(this);
}

void TF_Xsdjcx::btnSerialExportClick() {
    if (m_serials->rowCount() > 0) ExportGrid(this, ui->gridSerial, *m_serials);
}
