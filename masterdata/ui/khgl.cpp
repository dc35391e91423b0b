/*
 * Binds the shared party windows to customers: each constructor passes the customer kind to its
 * base, builds the form and then lets the base find the controls by name. The list opens the add,
 * edit and find windows through the window registry and returns their modal result to its base.
 */
#include "khgl.h"
#include "ui_khgl.h"
#include "ui_khgl_add.h"
#include "ui_khgl_modi.h"
#include "ui_khgl_search.h"
#include "uikit.h"

TF_Khgl_Search::TF_Khgl_Search(QWidget* parent)
    : TPartySearch(PartyKind::Customer, parent), ui(new Ui::TF_Khgl_Search) {
    ui->setupUi(this);
    bindDialog();
}

// Frees just the Ui struct; the widgets are children of the window and are deleted by Qt.
TF_Khgl_Search::~TF_Khgl_Search() {
    delete ui;
}

TF_Khgl_Add::TF_Khgl_Add(QWidget* parent)
    : TPartyForm(PartyKind::Customer, false, parent), ui(new Ui::TF_Khgl_Add) {
    ui->setupUi(this);
    bindForm();
}

TF_Khgl_Add::~TF_Khgl_Add() {
    delete ui;
}

TF_Khgl_Modi::TF_Khgl_Modi(QWidget* parent)
    : TPartyForm(PartyKind::Customer, true, parent), ui(new Ui::TF_Khgl_Modi) {
    ui->setupUi(this);
    bindForm();
}

TF_Khgl_Modi::~TF_Khgl_Modi() {
    delete ui;
}

TF_Khgl::TF_Khgl(QWidget* parent) : TPartyList(PartyKind::Customer, parent), ui(new Ui::TF_Khgl) {
    ui->setupUi(this);
    bindWindow();
}

TF_Khgl::~TF_Khgl() {
    delete ui;
}

int TF_Khgl::openAddForm() {
    return WindowRegistry::showModal<TF_Khgl_Add>();
}

int TF_Khgl::openModiForm(const QString& sn) {
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    // The number must be set before the form runs, since the form reads that party when it is
    // activated.
    form.setParty(sn);
    return Modal().run(form);
}

int TF_Khgl::openSearch() {
    TF_Khgl_Search& dlg = WindowRegistry::get<TF_Khgl_Search>();
    // The dialog is told which list opened it before it runs.
    dlg.setList(this);
    return Modal().run(dlg);
}
