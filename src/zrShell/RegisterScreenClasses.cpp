#include "RegisterScreenClasses.h"

#include "TzrScreenRegistry.h"

void RegisterScreenClasses() {
    // Each screen adds its line here: TzrScreenRegistry::Register<TJOV_frmX>("TJOV_frmX");
}
