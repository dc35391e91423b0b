#include "purchasing_register.h"
#include "menuregistry.h"

void RegisterPurchasingWindows() {
}
