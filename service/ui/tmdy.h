/*
 * Declares the two windows around the label queue. The first lists, fills and prints it; the
 * second changes the count of one row, which it receives through the session rather than through a
 * parameter. Each owns its generated form by raw pointer, created in the constructor and deleted
 * in the destructor.
 */
#pragma once
// The barcode label window "条码打印" over the label queue, and its quantity dialog "条码数量".
#include "basewindow.h"
#include "listwindow.h"

namespace Ui {
class TF_Tmdy;
class TF_Tmdy_Modi;
} // namespace Ui

class TF_Tmdy : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget* parent = nullptr);
    ~TF_Tmdy() override;

public slots:
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnDesignClick();
    void btnPickClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadQueue();
    void loadGoods();
    void filterGoods();
    void takeGoods(int row);
    void resetCodeBox();
    Ui::TF_Tmdy* ui;
};

class TF_Tmdy_Modi : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Tmdy_Modi(QWidget* parent = nullptr);
    ~TF_Tmdy_Modi() override;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Tmdy_Modi* ui;
};
