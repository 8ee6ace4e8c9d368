#pragma once

class TClientDataSet;
class TDM;

// The employees a screen of absences lists: every one for a user who may modify parameters (read
// again, keeping the current row, when the list is open), otherwise those of the user's security
// groups.
class TEmployeeList {
public:
    // Into the screen's own list; true when rows came.
    static bool Load(TDM& DataModule, TClientDataSet& Into);
};
