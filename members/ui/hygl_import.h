#pragma once
// "导入会员信息": members from the first sheet of a workbook in three steps: the level and discount
// option for everybody, the pairing of the sheet's columns with member fields, the rows to import.
// The pairing, staging and import are those of the master-data imports.
#include "importwindow.h"
#include "memberimport.h"

namespace Ui {
class TF_Hygl_Import;
}

class TF_Hygl_Import : public TImportWindow {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget* parent = nullptr);
    ~TF_Hygl_Import() override;
    MemberImportRecords& records() { return *m_records; }

public slots:
    void FormActivate() override;
    void btnNext1Click();

protected:
    void importFinished(const ImportResult& r) override;

private:
    TF_Hygl_Import(std::shared_ptr<MemberImportRecords> records, QWidget* parent);
    Ui::TF_Hygl_Import* ui;
    std::shared_ptr<MemberImportRecords> m_records;
};
