#include "productinfo.h"
#include "schemadecl.h"

namespace {
// Carriers; a carrier's waybill template is "kd" followed by its code.
QList<DefaultRow> carrierRows() {
    static const char* names[] = {"EMS",      "顺丰快递", "中通快递",      "申通快递", "天天快递", "星晨急便",
                                  "圆通速递", "韵达快运", "宅急送",        "中铁快运", "汇通快运", "信丰物流",
                                  "快捷快递", "德邦快递", "百世快运",      "优速快递", "速腾快递", "远成快运",
                                  "韵达速递", "百世快递", "全速通国际快递"};
    QList<DefaultRow> rows;
    int sn = 1001;
    for (const char* name : names)
        rows << DefaultRow{{"kg_sn", QString::number(sn++)}, {"kg_name", QString::fromUtf8(name)}};
    return rows;
}

QList<DefaultRow> labelLayoutRows() {
    const QString maker = Product().makerShortName;
    return {
        {{"tm_width", 100},    {"tm_height", 30},         {"tm_num", 1},
         {"tm_padding", 150},  {"tm_titledisp", 1},       {"tm_title", maker + QStringLiteral("软件标题")},
         {"tm_titleleft", 2},  {"tm_titletop", 2},        {"tm_titlepadding", 2},
         {"tm_titlealign", 0}, {"tm_code", "1234567890"}, {"tm_codeleft", 2},
         {"tm_codetop", 50},   {"tm_codeheight", 50},     {"tm_codetype", 14},
         {"tm_codedisp", 1},   {"tm_footdisp", 1},        {"tm_foot", maker + QStringLiteral("软件脚注")},
         {"tm_footleft", 2},   {"tm_foottop", 100},       {"tm_footpadding", 2},
         {"tm_footalign", 0}}};
}
} // namespace

// Tables of contracts, express waybills, barcode labels and the online payment log.
void DeclareContractTables(QList<TableDef>& t) {
    t << Table(
        "jxc_htgl",
        "gl_djh varchar(16), ht_sn varchar(8), ht_rq varchar(16), ht_name nvarchar(64), ht_jm varchar(32), "
        "ht_note text, ht_path nvarchar(128), ht_fujian varchar(32), ht_fjname nvarchar(64), "
        "ht_type varchar(4), u_sn varchar(8), ghs_sn varchar(8)",
        nullptr, {"gl_djh", "ht_sn"});
    // No default row: the server and its account are the installation's own. ftp_pwd keeps the
    // password in its protected form, which is longer than the password itself; ftp_tls asks for
    // explicit TLS (FTPS).
    t << Table("jxc_ftpcs",
               "ftp_ip varchar(32), ftp_user varchar(32), ftp_pwd varchar(128), ftp_port varchar(8), "
               "ftp_folder nvarchar(32), ftp_tls int");
    t << Table("jxc_khhtgl",
               "ht_sn varchar(8), ht_rq varchar(32), ht_name nvarchar(64), ht_path nvarchar(128), "
               "ht_jm varchar(32), u_sn varchar(8), kh_sn varchar(8)");
    t << Table(
        "jxc_kdd",
        "kd_dh varchar(32), kg_sn varchar(8), kd_rq varchar(32), kd_zl numeric(28,6), kd_je numeric(28,6), "
        "kd_jjr nvarchar(32), kd_src nvarchar(32), kd_dwmc nvarchar(64), kd_address nvarchar(200), "
        "kd_tele varchar(32), kd_mobile varchar(32), kd_zip varchar(8), kd_sjr nvarchar(32), "
        "kd_dest nvarchar(32), kd_dwmc2 nvarchar(64), kd_address2 nvarchar(200), kd_tele2 varchar(32), "
        "kd_mobile2 varchar(32), kd_zip2 varchar(8), kd_note nvarchar(200), gl_djh varchar(16), "
        "a_name nvarchar(32)",
        nullptr, {"gl_djh"});
    t << Table("jxc_kdgs", "kg_sn varchar(8), kg_name nvarchar(64)", carrierRows);
    t << Table("jxc_tm", "g_sn varchar(32), tm_sl numeric(28,6)");
    t << Table(
        "jxc_tmdy",
        "tm_width int, tm_height int, tm_num int, tm_padding int, tm_titledisp bit, tm_title varchar(64), "
        "tm_titleleft int, tm_titletop int, tm_titlepadding int, tm_titlealign int, tm_code varchar(64), "
        "tm_codeleft int, tm_codetop int, tm_codeheight int, tm_codetype int, tm_codedisp bit, "
        "tm_footdisp bit, tm_foot varchar(64), tm_footleft int, tm_foottop int, tm_footpadding int, "
        "tm_footalign int",
        labelLayoutRows);
    t << Table("jxc_txm", "tm_code varchar(64)");
    // The payment dialog takes order numbers of up to 32 characters and payment codes of up to 64, and
    // the workstation address may be IPv6: the columns that hold them are wide enough, so a payment
    // the gateway accepted is never left unrecorded on a server that enforces widths.
    t << Table(
        "jxc_wxfk",
        "gl_djh varchar(32), auth_code varchar(64), out_trade_no varchar(32), total_fee numeric(28,6), "
        "refund_fee numeric(28,6), mch_create_ip varchar(64), service varchar(64), out_refund_no "
        "varchar(32), "
        "err_code varchar(32), err_msg nvarchar(32), refund_id varchar(64), trade_type varchar(32), "
        "transaction_id varchar(64), out_transaction_id varchar(64), mch_id varchar(32), time_end "
        "varchar(32), "
        "wx_flag varchar(4), wx_time varchar(32), a_name nvarchar(32)",
        nullptr, {"gl_djh"});
}
