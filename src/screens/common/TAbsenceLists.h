#pragma once

class TDM;

// The data module's absence types and part-day periods as a screen that books absences needs
// them: read again, each keeping its current row, or loaded when they are not open yet.
class TAbsenceLists {
public:
    static void Refresh(TDM& DataModule);
};
