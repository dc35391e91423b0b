/*
 * Collects the filters of a document query and hands them to the query window. FormActivate puts
 * the fields back to their defaults, btnQueryClick packs them into m_choice and accepts, and
 * RunDocSearch then copies the confirmed choice to the query's range, its key field and the
 * caller's record. An empty string in the choice means no restriction, so the combo entries that
 * stand for all warehouses or all operators are turned into empty strings on the way.
 */
#include "docsearch.h"
#include "classtree.h"
#include "clock.h"
#include "docfields.h"
#include "querywindow.h"
#include "rights.h"
#include "settingscache.h"
#include "ui_docsearch.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

TDocSearchDialog::TDocSearchDialog(const QString& partyLabel, const QString& partyField,
                                   const QString& pickButton, QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TDocSearchDialog) {
    ui->setupUi(this);
    // Each query names its party field and picker as its own window does.
    ui->lblParty->setText(partyLabel);
    // Has to follow setupUi, which gives the controls their own object names. The ui pointers go
    // on working after the renaming.
    ui->tParty->setObjectName(partyField);
    ui->btnParty->setObjectName(pickButton);
    m_party = ui->tParty;
    m_from = ui->date1;
    m_to = ui->date2;
    m_warehouse = ui->comCk;
    m_operator = ui->comOper;
    m_class = ui->tClass;
    m_tree = ui->treeClass;
    m_classes = new GoodsClassTree(m_tree, false);
    m_classes->setParent(this);
    bindButtons(ui->btnQuery, ui->btnExit);
    onClick(ui->btnParty, [this] {
        // Just below the dialog's own fields.
        const QString name = pickParty(mapToGlobal(QPoint(80, 45)));
        if (!name.isEmpty()) m_party->setText(name);
    });
    onClick(ui->btnQuery, &TDocSearchDialog::btnQueryClick);
    onClick(ui->btnClassOK, &TDocSearchDialog::takeClass);
    onSignal(m_tree, &QTreeWidget::itemDoubleClicked, [this] { takeClass(); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TDocSearchDialog::~TDocSearchDialog() = default;

void TDocSearchDialog::FormActivate() {
    const QDate today = Clock::now().date();
    // Going to day 1 before stepping back keeps the date valid, and addMonths crosses the year: on
    // 2024-01-15 the range starts at 2023-12-01.
    m_from->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    m_to->setDate(today);
    FillOperatorWarehouses(m_warehouse);
    // The operator who sees only some warehouses chooses among them; everyone else may take all.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin())
        m_warehouse->insertItem(0, QStringLiteral("所有仓库"), "-1");
    // The combo can be empty when no entry for all warehouses was added; then nothing is selected.
    m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    ComboItems ops;
    FillCodeCombo(ops, "jxc_admin", "a_name", QStringLiteral("所有操作员"), "id", "a_name");
    FillCombo(m_operator, ops);
    m_operator->setCurrentIndex(0);
    m_classes->reload();
    m_classes->selectNth(0);
    m_class->clear();
    m_classSn.clear();
    m_party->clear();
    m_party->setFocus();
    m_choice = DocSearchChoice{};
}

void TDocSearchDialog::takeClass() {
    const GoodsClass* c = m_classes->current();
    if (!c) return;
    m_class->setText(c->name);
    // The search uses this code, not the text in m_class, so both are set together.
    m_classSn = c->sn;
}

void TDocSearchDialog::btnQueryClick() {
    m_choice.from = m_from->date();
    m_choice.to = m_to->date();
    m_choice.party = m_party->text().trimmed();
    const QString wh = ComboCode(m_warehouse);
    m_choice.warehouseSn = wh == QLatin1String("-1") ? QString() : wh;
    // Index 0 is the entry for all operators and -1 means no selection; both give an empty name.
    m_choice.operatorName = m_operator->currentIndex() <= 0 ? QString() : m_operator->currentText();
    m_choice.classSn = m_classSn;
    accept();
}

bool RunDocSearch(TDocSearchDialog& dlg, TQueryWindow& query, QLineEdit* key, DocSearchChoice& kept) {
    if (Modal().run(dlg) != QDialog::Accepted) return false;
    kept = dlg.choice();
    query.setRange(kept.from, kept.to);
    key->setText(kept.party);
    return true;
}
