#pragma once

#include "platform/ui/GridStyleSheet.h"

#include <QList>
#include <QStringList>
#include <optional>

class QWidget;

// The grid style sheets and editor styles every screen binds to by name: the predefined sheets
// (by caption: "Maple", "High Contrast #1"), the user sheets ("Blue_Style", each made of styles
// named after it: "Blue_Background", "Blue_Content", ...) and the editor styles, whose mandatory
// twins carry "_M" (or "_Mandatory") after the name.
class StyleRepository {
public:
    StyleRepository();

    QStringList predefinedCaptions() const;
    const GridStyleSheet* predefined(const QString& caption) const;

    // The user sheets in repository order.
    const QList<GridStyleSheet>& userStyleSheets() const { return m_userSheets; }
    const GridStyleSheet* styleSheet(const QString& name) const;
    QString caption(const QString& sheetName) const;
    bool isBanded(const QString& sheetName) const;

    // A style by name: an element of a user sheet ("Blue_Header") or an editor style.
    std::optional<GridElementStyle> style(const QString& name) const;
    // The style for a mandatory editor bound to `name`: its "_M" or "_Mandatory" twin.
    std::optional<GridElementStyle> mandatoryStyle(const QString& name) const;
    static bool isMandatoryName(const QString& name);
    QStringList editStyleNames() const;

    // Colours and font of a style on an editor; what the style leaves empty stays.
    static void apply(const GridElementStyle& style, QWidget& editor);

    // Writes the user sheets and their styles to the ini file, replacing what it held.
    void saveUserStyleSheets(const QString& fileName) const;

private:
    struct EditStyle {
        QString name;
        GridElementStyle style;
    };
    QList<GridStyleSheet> m_predefined;
    QList<GridStyleSheet> m_userSheets;
    QStringList m_userCaptions;
    QStringList m_userPrefixes;
    QList<bool> m_userBanded;
    QList<EditStyle> m_editStyles;
};
