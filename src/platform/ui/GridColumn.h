#pragma once

#include "platform/ui/GridStyleSheet.h"

#include <QDate>
#include <QIcon>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class IconList;
class QAbstractItemModel;

// How a cell shows and edits its value.
enum class GridColumnKind {
    Text,
    Lookup,   // shows the list's text for the key it holds; edited with a combo box
    CheckBox, // "T" / "F"
    Masked,   // edited through an input mask or a regular expression
    Spin,     // a number edited in a spin box within its range
    DateTime, // a date, time or both, shown and edited in the column's display format
    Image,    // the picture and description of the value it holds; not edited in the cell
};

// Custom: the kit works nothing out; the column's summaryText says what to show.
enum class GridSummaryKind { None, Sum, Count, Custom };

// The list a lookup column takes its texts from, usually a DataSetModel over a lookup dataset.
struct GridLookup {
    QAbstractItemModel* list = nullptr;
    int keyColumn = 0;
    int textColumn = 1;
    // The list's columns its drop-down shows side by side under their headers, in this order;
    // empty: the text column alone.
    QList<int> listColumns;
    // The drop-down opens as soon as the cell's editor does.
    bool dropsDownAtOnce = false;
};

// What an image column draws for one value of its cells.
struct GridImageItem {
    QVariant value;
    int imageIndex = -1;
    QString description;
};

// One column of a grid view, described by the screen: which field, how it looks and what it
// allows.
struct GridColumn {
    GridColumn() = default;
    explicit GridColumn(QString fieldName, QString caption = {},
                        GridColumnKind kind = GridColumnKind::Text)
        : fieldName(std::move(fieldName)), caption(std::move(caption)), kind(kind) {}

    QString fieldName;
    QString caption; // empty: the field's display label
    GridColumnKind kind = GridColumnKind::Text;
    int width = 0;           // 0: the view's default
    Qt::Alignment alignment; // empty: as the field aligns its values
    bool visible = true;
    bool readOnly = false;
    int band = -1; // index into the view's bands; -1 outside any band
    GridLookup lookup;
    QString inputMask;            // QLineEdit's notation ("!9999;1")
    QRegularExpression editRegex; // the whole text must match
    // Spin: the range and the decimals.
    double minimum = 0;
    double maximum = 99;
    int decimals = 0;
    // DateTime: the earliest and latest dates its editor takes; null: no limit.
    QDate minimumDate;
    QDate maximumDate;
    // DateTime: the product's display format ("hh:nn", "dd/mm/yyyy"); a number: its number format
    // ("0.00"); empty: the field's text.
    QString displayFormat;
    // Image: the pictures of the values, compared as texts; the description shows beside the
    // picture unless hidden, and is the cell's text in the exports either way.
    const IconList* images = nullptr;
    QList<GridImageItem> imageItems;
    bool showDescriptions = true;
    // CheckBox: the box is checked for "F" (false) and clear for "T".
    bool invertedCheck = false;
    // The text a cell shows for its value, ahead of the display format: what the grid paints,
    // searches, filters and exports. Empty: the format's text.
    std::function<QString(const QVariant& value)> cellText;
    // A button at the cell's right end, pressed with the source row.
    QString buttonCaption;
    std::function<void(int row)> buttonClicked;
    // The reason a new value is refused; nullopt accepts it. The editor stays open on a refusal.
    std::function<std::optional<QString>(const QVariant& value, int row)> validate;
    GridSummaryKind footerSummary = GridSummaryKind::None;
    GridSummaryKind groupSummary = GridSummaryKind::None;
    // The style of one cell, asked per source row after the row's; what is left empty keeps the
    // row's. Set: cells painted from the row's data (a kind's colours).
    std::function<GridElementStyle(int row)> cellStyle;
    // The text of a summary; empty: the plain number.
    std::function<QString(double value)> summaryText;

    bool hasButton() const { return bool(buttonClicked); }
};
