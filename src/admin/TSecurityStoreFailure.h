#pragma once

#include <QString>

class TDM;

// What the security screens do when the security store refuses a change: the error box with the
// store's own reason under it, and an "E" audit message for the action through the screen's data
// module.
class TSecurityStoreFailure {
public:
    static const QString Message; // "Com object failed. Changes have not been applied. ..."
    static void Report(TDM& DataModule, const QString& Action, const QString& Reason);
};
