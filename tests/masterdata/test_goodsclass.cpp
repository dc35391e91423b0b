// The goods class tree: tree ids, class codes, deletion rules and the class search, through the
// goods window's class menu.
#include "classtree.h"
#include "core/goodsclass.h"
#include "mdtest.h"
#include "spxxgl.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

class GoodsClassTest : public MdTest {};

TEST_F(GoodsClassTest, TreeIdsSkipMultiplesOfTenAndCodesNest) {
    TF_Spxxgl w;
    w.show();
    GoodsClassTree& tree = w.classTree();
    // Under the root: 默认类别 is 1000, so the next top class is 1001.
    ASSERT_TRUE(tree.select(1));
    tree.createAction()->trigger();
    EXPECT_EQ(tree.currentCid(), 3);
    EXPECT_EQ(value("select gc_sn from jxc_goodsclass where gc_cid = 3"), "1001");
    EXPECT_EQ(value("select gc_name from jxc_goodsclass where gc_cid = 3"), QStringLiteral("新类别"));
    EXPECT_EQ(value("select gc_jm from jxc_goodsclass where gc_cid = 3"), "XLB");
    // Under 1000: 1000100, then 1000101.
    ASSERT_TRUE(tree.select(2));
    tree.createAction()->trigger();
    EXPECT_EQ(value("select gc_sn from jxc_goodsclass where gc_cid = 4"), "1000100");
    ASSERT_TRUE(tree.select(2));
    tree.createAction()->trigger();
    EXPECT_EQ(value("select gc_sn from jxc_goodsclass where gc_cid = 5"), "1000101");
    // Grandchildren carry their parent's code in front.
    ASSERT_TRUE(tree.select(4));
    tree.createAction()->trigger();
    EXPECT_EQ(value("select gc_sn from jxc_goodsclass where gc_cid = 6"), "1000100100");
    // Up to 19, then 21: tree id 20 would run into the codes proposed for class 2.
    while (NextGoodsClassCid() < 20) {
        ASSERT_TRUE(tree.select(1));
        tree.createAction()->trigger();
    }
    EXPECT_EQ(value("select max(gc_cid) from jxc_goodsclass"), "19");
    ASSERT_TRUE(tree.select(1));
    tree.createAction()->trigger();
    EXPECT_EQ(tree.currentCid(), 21);
    EXPECT_EQ(value("select count(*) from jxc_goodsclass where gc_cid = 20"), "0");
    EXPECT_EQ(tree.nodeCount(), int(LoadGoodsClasses().size()));
}

TEST_F(GoodsClassTest, DeleteRefusalsAndSubTrees) {
    TF_Spxxgl w;
    w.show();
    GoodsClassTree& tree = w.classTree();
    ASSERT_TRUE(tree.select(2));
    tree.createAction()->trigger(); // 3: 1000100
    tree.createAction()->trigger(); // 4: 1000100100 under 3
    ASSERT_TRUE(tree.select(1));
    tree.createAction()->trigger(); // 5: 1001
    ASSERT_TRUE(tree.select(5));
    tree.createAction()->trigger(); // 6: 1001100 under 5
    addGoods("G1", QStringLiteral("深处的商品"), "1000100100", 4);

    // The built-in classes and classes whose sub-classes hold goods stay.
    messages.expectInfo(QStringLiteral("该类别是系统内置类别，不能删除！"));
    ASSERT_TRUE(tree.select(2));
    tree.deleteAction()->trigger();
    messages.expectInfo(QStringLiteral("该类别是系统内置类别，不能删除！"));
    EXPECT_FALSE(DeleteGoodsClassAsked(1));
    messages.expectInfo(QStringLiteral("该类别下有商品信息，不能删除！"));
    ASSERT_TRUE(tree.select(3));
    tree.deleteAction()->trigger();
    EXPECT_EQ(value("select count(*) from jxc_goodsclass"), "6");

    // A class with empty sub-classes goes with them, after the question.
    messages.expectAsk(QStringLiteral("您确定要删除当前类别吗?"), false);
    ASSERT_TRUE(tree.select(5));
    tree.deleteAction()->trigger();
    EXPECT_EQ(value("select count(*) from jxc_goodsclass"), "6");
    messages.expectAsk(QStringLiteral("您确定要删除当前类别吗?"), true);
    ASSERT_TRUE(tree.select(5));
    tree.deleteAction()->trigger();
    EXPECT_EQ(value("select count(*) from jxc_goodsclass where gc_cid in (5, 6)"), "0");
    EXPECT_EQ(value("select count(*) from jxc_goodsclass"), "4");

    // The menu offers neither rename nor delete on the root.
    ASSERT_TRUE(tree.select(1));
    emit tree.menu()->aboutToShow();
    EXPECT_FALSE(tree.renameAction()->isEnabled());
    EXPECT_FALSE(tree.deleteAction()->isEnabled());
    EXPECT_TRUE(tree.createAction()->isEnabled());
}

TEST_F(GoodsClassTest, RenameStoresNameAndShortCodeAndSearchFindsIt) {
    TF_Spxxgl w;
    w.show();
    GoodsClassTree& tree = w.classTree();
    ASSERT_TRUE(tree.select(1));
    tree.createAction()->trigger();
    auto* view = Drive::get<QTreeWidget>(&w, "DBTreeView");
    // An in-place edit ends in itemChanged with the typed text.
    view->currentItem()->setText(0, QStringLiteral(" 手机,配件 "));
    EXPECT_EQ(value("select gc_name from jxc_goodsclass where gc_cid = 3"), QStringLiteral("手机，配件"));
    EXPECT_EQ(value("select gc_jm from jxc_goodsclass where gc_cid = 3"), "SJPJ");
    EXPECT_EQ(view->currentItem()->text(0), QStringLiteral("手机，配件"));
    view->currentItem()->setText(0, "  ");
    EXPECT_EQ(value("select gc_name from jxc_goodsclass where gc_cid = 3"), QStringLiteral("手机，配件"))
        << "an empty name keeps the old one";

    // Typing finds by short code or name prefix; the button falls back to the root.
    ASSERT_TRUE(tree.select(1));
    Drive::type(&w, "tname", "sj");
    EXPECT_EQ(tree.currentCid(), 3);
    Drive::get<QLineEdit>(&w, "tname")->setText(QStringLiteral("默认"));
    Drive::click(&w, "btnSearch");
    EXPECT_EQ(tree.currentCid(), 2);
    Drive::get<QLineEdit>(&w, "tname")->setText(QStringLiteral("没有这个"));
    Drive::click(&w, "btnSearch");
    EXPECT_EQ(tree.currentCid(), 1);
}
