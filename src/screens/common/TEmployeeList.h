#pragma once

class TDM;

// The employees a screen of absences lists: every one for a user who may modify parameters (read
// again, keeping the current row, when the list is open), otherwise those of the user's security
// groups.
class TEmployeeList {
public:
    // True when rows came.
    static bool Load(TDM& DataModule);
};
