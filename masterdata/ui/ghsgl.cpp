/*
 * Gives the shared party list, form and search classes their supplier layouts and
 * PartyKind::Supplier, and opens the forms from the list. Each constructor runs setupUi before its
 * bind call.
 */
#include "ghsgl.h"
#include "ui_ghsgl.h"
#include "ui_ghsgl_add.h"
#include "ui_ghsgl_modi.h"
#include "ui_ghsgl_search.h"
#include "uikit.h"

TF_Ghsgl_Search::TF_Ghsgl_Search(QWidget* parent)
    : TPartySearch(PartyKind::Supplier, parent), ui(new Ui::TF_Ghsgl_Search) {
    ui->setupUi(this);
    bindDialog();
}

TF_Ghsgl_Search::~TF_Ghsgl_Search() {
    delete ui;
}

TF_Ghsgl_Add::TF_Ghsgl_Add(QWidget* parent)
    : TPartyForm(PartyKind::Supplier, false, parent), ui(new Ui::TF_Ghsgl_Add) {
    ui->setupUi(this);
    bindForm();
}

TF_Ghsgl_Add::~TF_Ghsgl_Add() {
    delete ui;
}

TF_Ghsgl_Modi::TF_Ghsgl_Modi(QWidget* parent)
    : TPartyForm(PartyKind::Supplier, true, parent), ui(new Ui::TF_Ghsgl_Modi) {
    ui->setupUi(this);
    bindForm();
}

TF_Ghsgl_Modi::~TF_Ghsgl_Modi() {
    delete ui;
}

TF_Ghsgl::TF_Ghsgl(QWidget* parent) : TPartyList(PartyKind::Supplier, parent), ui(new Ui::TF_Ghsgl) {
    ui->setupUi(this);
    bindWindow();
}

TF_Ghsgl::~TF_Ghsgl() {
    delete ui;
}

int TF_Ghsgl::openAddForm() {
    return WindowRegistry::showModal<TF_Ghsgl_Add>();
}

int TF_Ghsgl::openModiForm(const QString& sn) {
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    // The supplier code goes in before the modal run, as control returns here only once the form
    // has closed.
    form.setParty(sn);
    return Modal().run(form);
}

int TF_Ghsgl::openSearch() {
    TF_Ghsgl_Search& dlg = WindowRegistry::get<TF_Ghsgl_Search>();
    // The dialog needs to know which list it searches before it is shown.
    dlg.setList(this);
    return Modal().run(dlg);
}
