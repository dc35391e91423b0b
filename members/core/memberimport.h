#pragma once
// The Excel import of members: the shared import (pairing, staged rows, one savepoint per row) with
// the member's own rows. Every member of a file gets the level and discount option chosen for it.
#include "core/spxxgl_import.h"
#include <memory>

class MemberImportRecords : public ImportRecords {
public:
    QString levelSn, optionSn;

    QString table() const override { return QStringLiteral("jxc_hyxx"); }
    QString templateFileName() const override { return QStringLiteral("会员信息模板.xls"); }
    QString rowsWhat() const override { return QStringLiteral("会员资料"); }
    void beginStaging(MasterImport& imp) override;
    // "[" + card number + "]" + name for every row that holds anything, a nameless one too (it then
    // fails with its own status); with automatic numbering the card numbers run on from the next
    // "HY" number, one per sheet row.
    QString stageText(const ImportCells& row, MasterImport& imp) override;
    QString checkRun(MasterImport& imp) override;
    QString importRow(const ImportCells& row, MasterImport& imp) override;

private:
    qint64 m_nextNo = 0;
};

// A member import of its own, with its records.
struct MemberImport {
    std::shared_ptr<MemberImportRecords> records = std::make_shared<MemberImportRecords>();
    MasterImport import{records};
};

// A date cell as "yyyy-MM-dd": the common written forms and Excel's day numbers; "" when it is none.
QString ImportDateText(const QString& cell);
