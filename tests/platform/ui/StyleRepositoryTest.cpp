/*
 * Checks the built-in data of StyleRepository: the predefined sheets, the user sheets and their
 * per-element styles, the mandatory-style lookup, applying a style to an editor, and saving the
 * user sheets to an INI file. kElements and kElementNames line up by index, so each element of a
 * user sheet can be compared with the style looked up as prefix_ElementName. Each test builds its
 * own repository, which arrives already filled.
 */
#include "platform/ui/StyleRepository.h"
#include "TempFolder.h"
#include "platform/os/IniFile.h"
#include "platform/ui/WindowsColor.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Pointers to the eight element members of a sheet, in kElementNames order; the save test expects
// element sections in this same order.
const GridElementStyle GridStyleSheet::*const kElements[] = {
    &GridStyleSheet::background,        &GridStyleSheet::content,  &GridStyleSheet::contentEven,
    &GridStyleSheet::contentOdd,        &GridStyleSheet::header,   &GridStyleSheet::selection,
    &GridStyleSheet::inactiveSelection, &GridStyleSheet::incSearch};
const char* const kElementNames[] = {"Background", "Content",   "ContentEven",       "ContentOdd",
                                     "Header",     "Selection", "InactiveSelection", "IncSearch"};

// Compares colour, text colour and font only; border colour is left out.
bool sameStyle(const GridElementStyle& a, const GridElementStyle& b) {
    return a.color == b.color && a.textColor == b.textColor && a.font == b.font;
}
} // namespace

TEST(StyleRepository, HoldsThePredefinedAndUserSheetsEachWithEveryElement) {
    const StyleRepository styles;
    const QStringList captions = styles.predefinedCaptions();
    ASSERT_EQ(captions.size(), 34);
    EXPECT_EQ(captions.first(), "Maple");
    EXPECT_EQ(captions[2], "UserFormat1");
    EXPECT_EQ(captions.last(), "High Contrast White (large)");
    QStringList names;
    for (const GridStyleSheet& sheet : styles.userStyleSheets())
        names.append(sheet.name);
    EXPECT_EQ(names, QStringList({"Maple_Style", "Brown_Style", "Blue_Style", "Yellow_Style",
                                  "Yellow_Maple_Style", "Red_Style", "Blue_Style_banded"}));
    EXPECT_EQ(styles.caption("Maple_Style"), "Maple");
    EXPECT_TRUE(styles.isBanded("Blue_Style_banded"));
    EXPECT_FALSE(styles.isBanded("Blue_Style"));

    for (const QString& caption : captions) {
        const GridStyleSheet* sheet = styles.predefined(caption);
        ASSERT_NE(sheet, nullptr);
        // Every element of every predefined sheet sets both colours, and only captions ending in
        // (large) have a content font above 10 points.
        for (auto element : kElements)
            EXPECT_TRUE((sheet->*element).color && (sheet->*element).textColor)
                << caption.toStdString();
        // Selected text must be readable.
        EXPECT_NE(sheet->selection.color, sheet->selection.textColor) << caption.toStdString();
        const bool large = caption.endsWith("(large)");
        EXPECT_EQ(sheet->content.font && sheet->content.font->pointSize() > 10, large)
            << caption.toStdString();
    }
    const GridStyleSheet* black = styles.predefined("High Contrast Black");
    EXPECT_EQ(black->content.color, QColor(Qt::black));
    EXPECT_EQ(black->content.textColor, QColor(Qt::white));
}

TEST(StyleRepository, FindsEachStyleOfAUserSheetByItsOwnName) {
    const StyleRepository styles;
    const QStringList prefixes = {"Maple",        "Brown", "Blue",       "Yellow",
                                  "Yellow_Maple", "Red",   "Blue_banded"};
    // The i-th prefix belongs to the i-th user sheet, so Blue_banded names the elements of
    // Blue_Style_banded.
    for (int i = 0; i < prefixes.size(); ++i) {
        const GridStyleSheet& sheet = styles.userStyleSheets()[i];
        for (size_t e = 0; e < std::size(kElements); ++e) {
            const QString name = prefixes[i] + '_' + kElementNames[e];
            const auto style = styles.style(name);
            ASSERT_TRUE(style) << name.toStdString();
            EXPECT_TRUE(sameStyle(*style, sheet.*kElements[e])) << name.toStdString();
        }
    }
    EXPECT_NE(styles.style("Blue_Content")->color, styles.style("Red_Content")->color);
    // An unknown prefix gives an empty result, and styleSheet matches sheet names regardless of
    // case.
    EXPECT_FALSE(styles.style("Green_Content"));
    EXPECT_EQ(styles.styleSheet("blue_style"), &styles.userStyleSheets()[2]);
}

TEST(StyleRepository, MandatoryEditorsFindTheStyleNamedWithM) {
    const StyleRepository styles;
    struct Case {
        const char* bound;
        const char* mandatory;
    };
    for (const Case& c :
         {Case{"TJOV_frmPersons_cxStyle", "TJOV_frmPersons_cxStyle_M"},
          Case{"Parameters_cxStyle", "Parameters_cxStyle_M"},
          Case{"TJOV_frmRequest_Absence_cxStyle", "TJOV_frmRequest_Absence_cxStyle_M"},
          Case{"frmExpenses", "frmExpenses_Mandatory"},
          Case{"Parameters_cxStyle_M", "Parameters_cxStyle_M"}}) {
        // A bound name maps to its _M twin, frmExpenses maps to frmExpenses_Mandatory, and a name
        // that is already mandatory maps to itself.
        const auto found = styles.mandatoryStyle(c.bound);
        ASSERT_TRUE(found) << c.bound;
        EXPECT_TRUE(sameStyle(*found, *styles.style(c.mandatory))) << c.bound;
        EXPECT_TRUE(StyleRepository::isMandatoryName(c.mandatory));
    }
    EXPECT_NE(styles.style("Parameters_cxStyle")->color,
              styles.style("Parameters_cxStyle_M")->color);
    EXPECT_FALSE(styles.mandatoryStyle("StyleController")); // it has no mandatory twin
    EXPECT_FALSE(StyleRepository::isMandatoryName("StyleController"));
    EXPECT_FALSE(StyleRepository::isMandatoryName("TJOV_frmPersons_cxStyle"));
    EXPECT_EQ(styles.editStyleNames().size(), 14);

    QLineEdit editor;
    // apply writes the style's colour into the palette's Base role.
    StyleRepository::apply(*styles.mandatoryStyle("Parameters_cxStyle"), editor);
    EXPECT_EQ(editor.palette().color(QPalette::Base), *styles.style("Parameters_cxStyle_M")->color);
}

TEST(StyleRepository, TheScreensMandatoryEditorsHaveTheirBordersAndBackgrounds) {
    const StyleRepository styles;
    struct Case {
        const char* name;
        QRgb background;
        QRgb border;
    };
    // Windows colours 16577773 and 14859373 filled, 15921919 and red empty.
    for (const Case& c : {Case{"TJOV_frmPersons_cxStyle", 0xEDF4FC, 0x6DBCE2},
                          Case{"TJOV_frmPersons_cxStyle_M", 0xFFF2F2, 0xFF0000},
                          Case{"TJOV_frmRequest_Absence_cxStyle", 0xEDF4FC, 0x6DBCE2},
                          Case{"TJOV_frmRequest_Absence_cxStyle_M", 0xFFF2F2, 0xFF0000}}) {
        SCOPED_TRACE(c.name);
        // The background goes into the palette and the border into the editor's style sheet as a
        // colour name.
        const auto style = styles.style(c.name);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->color, QColor::fromRgb(c.background));
        EXPECT_EQ(style->borderColor, QColor::fromRgb(c.border));
        QLineEdit editor;
        StyleRepository::apply(*style, editor);
        EXPECT_EQ(editor.palette().color(QPalette::Base), QColor::fromRgb(c.background));
        EXPECT_TRUE(editor.styleSheet().contains(QColor::fromRgb(c.border).name()));
    }
    QLineEdit editor;
    StyleRepository::apply(*styles.style("TJOV_frmPersons_cxStyle_M"), editor);
    // Applying a style without a border after a bordered one must clear the earlier border from
    // the style sheet.
    StyleRepository::apply(*styles.style("Parameters_cxStyle"), editor);
    EXPECT_TRUE(editor.styleSheet().isEmpty()) << "a style without a border takes it away";
}

TEST(StyleRepository, TheStyleFileIsRewrittenWholeWithEveryUserSheetInOrder) {
    TempFolder home;
    // Stale sections, one unknown and one named like a user sheet, must not survive the rewrite.
    home.write("zrJOV_Style.ini", "[Old_Style]\nCaption=gone\n[Blue_Style]\nCaption=stale\n");
    const StyleRepository styles;
    styles.saveUserStyleSheets(home.file("zrJOV_Style.ini"));
    const IniFile ini(home.file("zrJOV_Style.ini"));
    QStringList expected;
    const QStringList prefixes = {"Maple",        "Brown", "Blue",       "Yellow",
                                  "Yellow_Maple", "Red",   "Blue_banded"};
    // Expected order: each sheet's section, followed by its eight element sections named
    // prefix_Element.
    for (int i = 0; i < prefixes.size(); ++i) {
        expected.append(styles.userStyleSheets()[i].name);
        for (const char* element : kElementNames)
            expected.append(prefixes[i] + '_' + element);
    }
    EXPECT_EQ(ini.ReadSections(), expected);
    // A sheet's section lists Caption, Kind and the eight elements by name; Kind separates banded
    // sheets from plain ones.
    EXPECT_EQ(ini.ReadSection("Blue_Style"),
              QStringList({"Caption", "Kind", "Background", "Content", "ContentEven", "ContentOdd",
                           "Header", "Selection", "InactiveSelection", "IncSearch"}));
    EXPECT_EQ(ini.ReadString("Maple_Style", "Caption", ""), "Maple");
    EXPECT_EQ(ini.ReadString("Blue_Style", "Caption", ""), "Blue");
    EXPECT_EQ(ini.ReadString("Blue_Style", "Kind", ""), "Table");
    EXPECT_EQ(ini.ReadString("Blue_Style_banded", "Kind", ""), "BandedTable");
    EXPECT_EQ(ini.ReadString("Blue_Style", "Header", ""), "Blue_Header");
    const GridElementStyle header = *styles.style("Blue_Header");
    // Colours are stored as Windows colour integers and read back to the same QColor.
    EXPECT_EQ(ini.ReadInteger("Blue_Header", "Color", -1), windowsColorValue(*header.color));
    EXPECT_EQ(windowsColor(ini.ReadInteger("Blue_Header", "Color", -1)), *header.color);
    EXPECT_EQ(ini.ReadInteger("Blue_Header", "TextColor", -1),
              windowsColorValue(*header.textColor));
    EXPECT_TRUE(ini.ReadBool("Blue_Header", "FontBold", false));

    // Written again unchanged, it is the same file.
    const QByteArray first = home.read("zrJOV_Style.ini");
    styles.saveUserStyleSheets(home.file("zrJOV_Style.ini"));
    EXPECT_EQ(home.read("zrJOV_Style.ini"), first);
}
