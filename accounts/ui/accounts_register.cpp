#include "accounts_register.h"
#include "menuregistry.h"

void RegisterAccountsWindows() {
}
