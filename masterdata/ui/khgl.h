/*
 * Declares the customer versions of the shared list, find dialog and record forms. Their behaviour
 * sits in the base classes; the classes here add the generated layout and, for the list, the
 * choice of which windows to open.
 */
#pragma once
// The customer list "客户信息", its find dialog and the customer add and edit forms.
#include "partylist.h"

namespace Ui {
// Forward declarations keep the generated form headers out of the files that include this one.
class TF_Khgl;
class TF_Khgl_Search;
class TF_Khgl_Add;
class TF_Khgl_Modi;
} // namespace Ui

class TF_Khgl_Search : public TPartySearch {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget* parent = nullptr);
    ~TF_Khgl_Search() override;

private:
    Ui::TF_Khgl_Search* ui;
};

class TF_Khgl_Add : public TPartyForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget* parent = nullptr);
    ~TF_Khgl_Add() override;

private:
    Ui::TF_Khgl_Add* ui;
};

class TF_Khgl_Modi : public TPartyForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget* parent = nullptr);
    ~TF_Khgl_Modi() override;

private:
    Ui::TF_Khgl_Modi* ui;
};

class TF_Khgl : public TPartyList {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget* parent = nullptr);
    ~TF_Khgl() override;

protected:
    // Each returns the dialog's modal result.
    int openAddForm() override;
    int openModiForm(const QString& sn) override;
    int openSearch() override;

private:
    Ui::TF_Khgl* ui;
};
