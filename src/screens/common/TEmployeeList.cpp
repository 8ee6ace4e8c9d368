#include "screens/common/TEmployeeList.h"

#include "datamodule/JOV_DataModule_Unit.h"

bool TEmployeeList::Load(TDM& DataModule) {
    if (!DataModule.Right_Modify_Parameters)
        return DataModule.Get_Employee_List(DataModule.Security_Groups);
    return DataModule.cDS_Emp_list.Active()
               ? DataModule.Refresh_List(&DataModule.cDS_Emp_list, QStringLiteral("EMP_HID"), false)
               : DataModule.Get_Employee_List();
}
