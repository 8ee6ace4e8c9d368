/*
 * Fills a combo box with the standard colours, each item carrying a swatch icon, its name and its
 * integer value as item data. value reads the current item's data, and setValue selects an item by
 * that data, appending an item for a value not yet listed.
 */
#include "platform/ui/ColorList.h"

#include "platform/ui/WindowsColor.h"

#include <QPixmap>

namespace {

// The standard colours of the original pick-list, as Windows values.
const std::pair<const char*, qint32> kStandardColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

} // namespace

ColorList::ColorList(QWidget* parent) : QComboBox(parent) {
    for (const auto& [name, value] : kStandardColors)
        addColor(QString::fromLatin1(name), value);
}

void ColorList::addColor(const QString& name, qint32 value) {
    QPixmap swatch(16, 12);
    swatch.fill(windowsColor(value));
    addItem(QIcon(swatch), name, value);
}

qint32 ColorList::value() const {
    return currentData().toInt();
}

void ColorList::setValue(qint32 value) {
    int index = findData(value);
    if (index < 0) {
        // An unlisted value is named by its eight hex digits, so 0x123456 shows as "$00123456",
        // and it is then selected as the new last item.
        addColor(QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(), value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
