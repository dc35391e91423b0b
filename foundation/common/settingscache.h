#pragma once
// The settings cache: program-wide values loaded in one go from the company row, the system
// parameters row (jxc_xtcs), the current operator's price and date rights, the template choice,
// the backup settings and the member points settings. Code reads the cache, never those tables.
// Every value is text as the database gives it (a switch "1"/"0", a number as its digits); test
// switches with StrIsTrue. The merchant key of the payment gateway and the SMS gateway password are
// secrets and are not kept here: the code that talks to those services reads them itself.
#include <QString>
#include <QStringList>
#include <functional>

struct TSystemParams {
    // Company (jxc_company, first row).
    QString c_name, c_tele, c_address, c_jc;

    // System parameters (jxc_xtcs, first row).
    QString cs_cgdj, cs_xsdj, cs_xgdj, cs_kc, cs_ysdh, cs_spbh, cs_hcj, cs_ct, cs_xt, cs_shdj, cs_xjyh,
        cs_posdj, cs_djrq, cs_djzddy, cs_tjcyjf, cs_posfkws, cs_poshooktoday, cs_zjews, cs_kp, cs_hs, cs_spck,
        cs_sprk, cs_lsj, cs_sms, cs_tax, cs_dbdj, cs_jhzk, cs_zdzk, cs_ht, cs_kddy, cs_cgje, cs_xsje, cs_djsh,
        cs_barunique, cs_zerocost, cs_shtc, cs_cgyh, cs_xsyh, cs_xsjgts, cs_activatets, cs_activate,
        cs_employ, cs_wxzf, cs_mchid;

    // Rights of the current operator: qtcz 7, 8 and 9.
    bool CanSeeCostPrice = false;
    bool CanChangeDocDate = false;
    bool CanSeeSalesPrice = false;

    // Print templates (file names under report/).
    QString SalesTemplate, SalesReturnTemplate, TransferTemplate, PurchaseTemplate, PurchaseReturnTemplate;

    // Backup settings (jxc_backup, first row): hours between automatic backups; switches as "1"/"0".
    int back_sj = 0;
    QString back_auto, back_exit;

    // Member points settings (jxc_jfsz, first row).
    QString jf_jfgz, jf_mfje, jf_jsrjl, jf_dbjf, jf_dbrq1, jf_dbrq2, jf_yelj, jf_srjflx, jf_srjfbs, jf_srjfts;

    // SMS settings, filled by the SMS loader (see SetSmsParamsLoader); the gateway password is not
    // among them.
    QString sms_sign, sms_user, sms_cznote, sms_xfnote;
};

// The cache of this program.
TSystemParams& SysParams();
// A cached value by its column name ("cs_kp", "c_name", "back_auto", "jf_mfje", ...); "" for a name
// the cache does not hold.
QString SysParam(const QString& name);
// The column names of jxc_xtcs the cache holds, in table order.
const QStringList& CachedParamColumns();

// Loads (and reloads) the whole cache: company, parameters, defaults, rights, templates, backup,
// points, SMS. Callers: the main window at each activation, after a change of operator and after the
// parameters window saved; the counter program at its activation. A failing step raises; what was
// loaded before it stays, the rest keeps its previous values. Also sets CurAccountName.
void LoadSystemParams();
// The SMS settings belong to the SMS code; it registers its loader here so every cache load runs it.
void SetSmsParamsLoader(std::function<void()> loader);

// A switch: false when the text is empty, "0" or "False" (in any letter case), true otherwise.
bool StrIsTrue(const QString& text);
// A price-display setting combined with the operator's price rights: the setting counts as on unless
// it is "0" or "False" (empty counts as on); kind "all" also needs qtcz 7 and 9, "cj" qtcz 7,
// "xs" qtcz 9; any other kind the setting alone.
bool CanSeePrice(const QString& setting, const QString& kind);

// Tests: back to an empty cache.
void ResetSystemParams();
