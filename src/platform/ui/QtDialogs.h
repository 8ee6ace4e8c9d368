/*
 * The Qt Widgets implementation of the Dialogs seam, whose overrides block in modal Qt dialogs and
 * return their answers in the seam's types.
 */
#pragma once

#include "platform/ui/Dialogs.h"

// Message boxes and modal forms on Qt Widgets.
class QtDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;
    ReconcileErrorAnswer reconcileError(ReconcileErrorContent& content) override;
    FileSaveAnswer saveFileName(const FileSaveRequest& request) override;
    PrintAnswer printDialog(const PrintRequest& request) override;
    int showModal(QObject& form) override;
    void beep() override;
};
