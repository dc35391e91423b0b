#pragma once
// The goods window "商品信息管理": the class tree on the left, the goods list on the right.
#include "listwindow.h"

namespace Ui {
class TF_Spxxgl;
}
class GoodsClassTree;
class QAction;
class QMenu;

class TF_Spxxgl : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget* parent = nullptr);
    ~TF_Spxxgl() override;

    GoodsClassTree& classTree() const { return *m_tree; }
    QMenu* goodsMenu() const { return m_goodsMenu; }
    // The list again with the current filters, keeping the focused goods when it is still there.
    void reloadList();
    void reloadTree();

public slots:
    void FormActivate() override;
    void DBTreeViewClick();
    void hcjSx();
    void tnameKeyPress();
    void btnSearchClick();
    void btnAdd2Click();
    void btnModi2Click();
    void btnDele2Click();
    void btnExport2Click();
    void btnImport2Click();
    void chkDispClick();
    void disableClick();
    void pfjClick();
    void printSelectedTagClick();
    void printAllTagsClick();
    void printListClick();

protected:
    void rowActivated() override { btnModi2Click(); }
    bool functionKey(int key) override;

private:
    QList<ColumnSpec> columnSpecs() const;
    void loadList(bool showDisabled);
    QString currentClassCode() const;
    Ui::TF_Spxxgl* ui;
    GoodsClassTree* m_tree;
    QMenu* m_goodsMenu;
    QAction *m_actAdd, *m_actModi, *m_actDele, *m_actDisable, *m_actPfj, *m_actTag, *m_actAllTags,
        *m_actPrint;
    bool m_disableMark = false;
    QString m_searchKey;
};
