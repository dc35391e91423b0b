#include "docfields.h"
#include "dataaccess.h"
#include "gridcolumns.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include <QComboBox>
#include <QTableView>

void ApplyColumnVisibility(QTableView* grid, const ListModel& model) {
    const QList<ColumnSpec>& cols = model.columns();
    for (int i = 0; i < cols.size(); ++i)
        grid->setColumnHidden(i, cols[i].hidden || (cols[i].visible && !cols[i].visible()));
}

void BindGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& cols) {
    model->setColumns(cols);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ApplyColumnVisibility(grid, *model);
}

QString GridFooterText(const ListModel& model) {
    QStringList parts;
    for (const ColumnSpec& c : model.columns()) {
        // A sum under a column the operator may not see would show what the column hides.
        if (c.hidden || (c.visible && !c.visible())) continue;
        if (c.footer == FooterKind::Count)
            parts << c.footerText + QString::number(model.rowCount());
        else if (c.footer == FooterKind::Sum)
            parts << c.footerText + FormatNumber(model.sum(c.field),
                                                 c.footerFormat.isEmpty() ? c.format : c.footerFormat);
    }
    return parts.join(QStringLiteral("    "));
}

void FillCombo(QComboBox* box, const ComboItems& items) {
    box->clear();
    for (const ComboItem& i : items.items)
        box->addItem(i.text, i.object ? i.object->comboS : QString());
}

QString ComboCode(const QComboBox* box) {
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

void FillOperatorWarehouses(QComboBox* box) {
    ComboItems items;
    if (SysParam("cs_cgyh") == QLatin1String("1") && !IsSystemAdmin())
        FillCodeComboWhereAllLast(items, "jxc_ckxx", "ck_name", "", "where ck_asn like ? escape '\\'", "id",
                                  "ck_sn", {LikeContains(session().CurOperSn)});
    else
        FillCodeCombo(items, "jxc_ckxx", "ck_name", "", "id", "ck_sn");
    FillCombo(box, items);
}

void SelectTextOrFirst(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    box->setCurrentIndex(i >= 0 ? i : (box->count() ? 0 : -1));
}
