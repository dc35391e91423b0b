/*
 * Declares thin shells over TPartyList, TPartyForm and TPartySearch, each adding a supplier
 * layout. The list reaches the other windows through its open overrides.
 */
#pragma once
// The supplier list "供货商信息", its find dialog and the supplier add and edit forms.
#include "partylist.h"

namespace Ui {
class TF_Ghsgl;
class TF_Ghsgl_Search;
class TF_Ghsgl_Add;
class TF_Ghsgl_Modi;
} // namespace Ui

class TF_Ghsgl_Search : public TPartySearch {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget* parent = nullptr);
    ~TF_Ghsgl_Search() override;

private:
    // Created in the constructor and deleted in the destructor; the Ui type is complete only in
    // the source file, so the destructor is defined there.
    Ui::TF_Ghsgl_Search* ui;
};

class TF_Ghsgl_Add : public TPartyForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget* parent = nullptr);
    ~TF_Ghsgl_Add() override;

private:
    Ui::TF_Ghsgl_Add* ui;
};

class TF_Ghsgl_Modi : public TPartyForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget* parent = nullptr);
    ~TF_Ghsgl_Modi() override;

private:
    Ui::TF_Ghsgl_Modi* ui;
};

class TF_Ghsgl : public TPartyList {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget* parent = nullptr);
    ~TF_Ghsgl() override;

protected:
    int openAddForm() override;
    // sn picks the supplier to edit; the result is that of the modal run.
    int openModiForm(const QString& sn) override;
    int openSearch() override;

private:
    Ui::TF_Ghsgl* ui;
};
