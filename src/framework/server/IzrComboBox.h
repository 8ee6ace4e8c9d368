#pragma once

#include <QStringList>

// A drop-down list as the non-visual framework sees it; the widget layer adapts QComboBox to it.
class IzrComboBox {
public:
    virtual ~IzrComboBox() = default;

    virtual void clear() = 0;
    virtual void addItems(const QStringList& items) = 0;
    // -1 means no selection.
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
};
