#include "docsearch.h"
#include "classtree.h"
#include "clock.h"
#include "docfields.h"
#include "querywindow.h"
#include "rights.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>

TDocSearchDialog::TDocSearchDialog(const QString& partyLabel, const QString& partyField,
                                   const QString& pickButton, QWidget* parent)
    : TRecordDialog(parent) {
    setWindowTitle(QStringLiteral("高级查询"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_party = NamedWidget<QLineEdit>(this, partyField);
    m_from = NamedWidget<QDateEdit>(this, "date1");
    m_to = NamedWidget<QDateEdit>(this, "date2");
    for (QDateEdit* d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_warehouse = NamedWidget<QComboBox>(this, "comCk");
    m_operator = NamedWidget<QComboBox>(this, "comOper");
    m_class = NamedWidget<QLineEdit>(this, "tClass");
    m_class->setReadOnly(true);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party);
    QPushButton* pick = NamedButton(this, pickButton, QStringLiteral("..."));
    partyRow->addWidget(pick);
    f->addRow(partyLabel, partyRow);
    connect(pick, &QPushButton::clicked, this, [this] {
        Guard([this] {
            // Just below the dialog's own fields.
            const QString name = pickParty(mapToGlobal(QPoint(80, 45)));
            if (!name.isEmpty()) m_party->setText(name);
        });
    });
    f->addRow(QStringLiteral("开单日期："), m_from);
    f->addRow(QStringLiteral("至："), m_to);
    f->addRow(QStringLiteral("仓库名称："), m_warehouse);
    f->addRow(QStringLiteral("操  作  员："), m_operator);
    f->addRow(QStringLiteral("商品类别："), m_class);
    v->addLayout(f);
    m_tree = NamedWidget<QTreeWidget>(this, "treeClass");
    m_classes = new GoodsClassTree(m_tree, false);
    m_classes->setParent(this);
    v->addWidget(m_tree);
    QPushButton* classOK = NamedButton(this, "btnClassOK", QStringLiteral("确定"));
    v->addWidget(classOK);
    auto* b = new QHBoxLayout;
    QPushButton* query = NamedButton(this, "btnQuery", QStringLiteral("查询(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(query);
    b->addWidget(exit);
    v->addLayout(b);
    bindButtons(query, exit);
    onClick(query, &TDocSearchDialog::btnQueryClick);
    onClick(classOK, &TDocSearchDialog::takeClass);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Guard([this] { takeClass(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TDocSearchDialog::FormActivate() {
    const QDate today = Clock::now().date();
    m_from->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    m_to->setDate(today);
    FillOperatorWarehouses(m_warehouse);
    // The operator who sees only some warehouses chooses among them; everyone else may take all.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin())
        m_warehouse->insertItem(0, QStringLiteral("所有仓库"), "-1");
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
    m_classSn = c->sn;
}

void TDocSearchDialog::btnQueryClick() {
    m_choice.from = m_from->date();
    m_choice.to = m_to->date();
    m_choice.party = m_party->text().trimmed();
    const QString wh = ComboCode(m_warehouse);
    m_choice.warehouseSn = wh == QLatin1String("-1") ? QString() : wh;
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
