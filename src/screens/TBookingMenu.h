#pragma once

#include <QList>
#include <QString>

// The items of the calendar's booking menu: one "Book <type>" per absence type in the list's
// order, a new column every 15 of them, then a separator and "Cancel".
struct TBookingMenuItem {
    enum class Kind { Book, Separator, Cancel };

    Kind kind = Kind::Book;
    QString Caption;
    int Tag = 0; // the absence type's TRANS_CODE
    bool StartsColumn = false;

    friend bool operator==(const TBookingMenuItem&, const TBookingMenuItem&) = default;
};

struct TBookingType {
    int TRANS_CODE = 0;
    QString DESCRIPT;
};

class TBookingMenu {
public:
    static constexpr int ItemsPerColumn = 15;

    static QList<TBookingMenuItem> Build(const QList<TBookingType>& types);
};
