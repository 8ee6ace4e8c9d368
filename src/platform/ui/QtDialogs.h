#pragma once

#include "Dialogs.h"

// Message boxes on Qt Widgets.
class QtDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;
    ReconcileErrorAnswer reconcileError(ReconcileErrorContent& content) override;
    FileSaveAnswer saveFileName(const FileSaveRequest& request) override;
    void beep() override;
    int showModal(QObject& form) override;
};
