#include "members_register.h"
#include "hygl.h"
#include "menuregistry.h"
#include "smscs.h"

void RegisterMembersWindows() {
    RegisterMenuWindow<TF_Sms_Cs>();
    RegisterMenuWindow<TF_Hygl>();
}
