#pragma once
// Current-operator state and the hand-over variables through which windows pass values to the
// dialogs they open. All texts, empty at start.
#include <QString>

struct Session {
    QString CurOperName;
    QString CurOperSn;
    QString CurRoleSn;
    QString CurClientIp;
    QString CurDbFile;
    QString CurAccountName;
    QString LoginDoneFlag;
    QString ModuleCode;
    QString SubModuleCode;
    QString PickedKey;
    QString HandOverValue;
    QString CurCustomerSn;
    QString CurSupplierSn;
    QString CurContractSn;
    QString OpenerCode;
    QString ContextCode;
    QString UnapproveResult;
    QString DateSavedFlag;
    QString PictureFile;
    QString NewWindowDateFlag;
    QString ReturnSourceDocNo;
    // The online payment hand-over: the order number and amount text given to the payment dialog,
    // the caller's code ("spxs", "pos"); the amount text comes back as the confirmed amount.
    QString OnlinePayDocNo;
    QString HandOverAmount;
    QString HandOverFlag;
    QString HandOverResult;
};

Session& session();
void ResetSession(); // tests
