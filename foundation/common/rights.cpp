/*
 * Turns a built-in table of rights into yes/no answers and refusal texts. A check tests the column
 * name against the table, reads the role's string from jxc_role and looks at one character of it.
 * The table is built once and shared, but role strings are queried anew, so an edited role takes
 * effect at the next check. HasRight also takes the warehouse restriction from the settings cache,
 * so the system parameters must be loaded before it is called.
 */
#include "rights.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"

namespace {
struct RightRow {
    const char* caption;
    const char* refusal; // nullptr: the caption followed by "！"
};
// A right has no number here: its place in the list is its position in the stored role string.
// Inserting, removing or reordering an entry shifts the meaning of the later characters in roles
// already saved, and of callers that pass numbers, such as qtcz 7, 8 and 9 in LoadSystemParams. A
// new right belongs at the end of its group.
struct GroupRow {
    const char* column;
    const char* caption;
    std::initializer_list<RightRow> rights;
};

// Where the main window names an operation differently from the role editor (the stock query is
// reached from several panels, the warehouse list is "仓库设置", ...), the main window's text is
// kept as the refusal text so both read alike.
const GroupRow kGroups[] = {
    {"cggl",
     "采购管理",
     {{"采购进货", nullptr},
      {"采购退货", nullptr},
      {"往来账务", nullptr},
      {"进退货查询", nullptr},
      {"当前库存查询", nullptr},
      {"采购进货审核", nullptr},
      {"采购退货审核", nullptr},
      {"商品入库", nullptr},
      {"商品入库审核", nullptr},
      {"允许他人取消审核", nullptr}}},
    {"xsgl",
     "销售管理",
     {{"商品销售", nullptr},
      {"顾客退货", nullptr},
      {"往来账务", nullptr},
      {"销售退货查询", nullptr},
      {"当前库存查询", nullptr},
      {"商品出库", nullptr},
      {"商品销售审核", nullptr},
      {"顾客退货审核", nullptr},
      {"商品出库审核", nullptr},
      {"快递打印", nullptr},
      {"允许他人取消审核", nullptr}}},
    {"kcgl",
     "库存管理",
     {{"库存调拨", nullptr},
      {"库存盘点", nullptr},
      {"库存报损报溢", "报损报溢！"},
      {"库存报警查询", nullptr},
      {"拆分、捆绑", nullptr},
      {"库存变动情况", "库存商品变动查询！"},
      {"库存成本统计", nullptr},
      {"串号更换", nullptr},
      {"库存调拨审核", nullptr},
      {"库存盘点审核", nullptr},
      {"报损报溢审核", nullptr},
      {"拆分捆绑审核", nullptr}}},
    {"jbfl",
     "价保返利",
     {{"供货商价保", nullptr},
      {"供货商返利", nullptr},
      {"供货商价保返利查询", nullptr},
      {"客户价保", nullptr},
      {"客户返利", nullptr},
      {"客户价保返利查询", nullptr},
      {"库存变动查询", nullptr}}},
    {"wlzk",
     "往来帐款",
     {{"应收登记", nullptr},
      {"收款登记", nullptr},
      {"应收帐表", nullptr},
      {"应付登记", nullptr},
      {"付款登记", nullptr},
      {"应付帐表", nullptr},
      {"应收登记审核", nullptr},
      {"收款登记审核", nullptr},
      {"应付登记审核", nullptr},
      {"付款登记审核", nullptr},
      {"修改收付款日期", nullptr},
      {"进货发票管理", "进货发票！"},
      {"销售发票管理", "销售发票！"},
      {"进货发票审核", nullptr},
      {"销售发票审核", nullptr}}},
    {"tjgl",
     "统计报表",
     {{"进货月报", nullptr},
      {"商品采购统计", nullptr},
      {"业务员采购统计", nullptr},
      {"出库月报", nullptr},
      {"商品销售统计", nullptr},
      {"业务员销售统计", nullptr},
      {"库存变动查询", "库存商品变动查询！"},
      {"库存成本统计", nullptr},
      {"营业分析", nullptr},
      {"商品销售排行", nullptr},
      {"会员销售统计", nullptr},
      {"进销存统计", nullptr},
      {"POS销售流水账", nullptr},
      {"POS商品销售统计", nullptr},
      {"POS销售排行", nullptr},
      {"会员消费统计", nullptr},
      {"收银员收银统计", nullptr},
      {"收银员出入款管理", nullptr},
      {"微信支付宝查询", nullptr}}},
    {"rcgl",
     "日常管理",
     {{"供货商管理", nullptr},
      {"客户综合管理", nullptr},
      {"合同管理", nullptr},
      {"客户借货管理", nullptr},
      {"业务员管理", nullptr},
      {"报价管理", nullptr},
      {"费用及收入", nullptr},
      {"现金银行", nullptr},
      {"固定资产", nullptr},
      {"财务报表", nullptr},
      {"库存变动查询", nullptr},
      {"售后维修管理", "维修管理！"},
      {"商品均价修改", nullptr},
      {"串号单据查询", nullptr},
      {"费用及收入审核", nullptr},
      {"现金银行审核", nullptr}}},
    {"qtcz",
     "其它操作",
     {{"商品管理", "商品信息管理！"},
      {"供货商设置", "供货商管理！"},
      {"客户设置", "客户管理！"},
      {"员工设置", "员工管理！"},
      {"仓库设置", nullptr},
      {"操作员设置", nullptr},
      {"显示商品成本价", nullptr},
      {"允许更改单据日期", nullptr},
      {"显示商品销售价", nullptr},
      {"会员管理", nullptr},
      {"系统设置", nullptr},
      {"备份/恢复数据库", nullptr},
      {"查看日志", nullptr},
      {"清除日志", nullptr},
      {"商品期初建账", nullptr},
      {"报表设计", nullptr},
      {"条码打印", nullptr},
      {"赠品管理", nullptr},
      {"帐套管理", nullptr},
      {"POS柜长授权", nullptr}}},
};

QList<RightGroup> buildGroups() {
    QList<RightGroup> groups;
    for (const GroupRow& g : kGroups) {
        RightGroup group{QString::fromLatin1(g.column), QString::fromUtf8(g.caption), {}};
        int pos = 0;
        for (const RightRow& r : g.rights) {
            const QString caption = QString::fromUtf8(r.caption);
            // Counting starts at 1 in each group. The third kcgl entry becomes position 3 with its
            // own refusal "报损报溢！", while the first has none and gets its caption plus the mark,
            // "库存调拨！".
            group.rights << RightDef{group.column, ++pos, caption,
                                     r.refusal ? QString::fromUtf8(r.refusal)
                                               : caption + QStringLiteral("！")};
        }
        groups << group;
    }
    return groups;
}

// The character of the role column; the column name has been checked against the table, so it is
// an identifier of our own when it reaches the statement.
QString roleColumnOf(const QString& column, const QString& sql, const QVariantList& params) {
    // A column name cannot be bound as a parameter, so it is put into the text in place of %1; the
    // values still go through the "?" marks. Callers must have passed the name through
    // IsRightColumn first.
    return GetSqlValue(sql.arg(column), params);
}
} // namespace

const QList<RightGroup>& RoleRightGroups() {
    // Built at the first call and unchanged afterwards, so references to it, and the pointers
    // FindRight returns into it, stay valid while the program runs.
    static const QList<RightGroup> groups = buildGroups();
    return groups;
}

const QList<RightDef>& AllRights() {
    static const QList<RightDef> all = [] {
        QList<RightDef> list;
        for (const RightGroup& g : RoleRightGroups())
            list << g.rights;
        return list;
    }();
    return all;
}

const RightDef* FindRight(const QString& column, int position) {
    for (const RightGroup& g : RoleRightGroups()) {
        if (g.column != column) continue;
        // Positions count from 1 and the list from 0. cggl has ten rights, so 1 to 10 are found,
        // while 0 and 11 give nullptr.
        if (position < 1 || position > g.rights.size()) return nullptr;
        return &g.rights.at(position - 1);
    }
    return nullptr;
}

bool IsRightColumn(const QString& column) {
    for (const RightGroup& g : RoleRightGroups())
        if (g.column == column) return true;
    return false;
}

bool RightGranted(const QString& roleString, int position) {
    // A string shorter than the position grants nothing, so a right added at the end of a group
    // stays off for roles saved before it. With "101", positions 1 and 3 are granted, 2 and 4 are
    // not.
    return position >= 1 && position <= roleString.size() && roleString.at(position - 1) == QLatin1Char('1');
}

WarehouseAccess WarehouseAccessOnList(const QString& operatorSn, const QString& alias) {
    const QString column = alias.isEmpty() ? QStringLiteral("ck_asn") : alias + QStringLiteral(".ck_asn");
    WarehouseAccess a;
    // Closing the list by commas makes its first and last entries look like the others:
    // "100001,100005" becomes ",100001,100005,", where ",100005," is found but ",10000," is not. A
    // null list turns into ",,", which holds no code.
    a.sql = "(',' || coalesce(" + column + ", '') || ',') like ? escape '\\'";
    // The list is closed by commas on both sides, so it never equals this pattern: an empty code
    // (which would otherwise match the empty entry of any list) passes nowhere.
    a.param = operatorSn.isEmpty() ? QStringLiteral("\x01") : LikeContains(',' + operatorSn + ',');
    return a;
}

WarehouseAccess WarehouseAccessOnCode(const QString& operatorSn, const QString& warehouseColumn) {
    // The inner table gets its own alias so that its ck_asn cannot be confused with a column of
    // the statement this predicate is put into.
    WarehouseAccess a = WarehouseAccessOnList(operatorSn, QStringLiteral("aw"));
    // The wrapped text still has exactly one "?", so the param set by WarehouseAccessOnList
    // remains the value to bind. The column goes in as it stands and must therefore be an
    // identifier from the code, not user input.
    a.sql = warehouseColumn + " in (select aw.ck_sn from jxc_ckxx aw where " + a.sql + ")";
    return a;
}

bool OperatorHasWarehouse(const QString& operatorSn) {
    if (operatorSn.isEmpty()) return false;
    const WarehouseAccess a = WarehouseAccessOnList(operatorSn);
    return !GetSqlValue("select ck_sn from jxc_ckxx where " + a.sql + " limit 1", {a.param}).isEmpty();
}

bool IsSystemAdmin() {
    return session().CurRoleSn == kAdminRoleSn;
}

bool HasRight(const QString& column, int position) {
    // This test comes first because the name becomes part of the statement below.
    if (!IsRightColumn(column)) return false;
    const Session& s = session();
    // Only the exact text "1" switches the restriction on. The administrator role skips the
    // warehouse test alone; its rights are still read from its own row.
    if (SysParams().cs_cgyh == QLatin1String("1") && s.CurRoleSn != kAdminRoleSn &&
        !OperatorHasWarehouse(s.CurOperSn))
        return false;
    const QString rights = roleColumnOf(
        column, QStringLiteral("select %1 from jxc_role where r_sn = ? order by id limit 1"), {s.CurRoleSn});
    return RightGranted(rights, position);
}

bool HasOperatorRight(const QString& column, int position, const QString& operatorName) {
    if (!IsRightColumn(column)) return false;
    // The role is found through the operator's row, so the answer concerns the named operator and
    // not the one in the session. If two operators share a name, the one with the lowest id
    // decides.
    const QString rights =
        roleColumnOf(column,
                     QStringLiteral("select r.%1 from jxc_role r inner join jxc_admin a on "
                                    "a.r_sn = r.r_sn where a.a_name = ? order by a.id limit 1"),
                     {operatorName});
    return RightGranted(rights, position);
}

QString NoRightText(const QString& operation) {
    return QStringLiteral("您没有权限进行") + operation;
}

QString MenuNoRightText(const QString& operation) {
    // HasRight returns a bare false whether the role lacks the right or the operator has no
    // warehouse, so the text has to name both possible reasons.
    return NoRightText(operation) + QStringLiteral("\r\n\r\n") + QStringLiteral("或者没有可用的仓库。");
}

QString RightRefusalText(const QString& column, int position, bool menu) {
    const RightDef* r = FindRight(column, position);
    if (!r) return QString();
    // For kcgl position 3 with menu false this gives "您没有权限进行报损报溢！"; with menu true the warehouse
    // line follows after a blank line.
    return menu ? MenuNoRightText(r->refusal) : NoRightText(r->refusal);
}
