/*
 * Holds the fixed table that ties each button of the template window to its caption, its report
 * file and whether it is shown, and looks rows up by control name. The table is built at the first
 * call and lives until the program ends, so the pointers that the lookup hands out stay valid and
 * belong to nobody else.
 */
#include "bbsj.h"

const QList<TemplateButton>& TemplateButtons() {
    // A function-local static is built once, even when two threads call first together. It is
    // const, so no row moves or changes after that, which the row addresses returned by
    // FindTemplateButton depend on.
    static const QList<TemplateButton> buttons{
        {"btn_cgjh", "采购进货单", "cgjh.fr3", true},
        {"btn_cgth", "采购退货单", "cgth.fr3", true},
        {"btn_ghsfukuan", "供货商付款单", "ghsfukuan.fr3", false},
        {"btn_spxs", "销售单", "spxs.fr3", true},
        {"btn_xsth", "销售退货单", "xsth.fr3", true},
        {"btn_khsk", "客户付款单", "khsk.fr3", false},
        {"btn_kcdbd", "库存调拨单", "kcdbd.fr3", true},
        {"btn_khjh", "客户借货单", "khjh.fr3", true},
        {"btn_posxp", "POS小票", "posxp.fr3", true},
        {"btn_spxs2", "销售单(含零售价)", "spxs2.fr3", true},
        {"btn_cgjh2", "采购进货单(无进价)", "cgjh2.fr3", true},
        {"btn_cgth2", "采购退货单(无进价)", "cgth2.fr3", true},
        {"btn_kbd2", "商品捆绑单(无进价)", "kbd2.fr3", true},
        {"btn_cfd2", "商品拆分单(无进价)", "cfd2.fr3", true},
        {"btn_kbd", "商品捆绑单", "kbd.fr3", true},
        {"btn_cfd", "商品拆分单", "cfd.fr3", true},
        {"btn_bsby", "商品报损报溢单", "bsby.fr3", true},
        {"btn_bsby2", "商品报损报溢单(无进价)", "bsby2.fr3", true},
        {"btn_yskmxb", "应收款明细表", "yskmxb.fr3", true},
        {"btn_yfkmxb", "应付款明细表", "yfkmxb.fr3", true},
        {"btn_xshh", "销售换货单", "xshh.fr3", false},
        {"btn_kccx", "库存查询表", "kccx.fr3", true},
        {"btn_cgrk", "商品入库单", "cgrk.fr3", true},
        {"btn_spck", "商品出库单", "spck.fr3", true},
        {"btn_goodsprice", "商品标价签", "goodsprice.fr3", true},
        {"btn_wxd2", "手机维修接收单", "wxd2.fr3", true},
        {"btn_wxd", "手机维修单", "wxd.fr3", true},
        {"btn_xsth2", "销售退货单(含零售价)", "xsth2.fr3", true},
        {"btn_kcdbd2", "库存调拨单(预设售价)", "kcdbd2.fr3", true},
        {"btn_fpcgmxb", "进货发票明细表", "fpcgmxb.fr3", true},
        {"btn_fpxsmxb", "销售发票明细表", "fpxsmxb.fr3", true},
        {"btn_ghsdzd", "供货商对帐单", "ghsdzd.fr3", true},
        {"btn_khdzd", "客户对帐单", "khdzd.fr3", true},
        {"btn_jthmxb", "进退货明细表", "jthmxb.fr3", true},
        {"btn_xsthmxb", "销售退货明细表", "xsthmxb.fr3", true},
        {"btn_spxs4", "销售单(不含售价)", "spxs4.fr3", true},
        {"btn_xsth4", "销售退货单(不含售价)", "xsth4.fr3", true},
        {"btn_khdzmxb", "客户对帐明细表", "khdzmxb.fr3", true},
        {"btn_goodsprice_2", "商品标价签", "goodsprice.fr3", true},
        {"btn_jbxp", "POS交班小票", "jbxp.fr3", true},
        {"btn_kcpdd", "库存盘点单", "kcpdd.fr3", true},
        {"btn_posxp58", "POS小票(58)", "posxp58.fr3", true},
        {"btn_jbxp58", "POS交班小票(58)", "jbxp58.fr3", true},
        {"btn_ghsjbd", "供货商价保单", "ghsjbd.fr3", true},
        {"btn_khfld", "客户返利单", "khfld.fr3", true},
        {"btn_khjbd", "客户价保单", "khjbd.fr3", true},
        {"btn_ghsfld", "供货商返利单", "ghsfld.fr3", true},
    };
    return buttons;
}

// Searches by control name because the file is not a unique key: btn_goodsprice and
// btn_goodsprice_2 both lead to goodsprice.fr3. Rows with shown set to false are found as well.
const TemplateButton* FindTemplateButton(const QString& control) {
    // The comparison is case-sensitive. Latin-1 fits the control names, which are plain ASCII; the
    // Chinese captions could not be compared this way.
    for (const TemplateButton& b : TemplateButtons())
        if (control == QLatin1String(b.control)) return &b;
    // An unknown name gives null, so a caller must test the result before using it.
    return nullptr;
}
