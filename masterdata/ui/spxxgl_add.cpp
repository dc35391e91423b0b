/*
 * Enters new goods on top of the shared form TGoodsForm. FormActivate empties the form, and
 * choosing a class proposes a goods code if automatic numbering is on. After a successful save the
 * opener's SubModuleCode decides what follows: the form either clears itself for the next record
 * or closes and leaves the code in PickedKey.
 */
#include "spxxgl_add.h"
#include "classtree.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "session.h"
#include "ui_spxxgl_add.h"

TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget* parent) : TGoodsForm(parent), ui(new Ui::TF_Spxxgl_Add) {
    ui->setupUi(this);
    bindForm(QStringLiteral("spxxgl_add"));
    onClick(ui->btnSave, &TF_Spxxgl_Add::btnSaveClick);
}

TF_Spxxgl_Add::~TF_Spxxgl_Add() {
    delete ui;
}

void TF_Spxxgl_Add::FormActivate() {
    session().PickedKey.clear();
    RzPanel_Class->hide();
    session().OpenerCode = QStringLiteral("spxxgl_add");
    m_tree->reload();
    if (m_tree->classes().isEmpty()) {
        ShowInfo(QStringLiteral("请添加商品类别！"));
        return;
    }
    // The newest unit is proposed; without units the list says so.
    refillUnits(QString());
    // A count above 1 means that a unit follows the entry at index 0.
    if (ComDw->count() > 1) {
        ComDw->setCurrentIndex(1);
    } else {
        ComDw->addItem(kNoUnitsItem);
        ComDw->setCurrentIndex(ComDw->count() - 1);
    }
    refillColours(QString());
    ClearGoodsScratch();
    // With two or more classes the second node is selected, with one the only node. The choice is
    // cleared afterwards, so the user still has to pick a class before proposeCode acts.
    m_tree->selectNth(m_tree->classes().size() >= 2 ? 1 : 0);
    clearChosenClass();
    resetFields();
    applyRetailPriceVisibility();
    g_sn->setFocus();
}

bool TF_Spxxgl_Add::mayOpenClassPanel() {
    if (m_tree->classes().isEmpty()) return false;
    bool anyClass = false;
    for (const GoodsClass& c : m_tree->classes())
        anyClass = anyClass || !c.isRoot();
    if (!anyClass) {
        ShowInfo(QStringLiteral("请添加商品类别！"));
        return false;
    }
    return true;
}

void TF_Spxxgl_Add::proposeCode() {
    if (hasChosenClass() && AutoGoodsNumbering()) g_sn->setText(ProposeGoodsCode(m_classCid));
}

void TF_Spxxgl_Add::classChosen() {
    proposeCode();
}

void TF_Spxxgl_Add::btnSaveClick() {
    const GoodsRecord rec = readRecord();
    const Outcome o = AddGoods(rec);
    // A refused record leaves the form open with its entries untouched.
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    const QString sub = session().SubModuleCode;
    if (sub == QLatin1String("spxxgl")) {
        tGgxh->clear();
        resetFields();
        proposeCode();
        if (onSaved) onSaved();
        g_name->setFocus();
    } else if (sub == QLatin1String("cgjh")) {
        session().PickedKey = rec.sn.trimmed();
        accept();
    }
}
