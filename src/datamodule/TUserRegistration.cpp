/*
 * Withdraws one application registration, deleting the whole user when it is the last, then
 * re-reads the store to report success.
 */
#include "datamodule/TUserRegistration.h"

#include "framework/server/zrmb_Interface.h"

bool TUserRegistration::Withdraw(TdmZRMB& Store, const QString& UserID,
                                 const QString& Application) {
    if (!Store.UserApplicationRegistered(UserID, Application))
        return true;
    // Deleting the user takes its only registration with it.
    if (Store.UserApplicationCount(UserID) == 1) {
        Store.DeleteUser(UserID);
        return !Store.UserRegistered(UserID);
    }
    Store.RemoveUserApplication(UserID, Application);
    return !Store.UserApplicationRegistered(UserID, Application);
}
