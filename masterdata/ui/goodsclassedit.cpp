/*
 * Bundles the create, rename and delete rules for goods classes into callbacks for a class tree.
 */
#include "goodsclassedit.h"
#include "core/goodsclass.h"

GoodsClassEditing GoodsClassEditingRules() {
    GoodsClassEditing e;
    e.create = [](int parentCid) { return CreateGoodsClass(parentCid); };
    e.rename = [](int cid, const QString& name) { RenameGoodsClass(cid, name); };
    e.removeAsked = [](int cid) { return DeleteGoodsClassAsked(cid); };
    return e;
}
