/*
 * Maps the one-letter sheet statuses to a position in the shared status images and a description,
 * used for icons, grid image columns and the decider caption. A single table drives both Of, which
 * looks up one status, and Column, which lists every entry as the column's image items, so the two
 * always agree.
 */
#include "screens/TSheetStatus.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TClientDataSet.h"

#include <QLabel>

namespace {
struct TStatusEntry {
    const char* status;
    int imageIndex;
    const char* description;
};

// A lookup needs an exact, case-sensitive match with one of these letters; any other value gets no
// look.
const TStatusEntry kStatuses[] = {
    {"S", 0, "Submitted"},
    {"R", 1, "Rejected"},
    {"A", 2, "Approved"},
    {"W", 3, "Waiting"},
};
} // namespace

std::optional<TSheetStatus::TLook> TSheetStatus::Of(const QString& Status) {
    for (const TStatusEntry& entry : kStatuses)
        if (Status == QLatin1String(entry.status))
            return TLook{entry.imageIndex, QString::fromLatin1(entry.description)};
    return std::nullopt;
}

QIcon TSheetStatus::Icon(const QString& Status) {
    const std::optional<TLook> look = Of(Status);
    if (!look || !dmAllImages)
        return {};
    return dmAllImages->ImageList_STATUS.icon(look->ImageIndex);
}

GridColumn TSheetStatus::Column(const QString& FieldName, const QString& Caption) {
    GridColumn column(FieldName, Caption, GridColumnKind::Image);
    column.readOnly = true;
    // Without the image module the column gets no image list, but its items still carry their
    // descriptions.
    if (dmAllImages)
        column.images = &dmAllImages->ImageList_STATUS;
    for (const TStatusEntry& entry : kStatuses)
        column.imageItems.append({QString::fromLatin1(entry.status), entry.imageIndex,
                                  QString::fromLatin1(entry.description)});
    return column;
}

void TSheetStatus::ShowDecider(QLabel& Label, const TClientDataSet& Sheet) {
    const bool rejected =
        Sheet.Active() && !Sheet.IsEmpty() &&
        Sheet.FieldByName(QStringLiteral("STATUS"))->AsString() == TDM::SheetRejected();
    Label.setText(rejected ? QStringLiteral("Week Rejected by :")
                           : QStringLiteral("Week Approved by :"));
    // The ordinary colour comes from the parent, so a label that an earlier rejected sheet turned
    // red gets its normal colour back.
    const QWidget* around = Label.parentWidget() ? Label.parentWidget() : &Label;
    QPalette palette = Label.palette();
    palette.setColor(QPalette::WindowText,
                     rejected ? QColor(Qt::red) : around->palette().color(QPalette::WindowText));
    Label.setPalette(palette);
}
