#include "inventory_register.h"
#include "menuregistry.h"

void RegisterInventoryWindows() {
}
