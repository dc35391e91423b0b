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

TInstalmentWindow::TInstalmentWindow(InstalmentSide side, QWidget* parent) : TF_Base(parent), m_side(side) {
    const bool in = side == InstalmentSide::Warehousing;
    setWindowTitle(in ? QStringLiteral("商品入库") : QStringLiteral("商品出库"));
    auto* root = new QVBoxLayout(this);
    m_pages = NamedWidget<QTabWidget>(this, "cxPage");
    root->addWidget(m_pages);

    m_pages->addTab(buildEntryPage(), windowTitle());

    m_pages->addTab(buildPendingPage(), in ? QStringLiteral("待审核入库单") : QStringLiteral("待审核出库单"));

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
    m_query->initialise();
    m_open->initialise();
    m_pages->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::reload() {
    QSqlQuery q = StagedLines(m_side, docNo());
    m_lines->load(q);
    QSqlQuery p = PendingInstalmentDocs(m_side, m_pendingKey->text());
    m_pending->load(p);
    setShspList();
    m_query->search();
    m_open->search();
    updateBottomJe();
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
    m_party->setText(SourcePartyName(m_side, m_partySn));
    m_pages->setCurrentIndex(0);
    reload();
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
