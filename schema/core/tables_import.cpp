/*
 * Declares the three tables behind spreadsheet imports and builds the starting rows of the first.
 * Each constant array ties captions to fields for one target table; captionRows runs the arrays
 * through addRows in turn, so one flat list of 55 rows holds the five maps, told apart by
 * i_tablename. The other two tables are declared without starting rows.
 */
#include "schemadecl.h"

namespace {
// The captions a worksheet column must carry, per target table, with the field each one fills.
// Within one table a caption occurs once; the same caption may serve several tables.
struct Caption {
    const char* field;
    const char* caption;
};

const Caption kGoods[] = {
    {"g_sn", "商品编号"},   {"g_name", "商品名称"}, {"dw_name", "单位"},    {"gg_name", "规格型号"},
    {"color_name", "颜色"}, {"g_sptm", "商品条码"}, {"g_jj", "预设进价"},   {"g_sj", "预设售价"},
    {"g_sj1", "一级价格"},  {"g_sj2", "二级价格"},  {"g_sj3", "三级价格"},  {"g_sj4", "四级价格"},
    {"g_sj5", "五级价格"},  {"g_lsj", "零售价"},    {"g_zdkc", "最低库存"}, {"g_kc", "期初库存"},
    {"g_bzq", "保修时间"},  {"g_sccs", "生产厂商"}, {"g_bz", "备注"},
};
// The caption 备注 fills ghs_note here, g_bz in kGoods and kh_note in kCustomers, so a caption can
// be resolved to a field only together with its table.
const Caption kSuppliers[] = {
    {"ghs_name", "供货商名称"}, {"ghs_lxr", "联系人"},  {"ghs_tele", "联系电话"},
    {"gt_name", "供货商类型"},  {"z_name", "所属地区"}, {"ghs_address", "联系地址"},
    {"ghs_note", "备注"},
};
const Caption kCustomers[] = {
    {"kh_name", "客户名称"}, {"kh_lxr", "联系人"},       {"kh_tele", "联系电话"}, {"kt_name", "客户类型"},
    {"z_name", "所属地区"},  {"kh_address", "联系地址"}, {"kh_note", "备注"},
};
const Caption kMembers[] = {
    {"hy_bh", "会员卡号"},    {"hy_name", "会员姓名"}, {"hy_mm", "会员密码"},     {"hy_sex", "性别"},
    {"hy_sr", "出生日期"},    {"hy_jf", "会员积分"},   {"hy_zhje", "卡内金额"},   {"hy_zje", "累计消费"},
    {"hy_jrrq", "加入日期"},  {"hy_dwzy", "单位职业"}, {"hy_mobile", "移动电话"}, {"hy_tele", "固定电话"},
    {"hy_email", "电子邮件"}, {"hy_zjlx", "证件类型"}, {"hy_zjhm", "证件号码"},   {"hy_address", "联系地址"},
};
// The field g_name is captioned 名称 here but 商品名称 in kGoods, so the two lists cannot stand in for
// each other.
const Caption kTransferLines[] = {
    {"g_sn", "商品编号"},    {"g_name", "名称"},     {"dw_name", "单位"},
    {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"db_sl", "数量"},
};

// Taking the array by reference lets the compiler deduce N, so a new entry becomes a row with no
// count to adjust: the 19 entries of kGoods give 19 rows.
template <size_t N> void addRows(QList<DefaultRow>& rows, const char* table, const Caption (&caps)[N]) {
    for (const Caption& c : caps)
        rows << DefaultRow{
            {"i_fieldid", c.field}, {"i_fieldname", QString::fromUtf8(c.caption)}, {"i_tablename", table}};
}

QList<DefaultRow> captionRows() {
    QList<DefaultRow> rows;
    addRows(rows, "jxc_goods", kGoods);
    addRows(rows, "jxc_ghsxx", kSuppliers);
    addRows(rows, "jxc_khxx", kCustomers);
    addRows(rows, "jxc_hyxx", kMembers);
    addRows(rows, "jxc_dbsp", kTransferLines);
    return rows;
}
} // namespace

// Tables of the Excel imports: the caption map and the wizard's working rows.
void DeclareImportTables(QList<TableDef>& t) {
    t << Table("jxc_import", "i_fieldid varchar(32), i_fieldname varchar(32), i_tablename varchar(32)",
               captionRows);
    t << Table("jxc_importchk", "i_fieldid varchar(32), i_excelfield varchar(64), i_sele bit, i_image int");
    t << Table("jxc_importdata",
               "id_exceldata varchar(128), id_status varchar(64), id_sele bit, id_image int");
}
