// The template designer reached from 报表设计 on the maintenance page: a template opened, an item
// moved, a field bound, paper changed, undone, saved and read back equal; a missing template opens as
// a new A4 page; and the label and carrier windows open their own templates in it.
#include "bbsj.h"
#include "core/bbsj.h"
#include "dataaccess.h"
#include "datasource.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "programfolder.h"
#include "report.h"
#include "reportdesigner.h"
#include "reportrender.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>

class Designer : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        ShipTemplates({"goodsprice"});
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    void TearDown() override {
        form.reset();
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    // 报表设计 on the maintenance page, the script working the template window.
    void onTemplateWindow(const std::function<void(QDialog&)>& work) {
        modal.expect("TF_Xtwh", [&](QDialog& page) -> int {
            modal.expect("TF_Bbsj", [&](QDialog& d) -> int {
                work(d);
                return int(QDialog::Rejected);
            });
            Drive::click(&page, "btnBbsj");
            return int(QDialog::Rejected);
        });
        form->MenuButtonClick("btn_Menu6_Btn9");
    }
    std::unique_ptr<TF_MainForm> form;
};

// The window's buttons: every template once (goodsprice twice), three of them hidden.
TEST_F(Designer, ButtonsOfTheTemplateWindow) {
    TF_Bbsj w;
    int shown = 0;
    QStringList files;
    for (const TemplateButton& b : TemplateButtons()) {
        auto* button = w.findChild<QPushButton*>(QLatin1String(b.control));
        ASSERT_NE(button, nullptr) << b.control;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->isVisibleTo(&w), b.shown) << b.control;
        shown += b.shown ? 1 : 0;
        files << QString::fromUtf8(b.file).replace(QStringLiteral(".fr3"), QString());
    }
    EXPECT_EQ(TemplateButtons().size(), 47);
    EXPECT_EQ(shown, 44);
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 46);
    // Every template the window lists ships with the program and loads, and so do the repair
    // orders, the labels and each carrier's form.
    files << "wxd"
          << "wxd2"
          << "txm";
    for (int sn = 1001; sn <= 1021; ++sn)
        files << QStringLiteral("kd%1").arg(sn);
    for (const QString& f : files) {
        QString error;
        EXPECT_TRUE(
            LoadTemplateFile(QStringLiteral(VD_REPORT_SOURCE_DIR "/") + f + ".vrt", &error).has_value())
            << f.toStdString() << ": " << error.toStdString();
    }
}

TEST_F(Designer, EditSaveAndReopen) {
    ReportTemplate saved;
    onTemplateWindow([&](QDialog& d) {
        modal.expect("TF_ReportDesigner", [&](QDialog& dlg) -> int {
            auto& des = static_cast<TF_ReportDesigner&>(dlg);
            EXPECT_EQ(des.filePath(), ProgramPath("report/goodsprice.vrt"));
            EXPECT_EQ(static_cast<TF_Bbsj&>(d).currentPath(), des.filePath());
            const ReportTemplate original = des.templ();
            // The second item of the tag band (the company line): moved by typing its place.
            des.select(0, 1);
            auto* x = Drive::get<QLineEdit>(&dlg, "tX");
            x->setText("12.5");
            emit x->editingFinished();
            EXPECT_DOUBLE_EQ(des.templ().bands[0].items[1].x, 12.5);
            des.moveSelectedItem(0, 1.0);
            EXPECT_DOUBLE_EQ(des.templ().bands[0].items[1].y, original.bands[0].items[1].y + 1.0);
            // A field of the band's data set bound by a double click in the picker.
            Drive::click(&dlg, "btnAddText");
            auto* fields = Drive::get<QListWidget>(&dlg, "listFields");
            const auto found = fields->findItems("g_sptm", Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty()) {
                emit fields->itemDoubleClicked(found[0]);
            }
            EXPECT_EQ(des.templ().bands[0].items.last().text, "[g_sptm]");
            // The variables the template declares are offered too.
            EXPECT_EQ(Drive::get<QListWidget>(&dlg, "listVars")->count(), original.variables.size());
            // A roll chosen and undone again.
            auto* paper = Drive::get<QComboBox>(&dlg, "comPaper");
            paper->setCurrentIndex(paper->findData("roll80"));
            emit paper->activated(paper->currentIndex());
            EXPECT_TRUE(des.templ().page.continuous);
            Drive::click(&dlg, "btnUndo");
            EXPECT_EQ(des.templ().page, original.page);
            EXPECT_TRUE(des.modified());
            Drive::click(&dlg, "btnSave");
            EXPECT_FALSE(des.modified());
            saved = des.templ();
            Drive::click(&dlg, "btnExit");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btn_goodsprice_2");
        EXPECT_TRUE(static_cast<TF_Bbsj&>(d).currentPath().isEmpty());
    });
    modal.verify();
    const auto reread = LoadTemplateFile(ProgramPath("report/goodsprice.vrt"));
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*reread, saved);
    Report r(*reread);
    r.setVariable("company", QStringLiteral("本店"));
    r.setDataSet(kDocLinesSet, ReportDataSet({"g_name", "g_sptm"},
                                             {{QStringLiteral("甲手机"), QStringLiteral("6901234567892")}}));
    const QString text = PdfText(r.render(), folder->path());
    EXPECT_TRUE(text.contains("6901234567892")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("甲手机")));
}

// A template not there yet opens as a new A4 portrait page with 10 mm margins, and leaving it
// unchanged writes nothing; a custom form keeps a background picture the print never shows.
TEST_F(Designer, MissingTemplateOpensNewAndCustomFormBackground) {
    onTemplateWindow([&](QDialog& d) {
        modal.expect("TF_ReportDesigner", [&](QDialog& dlg) -> int {
            auto& des = static_cast<TF_ReportDesigner&>(dlg);
            const ReportPageSetup& p = des.templ().page;
            EXPECT_EQ(p.paper, "A4");
            EXPECT_FALSE(p.landscape);
            EXPECT_DOUBLE_EQ(p.width, 210);
            EXPECT_DOUBLE_EQ(p.marginLeft, 10);
            EXPECT_DOUBLE_EQ(p.marginTop, 10);
            EXPECT_FALSE(des.modified());
            Drive::click(&dlg, "btnExit");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btn_spxs");
    });
    EXPECT_FALSE(QFile::exists(ProgramPath("report/spxs.vrt")));

    // The form of a carrier: its size typed, a scan of the paper behind it.
    QImage scan(230, 127, QImage::Format_RGB32);
    scan.fill(Qt::red);
    ASSERT_TRUE(scan.save(ProgramPath("form.png")));
    struct Chooser : FileChooser {
        QString openFile(QWidget*, const QString&, const QString&) override { return path; }
        QString path;
    } chooser;
    chooser.path = ProgramPath("form.png");
    SetUiSeams({nullptr, nullptr, &chooser});
    modal.expect("TF_ReportDesigner", [&](QDialog& dlg) -> int {
        auto& des = static_cast<TF_ReportDesigner&>(dlg);
        auto* w = Drive::get<QLineEdit>(&dlg, "tPageWidth");
        w->setText("230");
        emit w->editingFinished();
        auto* h = Drive::get<QLineEdit>(&dlg, "tPageHeight");
        h->setText("127");
        emit h->editingFinished();
        Drive::click(&dlg, "btnBackground");
        EXPECT_EQ(des.templ().page.paper, "custom");
        EXPECT_EQ(des.templ().page.background, "form.png");
        Drive::click(&dlg, "btnSave");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(DesignReportTemplate(ProgramPath("report/kd1001.vrt")));
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});
    const auto t = LoadTemplateFile(ProgramPath("report/kd1001.vrt"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->page.background, "form.png");
    EXPECT_DOUBLE_EQ(t->page.height, 127);
    // Nothing red reaches the printed page.
    const QImage printed = RenderPageImage(Report(*t).render().pages.value(0), 50);
    bool red = false;
    for (int y = 0; y < printed.height() && !red; ++y)
        for (int x = 0; x < printed.width() && !red; ++x)
            red = printed.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_FALSE(red);
}

// A band printing a list source's rows offers that source's columns in the field picker.
TEST_F(Designer, FieldPickerOffersTheColumnsOfAListSource) {
    DataSource stock;
    stock.name = QStringLiteral("stock");
    stock.columns = {SourceColumn("g_sn", QStringLiteral("商品编号")),
                     SourceColumn("kcsl", QStringLiteral("库存数量"))};
    RegisterDesignerSource(QStringLiteral("stock"), stock);
    ReportTemplate t = NewReportTemplate(QStringLiteral("库存"));
    t.bands[1].dataSet = QStringLiteral("stock");
    t.dataSets << ReportDataSetInfo{QStringLiteral("stock"), {QStringLiteral("g_name")}};
    ASSERT_TRUE(SaveTemplateFile(t, ProgramPath("report/kccx.vrt")));
    modal.expect("TF_ReportDesigner", [&](QDialog& dlg) -> int {
        auto& des = static_cast<TF_ReportDesigner&>(dlg);
        des.select(1);
        auto* fields = Drive::get<QListWidget>(&dlg, "listFields");
        QStringList names;
        for (int i = 0; i < fields->count(); ++i)
            names << fields->item(i)->text();
        EXPECT_EQ(names, (QStringList{"g_name", "g_sn", "kcsl"}));
        if (fields->count() == 3) {
            EXPECT_EQ(fields->item(2)->toolTip(), QStringLiteral("库存数量"));
        }
        return int(QDialog::Rejected);
    });
    DesignReportTemplate(ProgramPath("report/kccx.vrt"));
    ClearDesignerSources();
}

// An item dragged on the page lands on the half millimetre it was dropped on.
TEST_F(Designer, ItemDraggedOnThePage) {
    modal.expect("TF_ReportDesigner", [&](QDialog& dlg) -> int {
        auto& des = static_cast<TF_ReportDesigner&>(dlg);
        dlg.resize(1180, 760);
        dlg.show();
        des.select(0, 1);
        auto* view = Drive::get<QGraphicsView>(&dlg, "viewPage");
        const ReportItem before = des.templ().bands[0].items[1];
        QGraphicsItem* box = nullptr;
        for (QGraphicsItem* it : view->scene()->items())
            if (it->flags() & QGraphicsItem::ItemIsMovable &&
                it->pos() == QPointF(10 + before.x, 10 + before.y))
                box = it;
        EXPECT_NE(box, nullptr);
        if (!box) return int(QDialog::Rejected);
        view->centerOn(box);
        const QPoint from = view->mapFromScene(box->sceneBoundingRect().center());
        const QPoint to = view->mapFromScene(box->sceneBoundingRect().center() + QPointF(4, 2));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        const ReportItem& after = des.templ().bands[0].items[1];
        EXPECT_NEAR(after.x, before.x + 4, 0.5);
        EXPECT_NEAR(after.y, before.y + 2, 0.5);
        EXPECT_DOUBLE_EQ(after.x * 2, std::round(after.x * 2));
        Drive::click(&dlg, "btnUndo");
        EXPECT_EQ(des.templ().bands[0].items[1], before);
        dlg.hide();
        return int(QDialog::Rejected);
    });
    DesignReportTemplate(ProgramPath("report/goodsprice.vrt"));
}
