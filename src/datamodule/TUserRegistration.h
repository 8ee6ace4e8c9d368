#pragma once

#include <QString>

class TdmZRMB;

// A user's registration for one application in the security store, taken away without touching
// the user's other applications.
class TUserRegistration {
public:
    // The user goes from the store with the registration when it was the only one. The store
    // shows a refused delete itself, so what is left afterwards tells whether it went: true when
    // the user is no longer registered for the application. Other failures raise.
    static bool Withdraw(TdmZRMB& Store, const QString& UserID, const QString& Application);
};
