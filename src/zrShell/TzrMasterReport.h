#pragma once

#include "platform/data/TDateTime.h"

#include <functional>

class TClientDataSet;
class TDM;

// The screens print an employee's master report through the report catalogue, which sits beside
// them and not below: the program registers the catalogue's hidden run here at start-up.
class TzrMasterReport {
public:
    // Previews the master report of the current row of `Employees`, as of the caller's date,
    // through the caller's data module.
    using Run =
        std::function<void(TDM& DataModule, TDateTime CallerDate, TClientDataSet& Employees)>;

    static void Register(Run run);
    static void UnRegister();
    // False, printing nothing, while no catalogue is registered.
    static bool Print(TDM& DataModule, TDateTime CallerDate, TClientDataSet& Employees);
};
