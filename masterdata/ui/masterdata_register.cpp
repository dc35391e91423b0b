#include "masterdata_register.h"
#include "menuregistry.h"
#include "spjjxg.h"
#include "spxxgl.h"

void RegisterMasterdataWindows() {
    RegisterMenuWindow<TF_Spxxgl>();
    RegisterMenuWindow<TF_Spjjxg>();
}
