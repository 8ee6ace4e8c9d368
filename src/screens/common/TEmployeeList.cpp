#include "screens/common/TEmployeeList.h"

#include "datamodule/JOV_DataModule_Unit.h"

bool TEmployeeList::Load() {
    if (!DM->Right_Modify_Parameters)
        return DM->Get_Employee_List(DM->Security_Groups);
    return DM->cDS_Emp_list.Active()
               ? DM->Refresh_List(&DM->cDS_Emp_list, QStringLiteral("EMP_HID"), false)
               : DM->Get_Employee_List();
}
