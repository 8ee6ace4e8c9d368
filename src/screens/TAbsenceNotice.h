#pragma once

#include <functional>

// Whether an absence notice goes out after the apply: only with [SMTP] Enabled on and no row
// refused. A reply asks first when the preview will not ("Send e-mail confirmations."), a
// request never asks here; with Confirm before sending on, SendEmail's own preview asks.
class TAbsenceNotice {
public:
    enum class Kind { Request, Reply };

    static bool MaySend(Kind kind, bool SMTPEnabled, bool ConfirmBeforeSending, int ApplyErrors,
                        const std::function<bool()>& AskToSend);
};
