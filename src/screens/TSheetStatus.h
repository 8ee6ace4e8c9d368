#pragma once

#include "platform/ui/GridColumn.h"

#include <QIcon>
#include <QString>
#include <optional>

class QLabel;
class TClientDataSet;

// How a sheet's status shows in the sheet lists: "S" Submitted, "R" Rejected, "A" Approved, and
// "W" Waiting for a week the to-do list shows without a sheet, each with its picture of the shared
// status images (positions 0 to 3).
class TSheetStatus {
public:
    struct TLook {
        int ImageIndex;
        QString Description;
    };

    static std::optional<TLook> Of(const QString& Status);
    // The picture of a status; a null icon for an unknown one or without the image module.
    static QIcon Icon(const QString& Status);
    // The status column of a sheet list: picture and description by value.
    static GridColumn Column(const QString& FieldName, const QString& Caption);
    // The caption over who decided the sheet a dataset holds: "Week Rejected by :" in red for a
    // rejected one, otherwise "Week Approved by :" in the colour around it.
    static void ShowDecider(QLabel& Label, const TClientDataSet& Sheet);
};
