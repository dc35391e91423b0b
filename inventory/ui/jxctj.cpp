/*
 * Shows stock movements as a detail list or as a summary, both filtered by what jxcQuery reads
 * from the controls when the search runs. The radio buttons choose the list, and summaryShown is
 * asked before searching, exporting, printing, previewing or cancelling. Switching the list,
 * toggling the period box or confirming a class searches again. While FormActivate sets the
 * controls, m_init mutes the toggle handlers so that they start no searches of their own.
 */
#include "jxctj.h"
#include "classtree.h"
#include "clock.h"
#include "core/djcx.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "listwindow.h"
#include "ui_jxctj.h"
#include "uikit.h"
#include <QMouseEvent>

using namespace inventory;

TF_Jxctj::TF_Jxctj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Jxctj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    bindWarehouse(ui->comCk, [] { return SourceWarehouses(true); });
    // The fetches ignore the SourceParams they are given, because the filter also needs the
    // warehouse, class, key and period box. The two addList calls must stay in the order Detail 0,
    // Summary 1.
    addList(
        ui->gridDetail, JxcDetailColumns(), [this](const SourceParams&) { return JxcDetail(jxcQuery()); },
        ui->lblDetailFooter);
    addList(
        ui->gridSummary, JxcSummaryColumns(), [this](const SourceParams&) { return JxcSummary(jxcQuery()); },
        ui->lblSummaryFooter);
    GoodsClassTree::of(ui->treeClass);
    InstallSearchKeyFilter(ui->tKey);
    ui->pnlClass->hide();
    ui->tClass->installEventFilter(this);
    bindKeys(nullptr, ui->btnExit);
    onClick(ui->btnCx, &TF_Jxctj::btnCxClick);
    onClick(ui->btnView, &TF_Jxctj::btnViewClick);
    onClick(ui->btnCancel, &TF_Jxctj::btnCancelClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->tKey, &QLineEdit::returnPressed, [this] { btnCxClick(); });
    onClick(ui->btnExport, [this] { exportList(summaryShown() ? Summary : Detail); });
    onClick(ui->btnPrint, [this] {
        const bool s = summaryShown();
        printList(s ? Summary : Detail, s ? QStringLiteral("进销存汇总表") : QStringLiteral("进销存明细表"));
    });
    auto chosen = [this] {
        if (m_init) return;
        Guard([this] {
            showList();
            btnCxClick();
        });
    };
    // Switching between exclusive radio buttons emits toggled for both, one off and one on;
    // reacting only to the one turned on gives a single search per switch.
    connect(ui->rbSummary, &QRadioButton::toggled, this, [chosen](bool on) {
        if (on) chosen();
    });
    connect(ui->rbDetail, &QRadioButton::toggled, this, [chosen](bool on) {
        if (on) chosen();
    });
    onSignal(ui->chkPeriod, &QCheckBox::toggled, [this] {
        if (!m_init) btnCxClick();
    });
    onSignal(ui->gridDetail, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onClick(ui->btnClassOK, [this] {
        const GoodsClass* c = GoodsClassTree::of(ui->treeClass)->current();
        ui->tClass->setText(c ? c->name : QString());
        ui->pnlClass->hide();
        btnCxClick();
    });
    connect(ui->treeClass, &QTreeWidget::itemDoubleClicked, ui->btnClassOK, &QPushButton::click);
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);
}

TF_Jxctj::~TF_Jxctj() {
    delete ui;
}

bool TF_Jxctj::summaryShown() const {
    return ui->rbSummary->isChecked();
}

JxcQuery TF_Jxctj::jxcQuery() const {
    // The class selected in the tree filters, confirmed or not.
    return {DateText(ui->date1->date()),
            DateText(ui->date2->date()),
            ComboCode(ui->comCk),
            GoodsClassTree::of(ui->treeClass)->currentSn(),
            ui->tKey->text(),
            ui->chkPeriod->isChecked()};
}

void TF_Jxctj::FormActivate() {
    m_init = true;
    TStatWindow::FormActivate();
    ui->tClass->clear();
    ui->tKey->clear();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    tree->reload();
    ui->rbDetail->setChecked(true);
    ui->chkPeriod->setChecked(true);
    // Needed as a direct call: the toggled handlers are muted by m_init, and setChecked emits
    // nothing when the button was already checked.
    showList();
    m_init = false;
    btnCxClick();
}

bool TF_Jxctj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnCxClick(); });
    return true;
}

bool TF_Jxctj::eventFilter(QObject* o, QEvent* e) {
    // A press in the class box opens the class panel, and the event still goes on to the base
    // class, so the box is not cut off from it.
    if (o == ui->tClass && e->type() == QEvent::MouseButtonPress) ui->pnlClass->show();
    return TStatWindow::eventFilter(o, e);
}

void TF_Jxctj::showList() {
    const bool s = summaryShown();
    // The enum value doubles as the page index of stkLists, so its pages must stand in the order
    // Detail, Summary. The period box is hidden in the detail view, but jxcQuery passes its state
    // in both.
    ui->stkLists->setCurrentIndex(s ? Summary : Detail);
    ui->chkPeriod->setVisible(s);
}

void TF_Jxctj::btnCxClick() {
    queryList(summaryShown() ? Summary : Detail);
}

void TF_Jxctj::btnViewClick() {
    // A summary row stands for goods, not for one document, so there is nothing to preview.
    if (summaryShown()) return;
    const QString docNo = FocusedText(ui->gridDetail, list(Detail), "gl_djh");
    if (docNo.isEmpty() || !DocQueryPrintable(docNo, true)) return;
    PreviewStoredDoc(docNo, this);
}

void TF_Jxctj::btnCancelClick() {
    if (summaryShown()) {
        refuse(Outcome::refuse(kCancelOnDetailOnlyText));
        return;
    }
    const QString docNo = FocusedText(ui->gridDetail, list(Detail), "gl_djh");
    if (docNo.isEmpty()) return;
    // The result has several endings: applies false ends silently, success searches again so that
    // the list shows the new state, and a failure shows its text and caption unless the outcome
    // counts as declined, which stays silent.
    const JxcCancelResult r = JxcCancelApproval(docNo);
    if (!r.applies) return;
    if (r.outcome.ok) {
        btnCxClick();
        return;
    }
    if (!r.outcome.declined()) refuse(Outcome::refuse(r.outcome.text, r.outcome.caption));
}
