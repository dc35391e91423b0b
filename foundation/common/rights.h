#pragma once
// Role rights. A role (one jxc_role row) holds per menu group a string of '0'/'1' characters, one
// character per right in the order the role editor lists them. The table below is the one place that
// names every right: its column, its position, the caption the role editor shows and the operation
// text a refusal names.
#include <QList>
#include <QString>
#include <QVariant>

// The built-in system administrator role: all rights, never bound to warehouses.
inline const QString kAdminRoleSn = QStringLiteral("100001");
inline const QString kAdminOnlyText = QStringLiteral("只有系统管理员才能使用此功能！");

struct RightDef {
    QString column;  // role column (cggl, xsgl, ...)
    int position;    // 1-based character of that column
    QString caption; // as the role editor shows it
    QString refusal; // operation text of a refusal, ending in "！"
};

struct RightGroup {
    QString column;  // role column
    QString caption; // group caption of the role editor ("采购管理", ...)
    QList<RightDef> rights;
};

// The eight groups in the role editor's order: cggl, xsgl, kcgl, jbfl, wlzk, tjgl, rcgl, qtcz.
const QList<RightGroup>& RoleRightGroups();
// Every right of every group, in the same order.
const QList<RightDef>& AllRights();
// nullptr when the column or position names no right.
const RightDef* FindRight(const QString& column, int position);
// True for the eight role column names (anything else never reaches SQL).
bool IsRightColumn(const QString& column);

// The current operator's right (CurRoleSn, CurOperSn). With the warehouse restriction on (cs_cgyh
// "1" in the settings cache), an operator of any role but the administrator's who is listed in no
// warehouse's access list has no right at all.
bool HasRight(const QString& column, int position);
// The right of the role of the operator with that login name; no warehouse restriction.
bool HasOperatorRight(const QString& column, int position, const QString& operatorName);
// The character test on a role string: true exactly when the character at the position is '1'.
bool RightGranted(const QString& roleString, int position);
// True when the operator code occurs as an entry of some warehouse's access list ck_asn.
bool OperatorHasWarehouse(const QString& operatorSn);

// The warehouse access test: a predicate with one "?" and the value to bind to it. A warehouse's
// access list ck_asn holds operator codes, each closed by a comma ("100001,100005,"); the operator
// passes only where his code is a whole entry (operator 12 is not taken for 112 or 1200, a last
// entry without its comma still counts). An empty code passes nowhere.
struct WarehouseAccess {
    QString sql;
    QVariant param;
};
// On jxc_ckxx's own rows: "(',' || coalesce(<alias>.ck_asn, '') || ',') like ? escape '\\'";
// an empty alias names the bare column.
WarehouseAccess WarehouseAccessOnList(const QString& operatorSn, const QString& alias = QString());
// On a warehouse-code column: "<column> in (select ck_sn from jxc_ckxx where ...)".
WarehouseAccess WarehouseAccessOnCode(const QString& operatorSn, const QString& warehouseColumn);
// The current role is the administrator's.
bool IsSystemAdmin();

// "您没有权限进行" + operation text: the refusal of a right check on pages and dialogs.
QString NoRightText(const QString& operation);
// The main window's refusal (its dispMsg): the same, a blank line and "或者没有可用的仓库。".
QString MenuNoRightText(const QString& operation);
// The refusal text of a right from the table ("您没有权限进行" + its operation text, with the
// main window's warehouse line when menu is set); empty for an unknown right.
QString RightRefusalText(const QString& column, int position, bool menu = true);
