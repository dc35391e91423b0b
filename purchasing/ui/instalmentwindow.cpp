#include "instalmentwindow.h"
#include "clock.h"
#include "settingscache.h"
#include "docfields.h"
#include "docregistry.h"
#include "gridkit.h"
#include "messages.h"
#include "picklists.h"
#include "rights.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QTableView* grid(QWidget* parent, const QString& name, ListModel*& model, const QList<ColumnSpec>& columns) {
    auto* g = NamedWidget<QTableView>(parent, name);
    model = new ListModel(parent);
    BindGrid(g, model, columns);
    return g;
}

QList<ColumnSpec> docColumns() {
    return {{"gl_djh", QStringLiteral("单据号"), 120}, {"docdate", QStringLiteral("开单日期"), 90},
            {"ck_name", QStringLiteral("仓库"), 90},   {"qty", QStringLiteral("数量"), 70},
            {"a_name", QStringLiteral("操作员"), 70},  {"note", QStringLiteral("备注"), 150}};
}
} // namespace

TInstalmentWindow::TInstalmentWindow(InstalmentSide side, QWidget* parent) : TF_Base(parent), m_side(side) {
    const bool in = side == InstalmentSide::Warehousing;
    setWindowTitle(in ? QStringLiteral("商品入库") : QStringLiteral("商品出库"));
    auto* root = new QVBoxLayout(this);
    m_pages = NamedWidget<QTabWidget>(this, "cxPage");
    root->addWidget(m_pages);

    auto* entry = new QWidget;
    auto* el = new QVBoxLayout(entry);
    auto* head = new QHBoxLayout;
    m_no = NamedWidget<QLabel>(entry, "jsn");
    m_warehouse = NamedWidget<QComboBox>(entry, "comCk");
    m_user = NamedWidget<QComboBox>(entry, "comUser");
    m_note = NamedWidget<QLineEdit>(entry, "tnote");
    m_note->setMaxLength(100);
    head->addWidget(new QLabel(QStringLiteral("单号")));
    head->addWidget(m_no);
    head->addWidget(new QLabel(in ? QStringLiteral("收货仓库：") : QStringLiteral("出货仓库：")));
    head->addWidget(m_warehouse);
    head->addWidget(new QLabel(QStringLiteral("经  办  人：")));
    head->addWidget(m_user);
    el->addLayout(head);
    m_lineGrid = grid(entry, "gridLines", m_lines,
                      {{"g_sn", QStringLiteral("商品编号"), 90},
                       {"g_name", QStringLiteral("商品名称"), 140},
                       {"qty", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "", FooterKind::Sum},
                       {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
                       {"serials", QStringLiteral("手机串号"), 160}});
    el->addWidget(m_lineGrid);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("备         注：")));
    foot->addWidget(m_note);
    auto* del = NamedButton(entry, "btnDelete", QStringLiteral("删除"));
    auto* saveBtn = NamedButton(entry, "btnSave", QStringLiteral("保存(F5)"));
    auto* exitBtn = NamedButton(entry, "btnExit", QStringLiteral("退出(Esc)"));
    foot->addWidget(del);
    foot->addWidget(saveBtn);
    foot->addWidget(exitBtn);
    el->addLayout(foot);
    m_pages->addTab(entry, windowTitle());

    auto* pend = new QWidget;
    auto* pl = new QVBoxLayout(pend);
    m_pendingGrid = grid(pend, "gridPending", m_pending, docColumns());
    pl->addWidget(m_pendingGrid);
    auto* pb = new QHBoxLayout;
    auto* check = NamedButton(pend, "btnCheck", QStringLiteral("单据审核"));
    auto* checkAll = NamedButton(pend, "btnCheckAll", QStringLiteral("审核全部"));
    pb->addWidget(check);
    pb->addWidget(checkAll);
    pl->addLayout(pb);
    m_pages->addTab(pend, in ? QStringLiteral("待审核入库单") : QStringLiteral("待审核出库单"));

    // The query of approved documents and the sources still open: pages of their own.
    m_query = new TInstalmentQueryPage(side);
    m_pages->addTab(m_query, in ? QStringLiteral("入库查询") : QStringLiteral("出库查询"));
    m_open = new TOpenSourcesPage(side);
    m_pages->addTab(m_open, in ? QStringLiteral("待入库单据查询") : QStringLiteral("待出库单据查询"));
    connect(m_query, &TInstalmentQueryPage::approvalCancelled, this, [this] { Guard([this] { reload(); }); });
    connect(m_open, &TOpenSourcesPage::wholeRequested, this,
            [this](const QString& source, const QString& warehouse, const QString& employee) {
                Guard([&] { wholeSource(source, warehouse, employee); });
            });

    onClick(del, &TInstalmentWindow::deleteLine);
    onClick(saveBtn, &TInstalmentWindow::save);
    onClick(exitBtn, &TInstalmentWindow::reject);
    onClick(check, &TInstalmentWindow::approveSelected);
    onClick(checkAll, &TInstalmentWindow::approveAll);
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { reload(); }); });
    bindKeys(saveBtn, exitBtn);
}

QString TInstalmentWindow::word() const {
    return m_side == InstalmentSide::Warehousing ? QStringLiteral("入库") : QStringLiteral("出库");
}

QString TInstalmentWindow::docNo() const {
    return m_no->text();
}

void TInstalmentWindow::FormActivate() {
    m_no->setText(NextInstalmentNo(m_side));
    m_note->clear();
    m_partySn.clear();
    FillOperatorWarehouses(m_warehouse);
    const QString previous = m_user->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "",
                              m_side == InstalmentSide::Warehousing ? "where u_cg <> 0" : "where u_xs <> 0", "id",
                              "u_sn");
    FillCombo(m_user, users);
    SelectTextOrFirst(m_user, previous);
    const QString right = m_side == InstalmentSide::Warehousing ? "cggl" : "xsgl";
    const bool mayApprove = HasRight(right, 9);
    findChild<QWidget*>("btnCheck")->setEnabled(mayApprove);
    findChild<QWidget*>("btnCheckAll")->setEnabled(mayApprove);
    m_query->initialise();
    m_open->initialise();
    m_pages->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::reload() {
    QSqlQuery q = StagedLines(m_side, docNo());
    m_lines->load(q);
    QSqlQuery p = InstalmentDocs(m_side, 0);
    m_pending->load(p);
    m_query->search();
    m_open->search();
    m_warehouse->setEnabled(m_lines->rowCount() == 0);
}

void TInstalmentWindow::wholeSource(const QString& source, const QString& warehouse, const QString& employee) {
    // The entry page takes the source's warehouse and employee: what it held is discarded with its
    // lines.
    const int wh = m_warehouse->findData(warehouse);
    if (wh >= 0) m_warehouse->setCurrentIndex(wh);
    const int user = m_user->findText(employee);
    if (user >= 0) m_user->setCurrentIndex(user);
    if (!refuse(StageWholeSource(m_side, docNo(), source, ComboCode(m_warehouse)))) return;
    m_partySn = SourceParty(m_side, source);
    m_pages->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::save() {
    const QString text = StrIsTrue(SysParam("cs_shdj"))
                             ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + word() +
                                   QStringLiteral("查询”功能中取消审核！")
                             : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
    if (m_lines->rowCount() == 0) {
        refuse(Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！")));
        return;
    }
    if (!AskYesNo(text)) return;
    InstalmentHeader h{docNo(), Today(), ComboCode(m_warehouse), m_partySn, ComboCode(m_user), m_note->text()};
    const DocSaveResult r = SaveInstalmentDoc(m_side, h);
    refuse(r.outcome);
    if (r.saved) FormActivate();
}

void TInstalmentWindow::deleteLine() {
    const int row = FocusedRow(m_lineGrid, *m_lines);
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_side, m_lines->value(row, "id").toLongLong());
    reload();
}

void TInstalmentWindow::approveShow(const ApprovalOutcome& a) {
    if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, kInfoCaption);
}

void TInstalmentWindow::approveSelected() {
    const int row = FocusedRow(m_pendingGrid, *m_pending);
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
    approveShow(ApproveDoc(InstalmentKind(m_side), m_pending->value(row, "id").toLongLong()));
    reload();
}

void TInstalmentWindow::approveAll() {
    if (m_pending->rowCount() == 0 ||
        !AskYesNo(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    QList<qint64> ids;
    for (int i = 0; i < m_pending->rowCount(); ++i) ids << m_pending->value(i, "id").toLongLong();
    for (qint64 id : ids) approveShow(ApproveDoc(InstalmentKind(m_side), id));
    reload();
}
