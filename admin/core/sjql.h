#pragma once
// Data clearing and the first-use guide's steps that write: the backup offered before clearing,
// the three ways of clearing, and the company row. Every clearing keeps the operation log (an
// audit trail outlives the data it describes) and leaves stock rows, ledger and serial numbers in
// agreement.
#include "messages.h"
#include <QString>

enum class ClearingKind {
    All,         // every table new with its default rows (the operator admin without password)
    KeepGoods,   // goods, classes, operators and the like kept; parties, stock and documents cleared
    KeepParties, // parties, staff, warehouses and members kept too; documents, ledgers and stock cleared
};

// The backup before clearing: into the program folder, named by the account-set title and the time.
// Success carries "备份成功！备份文件保存在" + the full path; a failure says why.
Outcome BackupIntoProgramFolder();
// Clears as the kind says, in one unit of work, and logs it.
void ClearShopData(ClearingKind kind);

struct CompanyFields {
    QString name, shortName, tele, address;
};
CompanyFields LoadCompanyFields();
// Writes the four trimmed fields into the first company row; false (nothing written) when the
// trimmed full name is empty.
bool SaveCompanyFields(const CompanyFields& f);
