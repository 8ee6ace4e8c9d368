#pragma once

#include <QIcon>
#include <QStringList>

// The program's named image lists ("JOV_16", "IL_Request_status", ...), their pictures taken from
// the freedesktop icon theme (Adwaita when the desktop's own theme lacks one). Screens ask by the
// list's name and the picture's position or name. A picture the theme lacks is an empty icon and
// one line in the debug log, never an error.
class IconSets {
public:
    static constexpr const char* FallbackTheme = "Adwaita";

    IconSets();

    QStringList setNames() const;
    // The pictures' names of a set, in the order of their positions.
    QStringList iconNames(const QString& set) const;
    int count(const QString& set) const { return int(iconNames(set).size()); }
    QIcon icon(const QString& set, int index) const;
    QIcon icon(const QString& set, const QString& name) const;
};
