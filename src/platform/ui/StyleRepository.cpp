/*
 * Builds every grid style sheet and editor style once, in the constructor, from the constant
 * tables below, and answers lookups against them by case-insensitive name. Table rows with an
 * empty name become predefined sheets known by their caption. Named rows become user sheets, whose
 * eight elements can also be fetched as single styles named prefix_Element. Editor styles are
 * searched before those element names. apply turns any style into a widget's palette and font,
 * plus a style sheet for bordered styles, and saveUserStyleSheets writes the user sheets to an ini
 * file.
 */
#include "platform/ui/StyleRepository.h"

#include "platform/os/IniFile.h"
#include "platform/ui/WindowsColor.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <optional>

namespace {
// The colours of one sheet, as 0xRRGGBB.
struct Palette {
    const char* name; // a user sheet's name; empty for a predefined one
    // Shown to the user. A predefined sheet, whose name is empty, also uses this as its sheet
    // name.
    const char* caption;
    const char* prefix; // of a user sheet's styles: "Blue" gives "Blue_Content"
    // headerText is drawn only on the header and selectionText only on the selection; every other
    // element uses text.
    QRgb background, content, contentEven, contentOdd, header, headerText, selection, selectionText,
        inactiveSelection, incSearch, text;
    // large gives every element an 11-point font. banded is kept for user sheets only and is saved
    // as their Kind.
    bool large;
    bool banded;
};

// clang-format off
const Palette kSheets[] = {
    // name, caption, prefix, background, content, even, odd, header, header text, selection,
    // selection text, inactive selection, incremental search, text, large, banded
    {"", "Maple", "", 0xF5EBDC, 0xFAF3E8, 0xFAF3E8, 0xF0E1C8, 0xD2B48C, 0x000000, 0x8B5A2B, 0xFFFFFF, 0xC8A882, 0xFFE08A, 0x000000, false, true},
    {"", "DevExpress", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xEEF3FA, 0xD4DEEE, 0x000000, 0x316AC5, 0xFFFFFF, 0xB9C9E6, 0xFFE08A, 0x000000, false, true},
    {"", "UserFormat1", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF2F2F2, 0xD9D9D9, 0x000000, 0x0A246A, 0xFFFFFF, 0xA6A6A6, 0xFFFF80, 0x000000, false, true},
    {"", "UserFormat2", "", 0xFFFFF0, 0xFFFFF0, 0xFFFFF0, 0xFFF8DC, 0xEEE8AA, 0x000000, 0x808000, 0xFFFFFF, 0xBDB76B, 0xFFFF80, 0x000000, false, true},
    {"", "UserFormat3", "", 0xF0FFF0, 0xF0FFF0, 0xF0FFF0, 0xDFF0DF, 0xB4D7B4, 0x000000, 0x2E8B57, 0xFFFFFF, 0x8FBC8F, 0xFFFF80, 0x000000, false, true},
    {"", "UserFormat4", "", 0xF0F8FF, 0xF0F8FF, 0xF0F8FF, 0xE0ECF8, 0xB0C4DE, 0x000000, 0x4682B4, 0xFFFFFF, 0x9AB4CE, 0xFFFF80, 0x000000, false, true},
    {"", "Brick", "", 0xEFE0D6, 0xF7EEE8, 0xF7EEE8, 0xE9D3C6, 0xB5654A, 0xFFFFFF, 0x8C2D19, 0xFFFFFF, 0xC08A75, 0xFFD27F, 0x000000, false, true},
    {"", "Desert", "", 0xF5EBD6, 0xFAF5EB, 0xFAF5EB, 0xEFE2C4, 0xD2B783, 0x000000, 0xA0783C, 0xFFFFFF, 0xC9B287, 0xFFE08A, 0x000000, false, true},
    {"", "Eggplant", "", 0xE8DCE8, 0xF4EEF4, 0xF4EEF4, 0xE4D4E4, 0x6B3F6B, 0xFFFFFF, 0x4B1F4B, 0xFFFFFF, 0x9C7A9C, 0xFFD0FF, 0x000000, false, true},
    {"", "Lilac", "", 0xF0E8F8, 0xF8F4FC, 0xF8F4FC, 0xEADFF5, 0xC8A8E0, 0x000000, 0x8A5CB8, 0xFFFFFF, 0xB89CD4, 0xFFE0FF, 0x000000, false, true},
    {"", "Marine (high color)", "", 0xE0F0F0, 0xF0F8F8, 0xF0F8F8, 0xD8ECEC, 0x5F9EA0, 0xFFFFFF, 0x006B6B, 0xFFFFFF, 0x7FB2B2, 0xB0F0F0, 0x000000, false, true},
    {"", "Plum (high color)", "", 0xF0E0EC, 0xF8F0F6, 0xF8F0F6, 0xECD8E6, 0x8E4585, 0xFFFFFF, 0x6A1B5F, 0xFFFFFF, 0xAE7FA8, 0xFFD0F0, 0x000000, false, true},
    {"", "Pumpkin (large)", "", 0xFFEBD2, 0xFFF5E8, 0xFFF5E8, 0xFFE2C2, 0xFF8C28, 0x000000, 0xC85A00, 0xFFFFFF, 0xE6A060, 0xFFF08A, 0x000000, true, true},
    {"", "Rainy Day", "", 0xE6EBF0, 0xF2F5F8, 0xF2F5F8, 0xE2E8EE, 0x8C9BAA, 0xFFFFFF, 0x4E5F70, 0xFFFFFF, 0xA3AFBB, 0xFFF5A0, 0x000000, false, true},
    {"", "Red, White, and Blue (VGA)", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000080, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFFFF00, 0x000000, false, true},
    {"", "Rose", "", 0xFBE6EA, 0xFDF2F4, 0xFDF2F4, 0xF8DDE3, 0xE28FA0, 0x000000, 0xB84A62, 0xFFFFFF, 0xD49AA7, 0xFFE0E8, 0x000000, false, true},
    {"", "Rose (large)", "", 0xFBE6EA, 0xFDF2F4, 0xFDF2F4, 0xF8DDE3, 0xE28FA0, 0x000000, 0xB84A62, 0xFFFFFF, 0xD49AA7, 0xFFE0E8, 0x000000, true, true},
    {"", "Slate", "", 0xE4E6EA, 0xF0F1F3, 0xF0F1F3, 0xE0E2E6, 0x708090, 0xFFFFFF, 0x2F4F4F, 0xFFFFFF, 0x94A0AC, 0xFFF5A0, 0x000000, false, true},
    {"", "Spruce", "", 0xE2EEE6, 0xF0F7F2, 0xF0F7F2, 0xDDEBE1, 0x5E8C6A, 0xFFFFFF, 0x2E5E3E, 0xFFFFFF, 0x8AAE94, 0xE8FFB0, 0x000000, false, true},
    {"", "Storm (VGA)", "", 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0xFFFFFF, 0x808080, 0xFFFF00, 0x000000, false, true},
    {"", "Teal (VGA)", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x008080, 0xFFFFFF, 0x008080, 0xFFFFFF, 0x808080, 0xFFFF00, 0x000000, false, true},
    {"", "Wheat", "", 0xF5EEDC, 0xFAF7EE, 0xFAF7EE, 0xF2E8CF, 0xDCC89B, 0x000000, 0xA08850, 0xFFFFFF, 0xCBB98C, 0xFFF0A0, 0x000000, false, true},
    {"", "Windows Classic", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD4D0C8, 0x000000, 0x0A246A, 0xFFFFFF, 0xD4D0C8, 0xFFFF80, 0x000000, false, true},
    {"", "Windows Classic (large)", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD4D0C8, 0x000000, 0x0A246A, 0xFFFFFF, 0xD4D0C8, 0xFFFF80, 0x000000, true, true},
    {"", "Windows Standard", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xECE9D8, 0x000000, 0x316AC5, 0xFFFFFF, 0xECE9D8, 0xFFFF80, 0x000000, false, true},
    {"", "Windows Standard (large)", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xECE9D8, 0x000000, 0x316AC5, 0xFFFFFF, 0xECE9D8, 0xFFFF80, 0x000000, true, true},
    {"", "High Contrast #1", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFF00, 0x00FFFF, 0x000000, 0x808080, 0x00FF00, 0xFFFF00, false, true},
    {"", "High Contrast #1 (large)", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFF00, 0x00FFFF, 0x000000, 0x808080, 0x00FF00, 0xFFFF00, true, true},
    {"", "High Contrast #2", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x00FF00, 0xFF00FF, 0xFFFFFF, 0x808080, 0xFFFF00, 0x00FF00, false, true},
    {"", "High Contrast #2 (large)", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x00FF00, 0xFF00FF, 0xFFFFFF, 0x808080, 0xFFFF00, 0x00FF00, true, true},
    {"", "High Contrast Black", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x00FFFF, 0x000000, 0x808080, 0xFFFF00, 0xFFFFFF, false, true},
    {"", "High Contrast Black (large)", "", 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x00FFFF, 0x000000, 0x808080, 0xFFFF00, 0xFFFFFF, true, true},
    {"", "High Contrast White", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x808080, 0xFFFF00, 0x000000, false, true},
    {"", "High Contrast White (large)", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x808080, 0xFFFF00, 0x000000, true, true},
    // The user sheets, in repository order.
    {"Maple_Style", "Maple", "Maple", 0xF5EBDC, 0xFAF3E8, 0xFAF3E8, 0xF0E1C8, 0xD2B48C, 0x000000, 0x8B5A2B, 0xFFFFFF, 0xC8A882, 0xFFE08A, 0x000000, false, false},
    {"Brown_Style", "Brown", "Brown", 0xEFE4D8, 0xF7F0E8, 0xF7F0E8, 0xEBDCCB, 0x8B5A2B, 0xFFFFFF, 0x5C3A1A, 0xFFFFFF, 0xA6835F, 0xFFD98A, 0x000000, false, false},
    {"Blue_Style", "Blue", "Blue", 0xE8F0FA, 0xF4F8FD, 0xF4F8FD, 0xE2ECF8, 0x7BA3D8, 0x000000, 0x1F4E96, 0xFFFFFF, 0x9DB7DC, 0xFFF08A, 0x000000, false, false},
    {"Yellow_Style", "Yellow", "Yellow", 0xFFFBE0, 0xFFFDF0, 0xFFFDF0, 0xFFF6CC, 0xF0D860, 0x000000, 0xB89600, 0xFFFFFF, 0xE0CF80, 0xC8E6FF, 0x000000, false, false},
    {"Yellow_Maple_Style", "Yellow Maple", "Yellow_Maple", 0xFBF2D8, 0xFDF8EA, 0xFDF8EA, 0xF7EACA, 0xE2C27A, 0x000000, 0xA47A2C, 0xFFFFFF, 0xD2B57C, 0xFFE890, 0x000000, false, false},
    {"Red_Style", "Red", "Red", 0xFBE8E8, 0xFDF4F4, 0xFDF4F4, 0xF8E0E0, 0xD86C6C, 0xFFFFFF, 0x9E1C1C, 0xFFFFFF, 0xCC8A8A, 0xFFF08A, 0x000000, false, false},
    {"Blue_Style_banded", "Blue (banded)", "Blue_banded", 0xE8F0FA, 0xF4F8FD, 0xF4F8FD, 0xDCE8F7, 0x7BA3D8, 0x000000, 0x1F4E96, 0xFFFFFF, 0x9DB7DC, 0xFFF08A, 0x000000, false, true},
};

// Editor styles (the mandatory ones stand out with a pale yellow) and the hint style.
struct EditPalette {
    // Matched case-insensitively by style and mandatoryStyle. A name ending in _M or _Mandatory is
    // treated as the mandatory variant of the name before that ending.
    const char* name;
    QRgb color, textColor;
    // Left unset, the style has no border, and apply then uses only the palette and the font.
    std::optional<QRgb> border = std::nullopt;
};
// style returns the first case-insensitive match, and these names are searched before any sheet
// element name.
const EditPalette kEditStyles[] = {
    {"StyleController", 0xFFFFFF, 0x000000},
    {"StyleReport", 0xFFFFFF, 0x000000},
    {"frmPersons", 0xFFFFFF, 0x000000},
    {"frmPerson_Mandatory", 0xFFF5C8, 0x000000},
    {"frmExpenses", 0xFFFFFF, 0x000000},
    {"frmExpenses_Mandatory", 0xFFF5C8, 0x000000},
    {"StyleC_Security", 0xFFFFFF, 0x000000},
    {"TJOV_frmPersons_cxStyle", 0xEDF4FC, 0x000000, 0x6DBCE2},
    {"TJOV_frmPersons_cxStyle_M", 0xFFF2F2, 0x000000, 0xFF0000},
    {"Parameters_cxStyle", 0xFFFFFF, 0x000000},
    {"Parameters_cxStyle_M", 0xFFF5C8, 0x000000},
    {"TJOV_frmRequest_Absence_cxStyle", 0xEDF4FC, 0x000000, 0x6DBCE2},
    {"TJOV_frmRequest_Absence_cxStyle_M", 0xFFF2F2, 0x000000, 0xFF0000},
    {"cxGlobalHint", 0xFFFFE1, 0x000000}, // the application's hints
};
// clang-format on

constexpr int kLargePointSize = 11;

// The elements of a sheet with the suffix of their style names.
using Element = GridElementStyle GridStyleSheet::*;
// The array order is both the order in which element keys go into a saved sheet section and the
// order in which style tries suffixes. The header and selection text colours travel inside their
// elements rather than as elements of their own.
const std::array<std::pair<Element, const char*>, 8> kElements = {{
    {&GridStyleSheet::background, "Background"},
    {&GridStyleSheet::content, "Content"},
    {&GridStyleSheet::contentEven, "ContentEven"},
    {&GridStyleSheet::contentOdd, "ContentOdd"},
    {&GridStyleSheet::header, "Header"},
    {&GridStyleSheet::selection, "Selection"},
    {&GridStyleSheet::inactiveSelection, "InactiveSelection"},
    {&GridStyleSheet::incSearch, "IncSearch"},
}};

// The font is set only when the sheet is large or the element is bold. Otherwise it stays unset,
// so apply leaves the widget's own font alone and writeStyle writes no font keys. A large header
// gets an 11-point bold font built from a default QFont.
GridElementStyle element(QRgb color, QRgb text, bool large, bool bold = false) {
    GridElementStyle style;
    style.color = QColor::fromRgb(color);
    style.textColor = QColor::fromRgb(text);
    if (large || bold) {
        QFont font;
        if (large)
            font.setPointSize(kLargePointSize);
        font.setBold(bold);
        style.font = font;
    }
    return style;
}

GridStyleSheet sheetOf(const Palette& p) {
    GridStyleSheet sheet;
    // A user sheet is known by its name, such as Blue_Style, and a predefined one by its caption,
    // such as Slate; the prefix is part of neither.
    sheet.name = QString::fromLatin1(*p.name ? p.name : p.caption);
    sheet.background = element(p.background, p.text, p.large);
    sheet.content = element(p.content, p.text, p.large);
    sheet.contentEven = element(p.contentEven, p.text, p.large);
    sheet.contentOdd = element(p.contentOdd, p.text, p.large);
    // Only the header is bold, and only the header uses the header text colour.
    sheet.header = element(p.header, p.headerText, p.large, true);
    sheet.selection = element(p.selection, p.selectionText, p.large);
    sheet.inactiveSelection = element(p.inactiveSelection, p.text, p.large);
    sheet.incSearch = element(p.incSearch, p.text, p.large);
    return sheet;
}

// Joins the prefix and the element suffix with an underscore: Blue and ContentEven give
// Blue_ContentEven.
QString styleName(const QString& prefix, const char* element) {
    return prefix + u'_' + QLatin1String(element);
}

// Only the parts a style sets are written, so a style without a font leaves no font keys. Colours
// are stored as windowsColorValue converts them.
void writeStyle(IniFile& ini, const QString& section, const GridElementStyle& style) {
    if (style.color)
        ini.WriteInteger(section, QStringLiteral("Color"), windowsColorValue(*style.color));
    if (style.textColor)
        ini.WriteInteger(section, QStringLiteral("TextColor"), windowsColorValue(*style.textColor));
    if (style.font) {
        ini.WriteString(section, QStringLiteral("FontName"), style.font->family());
        ini.WriteInteger(section, QStringLiteral("FontSize"), style.font->pointSize());
        ini.WriteBool(section, QStringLiteral("FontBold"), style.font->bold());
    }
}
} // namespace

// Sorts each table row by its name. Predefined rows go to m_predefined; user rows go to
// m_userSheets, with their caption, prefix and banded flag appended to three lists at the same
// index. caption, isBanded, style and the save all rely on these four lists staying parallel.
StyleRepository::StyleRepository() {
    for (const Palette& p : kSheets) {
        if (!*p.name) {
            m_predefined.append(sheetOf(p));
            continue;
        }
        m_userSheets.append(sheetOf(p));
        m_userCaptions.append(QString::fromLatin1(p.caption));
        m_userPrefixes.append(QString::fromLatin1(p.prefix));
        m_userBanded.append(p.banded);
    }
    for (const EditPalette& e : kEditStyles) {
        GridElementStyle style;
        style.color = QColor::fromRgb(e.color);
        style.textColor = QColor::fromRgb(e.textColor);
        // Only entries that give a border get borderColor, and that is what makes apply use a
        // style sheet.
        if (e.border)
            style.borderColor = QColor::fromRgb(*e.border);
        m_editStyles.append({QString::fromLatin1(e.name), style});
    }
}

// Predefined sheets are named by their caption, so this gives the captions in table order.
QStringList StyleRepository::predefinedCaptions() const {
    QStringList captions;
    for (const GridStyleSheet& sheet : m_predefined)
        captions.append(sheet.name);
    return captions;
}

// Only predefined sheets are searched and the first match wins, so a user sheet name such as
// Blue_Style gives null here.
const GridStyleSheet* StyleRepository::predefined(const QString& caption) const {
    for (const GridStyleSheet& sheet : m_predefined)
        if (sheet.name.compare(caption, Qt::CaseInsensitive) == 0)
            return &sheet;
    return nullptr;
}

// Only user sheets are searched, by name and not by caption: Blue_Style finds the Blue sheet and
// Blue does not. The pointer points into m_userSheets, which caption and isBanded turn back into
// an index.
const GridStyleSheet* StyleRepository::styleSheet(const QString& name) const {
    for (const GridStyleSheet& sheet : m_userSheets)
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    return nullptr;
}

QString StyleRepository::caption(const QString& sheetName) const {
    const GridStyleSheet* sheet = styleSheet(sheetName);
    // The pointer's distance from the start of m_userSheets is the sheet's index in the parallel
    // caption list. An unknown name gives empty text.
    return sheet ? m_userCaptions[sheet - m_userSheets.constData()] : QString();
}

bool StyleRepository::isBanded(const QString& sheetName) const {
    const GridStyleSheet* sheet = styleSheet(sheetName);
    // An unknown sheet is reported as not banded.
    return sheet && m_userBanded[sheet - m_userSheets.constData()];
}

// Editor styles are tried first, then each user sheet's element names in sheet and element order,
// and the first case-insensitive match is returned. For example, blue_contenteven gives the Blue
// sheet's contentEven, and a name matching nothing gives nullopt.
std::optional<GridElementStyle> StyleRepository::style(const QString& name) const {
    for (const EditStyle& edit : m_editStyles)
        if (edit.name.compare(name, Qt::CaseInsensitive) == 0)
            return edit.style;
    for (qsizetype i = 0; i < m_userSheets.size(); ++i) {
        const QString& prefix = m_userPrefixes[i];
        for (const auto& [member, suffix] : kElements)
            if (styleName(prefix, suffix).compare(name, Qt::CaseInsensitive) == 0)
                return m_userSheets[i].*member;
    }
    return std::nullopt;
}

// A name that is already mandatory is looked up as it is. Otherwise its _M form is tried before
// its _Mandatory form, so the plain style itself is never returned. frmExpenses has no
// frmExpenses_M, so it gives frmExpenses_Mandatory; a name with neither form gives nullopt.
std::optional<GridElementStyle> StyleRepository::mandatoryStyle(const QString& name) const {
    if (isMandatoryName(name))
        return style(name);
    if (auto twin = style(name + QStringLiteral("_M")))
        return twin;
    return style(name + QStringLiteral("_Mandatory"));
}

bool StyleRepository::isMandatoryName(const QString& name) {
    // The test ignores case, so a name ending in _m also counts as mandatory.
    return name.endsWith(QStringLiteral("_M"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("_Mandatory"), Qt::CaseInsensitive);
}

// Lists the names in table order; sheet element names are not included.
QStringList StyleRepository::editStyleNames() const {
    QStringList names;
    for (const EditStyle& edit : m_editStyles)
        names.append(edit.name);
    return names;
}

void StyleRepository::apply(const GridElementStyle& style, QWidget& editor) {
    // Only Base and Text change, so the editor keeps the rest of its palette.
    QPalette palette = editor.palette();
    if (style.color)
        palette.setColor(QPalette::Base, *style.color);
    if (style.textColor)
        palette.setColor(QPalette::Text, *style.textColor);
    editor.setPalette(palette);
    if (style.font)
        editor.setFont(*style.font);
    // A border is drawn by a style sheet only, which then paints the background too. An editor
    // made of parts draws neither itself: its line does.
    if (style.borderColor) {
        // Line edits, combo boxes and spin boxes take the rule under their own class name. Any
        // other editor gets a rule for QLineEdit, which its child line edits pick up.
        const bool plainEditor = qobject_cast<QLineEdit*>(&editor) ||
                                 qobject_cast<QComboBox*>(&editor) ||
                                 qobject_cast<QAbstractSpinBox*>(&editor);
        // For a line edit the rule reads QLineEdit { border: 1px solid #rrggbb; background-color:
        // #rrggbb; }, with the background taken from the palette just set so the style sheet keeps
        // it.
        const QLatin1String selector(plainEditor ? editor.metaObject()->className() : "QLineEdit");
        editor.setStyleSheet(
            QStringLiteral("%1 { border: 1px solid %2; background-color: %3; }")
                .arg(selector, style.borderColor->name(), palette.color(QPalette::Base).name()));
    } else if (!editor.styleSheet().isEmpty()) {
        // This clears a rule left by an earlier bordered style on the same editor. The empty check
        // leaves untouched any editor that never had a rule.
        editor.setStyleSheet(QString());
    }
}

// Writes one section per user sheet, named after the sheet, holding Caption, Kind and one key per
// element that names its style section. It then writes one section per element style, such as
// Blue_Content, holding that style's colours and font.
void StyleRepository::saveUserStyleSheets(const QString& fileName) const {
    IniFile ini(fileName);
    // Every existing section is erased first, so the file holds only the current user sheets and
    // their styles.
    for (const QString& section : ini.ReadSections())
        ini.EraseSection(section);
    for (qsizetype i = 0; i < m_userSheets.size(); ++i) {
        const GridStyleSheet& sheet = m_userSheets[i];
        const QString& prefix = m_userPrefixes[i];
        ini.WriteString(sheet.name, QStringLiteral("Caption"), m_userCaptions[i]);
        ini.WriteString(sheet.name, QStringLiteral("Kind"),
                        m_userBanded[i] ? QStringLiteral("BandedTable") : QStringLiteral("Table"));
        for (const auto& [member, suffix] : kElements)
            ini.WriteString(sheet.name, QLatin1String(suffix), styleName(prefix, suffix));
        for (const auto& [member, suffix] : kElements)
            writeStyle(ini, styleName(prefix, suffix), sheet.*member);
    }
    // Nothing reaches the file until Save runs, after all sections have been written.
    ini.Save();
}
