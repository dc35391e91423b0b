#include "schemadecl.h"

// Tables of gifts for points and of SMS messages. None has default rows: the SMS gateway account,
// its password above all, is entered by each installation.
void DeclareGiftTables(QList<TableDef>& t) {
    t << Table("jxc_dhd",
               "gl_djh varchar(16), hy_sn varchar(8), dh_dhrq varchar(32), dh_sl numeric(28,6), dh_jf "
               "numeric(28,6), "
               "dh_note nvarchar(200), a_name nvarchar(32), ck_sn varchar(8)",
               nullptr, {"gl_djh", "hy_sn"});
    t << Table("jxc_dhzp",
               "gl_djh varchar(16), g_sn varchar(32), dh_zpjf numeric(28,6), dh_sl numeric(28,6), dh_jf "
               "numeric(28,6), "
               "a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table("jxc_zpxx", "zp_sn varchar(8), zp_name nvarchar(32), zp_jm varchar(32), zp_sl numeric(28,6), "
                           "zp_jf numeric(28,6)");
    t << Table("jxc_zpjh", "zp_sn varchar(8), zp_jhrq varchar(32), zp_sl numeric(28,6), zp_note "
                           "nvarchar(200), a_name nvarchar(32)");
    t << Table("jxc_zsd",
               "gl_djh varchar(16), gl_xsdjh varchar(16), zp_zsrq varchar(32), zp_sl numeric(28,6), "
               "zp_zl numeric(28,6), zp_note nvarchar(200), a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table("jxc_zszp", "gl_djh varchar(16), zp_sn varchar(8), zp_sl numeric(28,6), a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table(
        "jxc_hyzp",
        "hy_sn varchar(8), g_sn varchar(8), hz_sl numeric(28,6), hz_rq varchar(32), hz_dhjf numeric(28,6), "
        "hz_dhje numeric(28,6), a_name nvarchar(32)",
        nullptr, {"hy_sn"});
    t << Table("jxc_sms",
               "gl_djh varchar(16), sms_rq varchar(16), sms_note nvarchar(250), a_name nvarchar(32)", nullptr,
               {"gl_djh"});
    t << Table("jxc_smshy",
               "gl_djh varchar(16), hy_sn varchar(8), hy_mobile varchar(16), sms_rq varchar(32), "
               "sms_note nvarchar(250), a_name nvarchar(32), sms_zt nvarchar(200)",
               nullptr, {"gl_djh", "hy_sn"});
    // sms_pwd keeps the gateway password in its protected form, which is longer than the password
    // itself; the width leaves room for it.
    t << Table("jxc_smscs", "sms_sign varchar(32), sms_user varchar(32), sms_pwd varchar(128), "
                            "sms_cznote nvarchar(250), sms_xfnote nvarchar(250)");
}
