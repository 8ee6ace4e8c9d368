/*
 * Turns the absence type list into booking menu items: one per type with its TRANS_CODE as the
 * tag, then a separator and a Cancel item.
 */
#include "screens/TBookingMenu.h"

QList<TBookingMenuItem> TBookingMenu::Build(const QList<TBookingType>& types) {
    QList<TBookingMenuItem> items;
    for (qsizetype i = 0; i < types.size(); ++i) {
        QString description = types[i].DESCRIPT;
        // Shown as written, not as an accelerator.
        description.replace(QLatin1Char('&'), QLatin1String("&&"));
        // With 15 items per column, zero-based items 15, 30 and so on start a new column and the
        // first item never does, so 16 types give one column of 15 and another of 1.
        items << TBookingMenuItem{.kind = TBookingMenuItem::Kind::Book,
                                  .Caption = QStringLiteral("Book ") + description,
                                  .Tag = types[i].TRANS_CODE,
                                  .StartsColumn = i > 0 && i % ItemsPerColumn == 0};
    }
    items << TBookingMenuItem{.kind = TBookingMenuItem::Kind::Separator,
                              .Caption = QStringLiteral("-")};
    items << TBookingMenuItem{.kind = TBookingMenuItem::Kind::Cancel,
                              .Caption = QStringLiteral("Cancel")};
    return items;
}
