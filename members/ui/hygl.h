#pragma once
// "会员管理": the members with their purchases at the counter, their stored-value journal and their
// coming birthdays, and the buttons and menu that lead to every member dialog. The dialogs are
// opened by class name, with the member's code handed over in ModuleCode.
#include "basewindow.h"
#include "memberlist.h"
#include <optional>

class ListModel;
class QMenu;
class QTableView;

namespace Ui {
class TF_Hygl;
}

class TF_Hygl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget* parent = nullptr);
    ~TF_Hygl() override;

    ListModel& members() { return *m_members; }
    // The menu of the member grid, with its first entry worded for the focused member.
    QMenu* memberMenu();

public slots:
    void searchMembers();
    void searchPurchases();
    void searchTopUps();
    void searchBirthdays();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnTopUpClick();
    void btnSettingsClick();
    void btnAdvancedClick();
    void btnImportClick();
    void btnPrintClick();
    void btnGiftClick();
    void btnSmsClick();
    void toggleStatus();
    void clearPoints();
    void clearAllPoints();
    void batchTopUp();
    void changePassword();
    void replaceCard();
    void transfer();
    void exportMobiles();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void searchMembersWith(const std::optional<MemberConditions>& advanced);
    QString focusedMember() const;
    // Opens the dialog registered under the class name for the focused member; false without one.
    bool openForMember(const QString& windowClass);
    void printHistory(QTableView* grid, const ListModel& model, const QString& title, bool dates);
    Ui::TF_Hygl* ui;
    ListModel *m_members, *m_purchases, *m_topUps, *m_birthdays;
    QMenu* m_menu;
    QAction* m_statusAction;
    bool m_loading = false;
};
