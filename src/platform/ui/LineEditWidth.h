#pragma once

class QLineEdit;
class QString;

// The width at which `edit` shows `text` whole beside its frame, margins and the buttons of its
// actions.
int lineEditWidthShowing(const QLineEdit& edit, const QString& text);
