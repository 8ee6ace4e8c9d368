#include "TSheetStatus.h"

#include "JOV_AllImages_Unit.h"

namespace {
struct TStatusEntry {
    const char* status;
    int imageIndex;
    const char* description;
};

const TStatusEntry kStatuses[] = {
    {"S", 0, "Submitted"},
    {"R", 1, "Rejected"},
    {"A", 2, "Approved"},
};
} // namespace

std::optional<TSheetStatus::TLook> TSheetStatus::Of(const QString& Status) {
    for (const TStatusEntry& entry : kStatuses)
        if (Status == QLatin1String(entry.status))
            return TLook{entry.imageIndex, QString::fromLatin1(entry.description)};
    return std::nullopt;
}

// The status pictures of the image module are named like the descriptions.
QIcon TSheetStatus::Icon(const QString& Status) {
    const std::optional<TLook> look = Of(Status);
    if (!look || !dmAllImages)
        return {};
    return dmAllImages->Images.icon(QStringLiteral("ImageList_STATUS"), look->Description);
}

GridColumn TSheetStatus::Column(const QString& FieldName, const QString& Caption) {
    GridColumn column(FieldName, Caption, GridColumnKind::Image);
    column.readOnly = true;
    column.icon = [](const QVariant& value) { return Icon(value.toString()); };
    column.cellText = [](const QVariant& value) {
        const std::optional<TLook> look = Of(value.toString());
        return look ? look->Description : value.toString();
    };
    return column;
}
