#include "service_register.h"
#include "htgl.h"
#include "menuregistry.h"

void RegisterServiceWindows() {
    RegisterMenuWindow<TF_Htgl>();
    RegisterMenuWindow<TF_Htgl_Sele>();
    RegisterMenuWindow<TF_Htgl_Chakan>();
    RegisterMenuWindow<TF_Htgl_Ftp>();
}
