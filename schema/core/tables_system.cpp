/*
 * Appends the layouts of company data, operators, roles, log, reminders and branches, and supplies
 * the rows a new database starts with. The rows come from functions handed to Table, so product
 * names and the database mark are read when a function is called, not when the table is declared.
 * The default rows lean on one another through fixed numbers such as 100001, which the upgrade
 * also uses to find the administrator, so those numbers must stay in step.
 */
#include "productinfo.h"
#include "schemadecl.h"
#include "dbmark.h"

namespace {
// Builds one row per tip. The texts are Chinese literals decoded as UTF-8, and a new one must fit
// the 200 characters of mr_ts, a width PostgreSQL enforces and SQLite does not.
QList<DefaultRow> tipRows() {
    static const char* tips[] = {
        "同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。保存单据时会保存呢操作员的信息，如果同时登录可能会造成单据信息的重复。",
        "商品的自动编号规则：例如商品编号28000010，其中28是该商品的类别号，000010是该类商品的序号，由000001开始向后排。",
        "把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开商品销售窗口，客户名称显示的将是默认客户，仓库显示的也将是默认仓库。",
        "普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。",
        "普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。",
        "经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。",
        "在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“系统维护”按钮，在出现的窗口中选择期初建帐功能。",
        "在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。",
        "系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。",
        "供货商或客户的期初应付或期初应收金额，可以在往来帐款模块的应付登记和应收登记中输入。",
        "系统对商品成本价，采用加权平均算法! ",
        "各功能中的制单和审核的操作权限是分离的，有审核权限的用户才可以审核单据!",
        "在往来帐款中逐笔记录与供货商或客户之间的往来帐款，可以直观的看出供货商与客户的应付应收款发生情况! ",
        "在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! ",
        "单据在未审核状态可以删除，审核过的单据不能删除。单据只有在审核通过之后才会使库存、往来帐款等信息发生变化。已审核的单据可以取消审核!",
        "系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 ",
    };
    QList<DefaultRow> rows;
    // All tips start with the same state and the same fixed date. The date is text without leading
    // zeros, so comparing it as text with a padded date of 2011 would go wrong: "2011-1-1" sorts
    // after "2011-01-31".
    for (const char* tip : tips)
        rows << DefaultRow{{"mr_ts", QString::fromUtf8(tip)}, {"mr_state", "0"}, {"mr_rq", "2011-1-1"}};
    return rows;
}
} // namespace

void DeclareSystemTables(QList<TableDef>& t) {
    t << Table("jxc_company", "c_sn varchar(8), c_name nvarchar(32), c_jc nvarchar(32), c_tele varchar(32), "
                              "c_address nvarchar(128)",
               [] {
                   // The maker's name must fit c_name, 32 characters, and its short form c_jc,
                   // also 32.
                   const ProductInfo& p = Product();
                   return QList<DefaultRow>{{{"c_sn", "100001"},
                                             {"c_name", p.makerFullName},
                                             {"c_jc", p.companyShortName},
                                             {"c_tele", p.serviceTele}}};
               });
    // a_pwd holds the salted record (97 characters); the width leaves room.
    t << Table("jxc_admin", "a_sn varchar(8), a_name nvarchar(32), r_sn varchar(8), a_zreoje numeric(28,6), "
                            "a_pwd varchar(128), a_fdmc varchar(64), a_pwdfail int, a_pwdnext varchar(32)",
               [] {
                   // r_sn is the number of the role row declared next; without that match the
                   // first operator would have no role to take rights from.
                   return QList<DefaultRow>{
                       {{"a_sn", "100001"}, {"a_name", "admin"}, {"r_sn", "100001"}, {"a_pwd", ""}, {"a_zreoje", 0}}};
               });
    t << Table("jxc_role", "r_sn varchar(8), r_name nvarchar(32), cggl varchar(64), xsgl varchar(64), "
                           "kcgl varchar(64), wlzk varchar(64), tjgl varchar(64), rcgl varchar(64), "
                           "qtcz varchar(64), jbfl varchar(64)",
               [] {
                   // A right is a position in its string, so new rights go at the end and none may
                   // be moved. The administrator gets 32 ones in every group, while the columns
                   // hold 64. This is why the 2015-02-24 step appends a "1" to cggl and xsgl of
                   // the other roles and passes over 100001.
                   const QString all(32, '1');
                   return QList<DefaultRow>{{{"r_sn", "100001"},
                                             {"r_name", QStringLiteral("系统管理员")},
                                             {"cggl", all},
                                             {"xsgl", all},
                                             {"kcgl", all},
                                             {"wlzk", all},
                                             {"tjgl", all},
                                             {"rcgl", all},
                                             {"qtcz", all},
                                             {"jbfl", all}}};
               });
    // log_time is text and indexed, so reading a period relies on the times being written in one
    // sortable format.
    t << Table("jxc_log", "log_time varchar(32), a_name nvarchar(32), log_note nvarchar(200)", nullptr,
               {"log_time"});
    t << Table("jxc_skin", "skin_name varchar(64), a_name nvarchar(32)",
               [] { return QList<DefaultRow>{{{"skin_name", "iMaginary"}, {"a_name", "admin"}}}; });
    // The mark every restore renews, by which a running program finds its database restored under it.
    t << Table("jxc_dbmark", "dm_mark varchar(32), dm_time varchar(32)", [] {
        // NewDatabaseMark runs inside the function, so the mark is drawn when the default row is
        // made. The 2015-04-03 step creates the table in older databases by its name, through this
        // same declaration.
        return QList<DefaultRow>{{{"dm_mark", NewDatabaseMark()}, {"dm_time", ""}}};
    });
    // No default row: the table starts empty, so a reader must cope with finding none.
    t << Table("jxc_backup",
               "back_auto bit, back_sj int, back_days int, back_path nvarchar(200), back_exit bit");
    t << Table("jxc_mryt", "mr_ts nvarchar(200), mr_state varchar(1), mr_rq varchar(32)", tipRows);
    t << Table("jxc_txdisp", "t_mryt varchar(1), t_sjtx varchar(1)",
               [] { return QList<DefaultRow>{{{"t_mryt", "1"}, {"t_sjtx", "0"}}}; });
    t << Table("jxc_tx", "tx_dx varchar(8), tx_fs int, tx_sj varchar(64), tx_note text, tx_tjsj varchar(32), "
                         "a_name nvarchar(32), tx_lb int, g_sn varchar(32)");
    t << Table("jxc_bqjl", "bq_txt text, bq_flag varchar(8)");
    t << Table("jxc_djbz", "dj_sn varchar(8), dj_name nvarchar(32), dj_pl integer");
    // The first branch is named after the maker's short name with 旗舰店 appended, and the result
    // must fit the 64 characters of fd_name.
    t << Table("jxc_fd", "fd_sn varchar(8), fd_name varchar(64), fd_dcrq varchar(32)", [] {
        return QList<DefaultRow>{{{"fd_sn", "100001"},
                                  {"fd_name", Product().makerShortName + QStringLiteral("旗舰店")},
                                  {"fd_dcrq", ""}}};
    });
    t << Table("jxc_lsfdxx", "fd_sn varchar(8), fd_name varchar(64), fd_lxr varchar(32), fd_tele varchar(32), "
                             "fd_address varchar(128), fd_note nvarchar(200)");
    t << Table("jxc_nj", "nj_jsrq varchar(16), nj_year varchar(4), nj_xm nvarchar(32), nj_ds int, "
                         "nj_sl numeric(28,6), nj_je numeric(28,6)");
}
