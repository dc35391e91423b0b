#pragma once
// "今日事件提醒": today's goods reminders with their add and edit dialogs, and the goods under their
// minimum stock; the main window opens it at start-up unless its box is ticked. "事件提醒" shows one
// reminder (the ticker's, handed over in PickedKey) and steps through the others.
#include "basewindow.h"
#include "reminders.h"

class ListModel;
class QCheckBox;

namespace Ui {
class TF_Sjtx;
class TF_Sjtxgl_Add;
class TF_Sjtx_Tx;
} // namespace Ui

class TF_Sjtxgl_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget* parent = nullptr);
    ~TF_Sjtxgl_Add() override;
    ListModel& goods() { return *m_goods; }

public slots:
    void btnOKClick();
    void btnPickClick();
    void btnGoodsOKClick();

protected:
    void FormActivate() override;
    // The edit dialog presets the fields from its reminder.
    virtual void preset() {}
    virtual Outcome save(const ReminderInput& in);
    void setMode(int mode);
    Ui::TF_Sjtxgl_Add* ui;
    QList<QCheckBox*> m_days;

private:
    ListModel* m_goods;
};

class TF_Sjtxgl_Modi : public TF_Sjtxgl_Add {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(QWidget* parent = nullptr);
    void setReminder(const QString& id) { m_id = id; }

protected:
    void preset() override;
    Outcome save(const ReminderInput& in) override;

private:
    QString m_id;
};

class TF_Sjtx_Tx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sjtx_Tx(QWidget* parent = nullptr);
    ~TF_Sjtx_Tx() override;

protected:
    void FormActivate() override;

private:
    void showReminder(const QString& id);
    Ui::TF_Sjtx_Tx* ui;
    QString m_id;
};

class TF_Sjtx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget* parent = nullptr);
    ~TF_Sjtx() override;
    ListModel& reminders() { return *m_reminders; }
    ListModel& stock() { return *m_stock; }

public slots:
    void searchReminders();
    void searchStock();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void FormClose() override;

private:
    void print(bool stockPage);
    Ui::TF_Sjtx* ui;
    ListModel* m_reminders;
    ListModel* m_stock;
    bool m_filling = false;
};
