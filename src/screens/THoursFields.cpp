/*
 * Wires two fields' change handlers so that each writes the other, with a flag shared by both
 * handlers stopping the echo.
 */
#include "screens/THoursFields.h"

#include "framework/settings/JOV_weekNum.h"
#include "platform/data/TField.h"
#include "screens/common/THoursText.h"

#include <QScopedValueRollback>
#include <memory>

void THoursFields::Link(TField& Minutes, TField& Text, std::function<bool()> Paused) {
    // Each write sets off the other field's handler: one copy at a time.
    auto copying = std::make_shared<bool>(false);
    const auto idle = [copying, Paused = std::move(Paused)] {
        return !*copying && !(Paused && Paused());
    };
    Minutes.OnChange = [idle, copying, text = &Text](TField& sender) {
        if (!idle())
            return;
        // The rollback clears the flag when the handler leaves, even by an exception.
        const QScopedValueRollback busy(*copying, true);
        text->setAsString(sender.IsNull() ? QString() : MinutesToHRSInt(sender.AsInteger()));
    };
    Text.OnChange = [idle, copying, minutes = &Minutes](TField& sender) {
        if (!idle())
            return;
        const QScopedValueRollback busy(*copying, true);
        const QString normal = THoursText::Normalise(sender.AsString());
        // Text that reads as no hours is left as typed, and the minutes keep their value.
        if (const auto value = THoursText::Minutes(normal)) {
            sender.setAsString(normal);
            minutes->setAsInteger(*value);
        }
    };
}
