#include "schemadecl.h"
#include "schemaversion.h"

namespace {
// One parameter column: its type and the value of the single default row. Text columns start as the
// empty string, every other column as the number given (switches 0/1), so the row holds no NULL.
struct Param {
    const char* name;
    const char* type;
    int value;
};

const Param kParams[] = {
    {"cs_cgdj", "int", 0},
    {"cs_xsdj", "int", 0},
    {"cs_xgdj", "bit", 1},
    {"cs_kc", "bit", 1},
    {"cs_ysdh", "bit", 0},
    {"cs_spbh", "bit", 1},
    {"cs_ct", "bit", 1},
    {"cs_xt", "bit", 1},
    {"cs_cgyh", "int", 0},
    {"cs_xsyh", "int", 0},
    {"cs_shdj", "bit", 0},
    {"cs_shtc", "bit", 0},
    {"cs_xjyh", "bit", 0},
    {"cs_cbjs", "int", 2},
    {"cs_xsws", "int", 2},
    {"cs_zjews", "bit", 0},
    {"cs_ts", "varchar(64)", 0},
    {"cs_posdj", "bit", 0},
    {"cs_tjcyjf", "bit", 0},
    {"cs_posfkws", "int", 2},
    {"cs_posblur", "bit", 1},
    {"cs_poshooktoday", "bit", 1},
    {"cs_barcode", "bit", 0},
    {"cs_barunique", "bit", 0},
    {"cs_zerocost", "bit", 0},
    {"cs_possk", "bit", 0},
    {"cs_xsjgts", "int", 1},
    {"cs_djsh", "int", 0},
    {"cs_employ", "bit", 1},
    {"cs_employts", "int", 0},
    {"cs_employdate", "varchar(20)", 0}, // the layout version, see defaultRow()
    {"cs_wxzf", "bit", 0},
    {"cs_mchid", "varchar(64)", 0},
    {"cs_key", "varchar(128)", 0}, // entered by the installation, kept in its protected form
    {"cs_kp", "bit", 0},
    {"cs_hs", "bit", 0},
    {"cs_tax", "numeric(28,6)", 0},
    {"cs_sms", "bit", 0},
    {"cs_hcj", "bit", 0},
    {"cs_sprk", "bit", 0},
    {"cs_spck", "bit", 0},
    {"cs_lsj", "bit", 0},
    {"cs_scjh", "bit", 0},
    {"cs_scrk", "bit", 0},
    {"cs_spcz", "bit", 0},
    {"cs_dbdj", "int", 0},
    {"cs_jhzk", "bit", 0},
    {"cs_zdzk", "numeric(28,6)", 0},
    {"cs_ht", "bit", 0},
    {"cs_kddy", "bit", 0},
    {"cs_fzdw", "bit", 0},
    {"cs_cgje", "int", 0},
    {"cs_xsje", "int", 0},
    {"cs_activate", "bit", 1},
    {"cs_activatets", "int", 1},
    {"cs_djrq", "int", 0},
    {"cs_djzddy", "bit", 0},
    {"cs_djzddysl", "int", 0},
    {"cs_tmzdsc", "bit", 0},
    {"cs_tmscff", "int", 0},
    {"cs_posrq", "bit", 0},
};

bool isText(const Param& p) {
    return QByteArray(p.type).startsWith("varchar");
}

QString columns() {
    QStringList cols;
    for (const Param& p : kParams)
        cols << QStringLiteral("%1 %2").arg(p.name, p.type);
    return cols.join(", ");
}

QList<DefaultRow> defaultRow() {
    DefaultRow row;
    for (const Param& p : kParams) {
        const QString name = QString::fromLatin1(p.name);
        if (name == "cs_employdate")
            // A new table belongs to a database already at the current layout: stamping it keeps the
            // dated upgrade steps, written for older layouts, from running over it at the next login.
            row << qMakePair(name, QVariant(kCurrentSchemaVersion));
        else if (isText(p))
            row << qMakePair(name, QVariant(QString("")));
        else
            row << qMakePair(name, QVariant(p.value));
    }
    return {row};
}
} // namespace

void DeclareParamTables(QList<TableDef>& t) {
    t << Table("jxc_xtcs", columns(), defaultRow);
}
