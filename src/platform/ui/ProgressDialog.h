#pragma once

#include "platform/ui/ProgressView.h"

#include <QProgressDialog>
#include <memory>

class ProgressToken;

// A run's progress in a window of its own, for work started where no window shows it: modal to
// the window it is started from, so nothing else is started meanwhile, and its Cancel (or Esc, or
// closing it) cancels the token. Shown while it lives.
class ProgressDialog {
public:
    ProgressDialog(QWidget* Parent, const QString& Title, ProgressToken& Token);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    QProgressDialog& Dialog() const { return *m_dialog; }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<ProgressView> m_view;
};
