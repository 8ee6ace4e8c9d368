/*
 * Picks the employee source by the user's right to modify parameters.
 */
#include "screens/common/TEmployeeList.h"

#include "datamodule/JOV_DataModule_Unit.h"

bool TEmployeeList::Load(TDM& DataModule, TClientDataSet& Into) {
    // Without that right the list is always fetched again for the user's security groups.
    if (!DataModule.Right_Modify_Parameters)
        return DataModule.Get_Employee_List(Into, DataModule.Security_Groups);
    return Into.Active() ? DataModule.Refresh_List(&Into, QStringLiteral("EMP_HID"), false)
                         : DataModule.Get_Employee_List(Into);
}
