#pragma once
// What the goods add and edit forms share: the fields of one goods record, the class panel with
// its tree, the unit and colour lists with their "增加新..." items, the commission kind and the photo.
#include "core/spxxgl_add.h"
#include "recorddialog.h"
#include <functional>

class GoodsClassTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TGoodsForm : public TRecordDialog {
    Q_OBJECT
public:
    explicit TGoodsForm(QWidget* parent = nullptr);
    ~TGoodsForm() override;

    GoodsClassTree& classTree() const { return *m_tree; }
    // Refill the lists (newest first) and select the entry with that name ("" selects nothing).
    void refillUnits(const QString& select);
    void refillColours(const QString& select);
    bool hasChosenClass() const { return m_classCid > 0; }

public slots:
    void btnClassClick();
    void chooseClass();
    void btnPicClick();
    void comTcblChange();

protected:
    // Binds the form's controls by their names; call after setupUi.
    void bindForm(const QString& openerCode);
    virtual void classChosen() {}
    virtual bool mayOpenClassPanel() { return true; }
    void resetFields();
    void setChosenClass(const QString& code, int cid, const QString& name);
    void clearChosenClass();
    GoodsRecord readRecord() const;
    void showRecord(const GoodsRecord& r);
    void showPhoto(const QString& path);
    void applyRetailPriceVisibility();
    void setCommission(int kind, const QString& value);
    bool eventFilter(QObject* o, QEvent* e) override;

    QLineEdit *gc_name, *g_sn, *g_name, *tGgxh, *g_sptm, *g_jj, *g_sj, *g_lsj, *g_zdkc, *g_bzq, *g_sccs,
        *g_bz, *tTcbl;
    QLineEdit* levels[5];
    QComboBox *ComDw, *comColor, *comTcbl;
    QCheckBox* chkZp;
    QLabel *lTctxt, *lTcbl, *Image_Pic, *lblLsj, *lblLsjNote;
    QPushButton *btnSave, *btnExit, *btnClass, *btnPic;
    QGroupBox* RzPanel_Class;
    GoodsClassTree* m_tree = nullptr;
    QString m_opener;
    QString m_classSn;
    int m_classCid = 0;

private:
    void unitChosen(int index);
    void colourChosen(int index);
    bool m_filling = false;
};
