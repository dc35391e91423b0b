#pragma once
// "修改商品": the goods record the goods window's list has focused.
#include "goodsform.h"

namespace Ui {
class TF_Spxxgl_Modi;
}

class TF_Spxxgl_Modi : public TGoodsForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget* parent = nullptr);
    ~TF_Spxxgl_Modi() override;
    // The record to edit (the list's focused row); without it the code in ModuleCode is looked up.
    void setRecordId(qint64 id) { m_id = id; }
    qint64 recordId() const { return m_id; }
    bool codeLocked() const;

public slots:
    void FormActivate() override;
    void btnSaveClick();

protected:
    void done(int r) override;

private:
    Ui::TF_Spxxgl_Modi* ui;
    qint64 m_id = 0;
};
