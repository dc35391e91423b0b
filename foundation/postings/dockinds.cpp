/*
 * Looks a kind's code up in a fixed table, comparing the code exactly, and hands back a pointer
 * into it.
 */
#include "dockinds.h"

const DocKind* FindDocKind(const QString& code) {
    // Filled by position, so an entry must follow the order of DocKind's fields. The table is
    // static, which keeps the returned pointers valid after the call.
    static const DocKind kinds[] = {
        {"CJ", "jxc_jhd", "jxc_jhsp", "j_sn", "j_status", "j_jhrq", "j_checker", "j_chkrq", "j_jsfs",
         "j_yfje", "j_sfje", "j_yhje", "ghs_sn", "jxc_ghsxx", "jh_sl", "jh_rksl", false},
        {"CT", "jxc_thd", "jxc_thsp", "gl_djh", "th_status", "th_thrq", "th_checker", "th_chkrq", "th_jsfs",
         "th_yfje", "th_sfje", "", "ghs_sn", "jxc_ghsxx", "th_sl", "", true},
        {"XS", "jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_status", "ls_xsrq", "ls_checker", "ls_chkrq",
         "ls_jsfs", "ls_yfje", "ls_sfje", "ls_yhje", "kh_sn", "jxc_khxx", "ls_sl", "ls_cksl", true},
        {"XT", "jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_status", "th_xsrq", "th_checker", "th_chkrq",
         "th_jsfs", "th_yfje", "th_sfje", "", "kh_sn", "jxc_khxx", "th_sl", "", false},
    };
    for (const DocKind& k : kinds)
        if (k.code == code) return &k;
    return nullptr;
}
