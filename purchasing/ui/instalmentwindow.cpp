#include "instalmentwindow.h"
#include "approveall.h"
#include "defaults.h"
#include "clock.h"
#include "settingscache.h"
#include "docfields.h"
#include "docregistry.h"
#include "gridkit.h"
#include "messages.h"
#include "picklists.h"
#include "rights.h"
#include <QAction>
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

    m_pages->addTab(buildEntryPage(), windowTitle());

    m_pages->addTab(buildPendingPage(), in ? QStringLiteral("待审核入库单") : QStringLiteral("待审核出库单"));

    auto* done = new QWidget;
    auto* dl = new QVBoxLayout(done);
    m_approvedGrid = grid(done, "gridApproved", m_approved, docColumns());
    dl->addWidget(m_approvedGrid);
    auto* unchk = NamedButton(done, "btnUnCheck", QStringLiteral("取消审核"));
    dl->addWidget(unchk);
    m_pages->addTab(done, in ? QStringLiteral("入库查询") : QStringLiteral("出库查询"));

    auto* open = new QWidget;
    auto* ol = new QVBoxLayout(open);
    m_openGrid = grid(open, "gridOpen", m_open,
                      {{"docno", QStringLiteral("单据号"), 120},
                       {"docdate", QStringLiteral("开单日期"), 90},
                       {"party", in ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 140},
                       {"note", QStringLiteral("备注"), 150}});
    ol->addWidget(m_openGrid);
    auto* ob = new QHBoxLayout;
    auto* whole = NamedButton(open, "btnWhole", in ? QStringLiteral("整单入库") : QStringLiteral("整单出库"));
    auto* rest = NamedButton(open, "btnCancelRest", in ? QStringLiteral("取消入库") : QStringLiteral("取消出库"));
    ob->addWidget(whole);
    ob->addWidget(rest);
    ol->addLayout(ob);
    m_pages->addTab(open, in ? QStringLiteral("待入库单据查询") : QStringLiteral("待出库单据查询"));

    onClick(unchk, &TInstalmentWindow::unCheck);
    onClick(whole, &TInstalmentWindow::wholeSource);
    onClick(rest, &TInstalmentWindow::cancelRest);
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_resetting) Guard([this] { reload(); });
    });
}

QString TInstalmentWindow::word() const {
    return m_side == InstalmentSide::Warehousing ? QStringLiteral("入库") : QStringLiteral("出库");
}

QString TInstalmentWindow::docNo() const {
    return m_no->text();
}

void TInstalmentWindow::FormActivate() {
    m_resetting = true;
    resetEntry();
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
    m_resetting = false;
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
    findChild<QAction*>("actCheck")->setEnabled(mayApprove);
    findChild<QWidget*>("btnUnCheck")->setEnabled(mayApprove);
    m_pages->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::reload() {
    QSqlQuery q = StagedLines(m_side, docNo());
    m_lines->load(q);
    QSqlQuery p = PendingInstalmentDocs(m_side, m_pendingKey->text());
    m_pending->load(p);
    setShspList();
    QSqlQuery a = InstalmentDocs(m_side, 1);
    m_approved->load(a);
    QSqlQuery o = OpenSourceDocs(m_side, ComboCode(m_warehouse));
    m_open->load(o);
    updateBottomJe();
}

void TInstalmentWindow::wholeSource() {
    const int row = FocusedRow(m_openGrid, *m_open);
    if (row < 0) return;
    const QString source = m_open->text(row, "docno");
    if (!refuse(StageWholeSource(m_side, docNo(), source, ComboCode(m_warehouse)))) return;
    m_partySn = SourceParty(m_side, source);
    m_pages->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::cancelRest() {
    const int row = FocusedRow(m_openGrid, *m_open);
    if (row < 0) return;
    const CancelRestResult r = CancelUnmovedRest(m_side, m_open->text(row, "docno"), {});
    if (refuse(r.outcome)) reload();
}

void TInstalmentWindow::save() {
    // F5 in the party search panel takes the party.
    if (m_partyPanel->isVisible()) {
        partyChosen();
        return;
    }
    const QString text = StrIsTrue(SysParam("cs_shdj"))
                             ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + word() +
                                   QStringLiteral("查询”功能中取消审核！")
                             : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的") +
                                   word() + QStringLiteral("单，可以在“待审核\r\n\r\n") + word() +
                                   QStringLiteral("单”面板中，进行修改及审核操作！");
    if (m_lines->rowCount() == 0) {
        refuse(Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！")));
        return;
    }
    if (ComboCode(m_user).isEmpty()) {
        refuse(Outcome::refuse(QStringLiteral("请选择经办人！")));
        return;
    }
    if (ComboCode(m_warehouse).isEmpty()) {
        refuse(Outcome::refuse(QStringLiteral("请选择仓库！")));
        return;
    }
    if (!AskYesNo(text)) return;
    InstalmentHeader h{docNo(), entryDate(), ComboCode(m_warehouse), m_partySn, ComboCode(m_user), m_note->text()};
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
    ApproveEveryListed(*m_pending, [this](int row) {
        return ApproveDoc(InstalmentKind(m_side), m_pending->value(row, "id").toLongLong());
    });
    reload();
}

void TInstalmentWindow::unCheck() {
    const int row = FocusedRow(m_approvedGrid, *m_approved);
    if (row < 0) return;
    approveShow(CancelApproval(InstalmentKind(m_side), m_approved->text(row, "gl_djh")));
    reload();
}
