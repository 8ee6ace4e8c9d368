/*
 * Decides whether an absence notice goes out after an apply, and asks the user only for a reply
 * sent without the preview's confirmation.
 */
#include "screens/TAbsenceNotice.h"

bool TAbsenceNotice::MaySend(Kind kind, bool SMTPEnabled, bool ConfirmBeforeSending,
                             int ApplyErrors, const std::function<bool()>& AskToSend) {
    if (!SMTPEnabled || ApplyErrors != 0)
        return false;
    if (kind == Kind::Reply && !ConfirmBeforeSending)
        return AskToSend();
    return true;
}
