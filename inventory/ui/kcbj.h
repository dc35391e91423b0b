#pragma once
// "库存报警查询": the goods below their lower limit with the purchases and sales of the selected goods,
// and the dialog that changes a goods item's lower limit.
#include "basewindow.h"
#include "querywindow.h"

namespace Ui {
class TF_Kcbj;
class TF_Kcbj_Modi;
} // namespace Ui
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

class TF_Kcbj : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget* parent = nullptr);
    ~TF_Kcbj() override;
    ListModel& goods() { return *m_goods; }
    ListModel& detail() { return page(0); }
    void btnCxClick();
    void btnSearch1Click();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnModiClick();
    void btnPrintClick();
    QString currentGoods() const;
    Ui::TF_Kcbj* ui;
    QComboBox* m_ck;
    QLineEdit* m_key;
    QTableView* m_goodsGrid;
    ListModel* m_goods;
    QLabel *m_footer, *m_detailFooter, *m_goodsName;
    bool m_init = false;
};

// "修改商品库存下限": PickedKey the goods.
class TF_Kcbj_Modi : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kcbj_Modi(QWidget* parent = nullptr);
    ~TF_Kcbj_Modi() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Kcbj_Modi* ui;
    QList<QLabel*> m_info;
    QLineEdit* m_limit;
    QString m_goods;
};
