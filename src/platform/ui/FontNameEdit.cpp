/*
 * Edits the TFontDescription kept in m_font. The name list sets its name, three checkable buttons
 * set bold, italic and underline through one member pointer each, and the "..." button opens
 * QFontDialog through Dialogs::modal. Each change writes m_font first; showFont then pushes m_font
 * back to every control with their signals blocked, so refreshing a control never feeds back into
 * m_font.
 */
#include "platform/ui/FontNameEdit.h"

#include "platform/ui/Dialogs.h"

#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

FontNameEdit::FontNameEdit(QWidget* parent) : QWidget(parent), m_names(new QFontComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_names, 1);
    m_bold = styleButton(QStringLiteral("B"), &TFontDescription::Bold);
    m_italic = styleButton(QStringLiteral("I"), &TFontDescription::Italic);
    m_underline = styleButton(QStringLiteral("U"), &TFontDescription::Underline);
    // The row reads: name list, B, I, U, then "...".
    for (QToolButton* button : {m_bold, m_italic, m_underline})
        layout->addWidget(button);
    m_dialog = new QToolButton(this);
    m_dialog->setText(QStringLiteral("..."));
    layout->addWidget(m_dialog);
    connect(m_names, &QFontComboBox::currentFontChanged, this, [this](const QFont& chosen) {
        m_font.Name = chosen.family();
        showFont();
    });
    connect(m_dialog, &QToolButton::clicked, this, &FontNameEdit::chooseInDialog);
    showFont();
}

QToolButton* FontNameEdit::styleButton(const QString& text, bool TFontDescription::*style) {
    // The member pointer picks which flag of m_font the button writes, so one helper serves all
    // three style buttons.
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this, [this, style](bool on) {
        m_font.*style = on;
        showFont();
    });
    return button;
}

void FontNameEdit::setFontDescription(const TFontDescription& font) {
    m_font = font;
    showFont();
}

QFont FontNameEdit::toQFont(const TFontDescription& font) {
    // Size is used as a point size; StrikeOut is carried through though no button sets it.
    QFont shown(font.Name, font.Size);
    shown.setBold(font.Bold);
    shown.setItalic(font.Italic);
    shown.setUnderline(font.Underline);
    shown.setStrikeOut(font.StrikeOut);
    return shown;
}

TFontDescription FontNameEdit::fromQFont(const QFont& font, qint32 color) {
    // QFont carries no color, so the caller supplies it. pointSize() is -1 for a font set in
    // pixels.
    return {font.family(), font.pointSize(), color,           font.bold(),
            font.italic(), font.underline(), font.strikeOut()};
}

void FontNameEdit::showFont() {
    // Without these blockers, setCurrentFont and setChecked would run the lambdas above and
    // overwrite m_font, for example with a family substituted by the list.
    const QSignalBlocker names(m_names);
    const QSignalBlocker bold(m_bold);
    const QSignalBlocker italic(m_italic);
    const QSignalBlocker underline(m_underline);
    const QFont shown = toQFont(m_font);
    m_names->setCurrentFont(shown);
    // The list keeps the chosen name even when this machine lacks the font.
    m_names->setEditText(m_font.Name);
    // The preview starts from the list's own font, so the family and size stay the widget's; only
    // the style flags follow m_font.
    QFont preview = m_names->font();
    preview.setBold(m_font.Bold);
    preview.setItalic(m_font.Italic);
    preview.setUnderline(m_font.Underline);
    m_names->lineEdit()->setFont(preview);
    m_bold->setChecked(m_font.Bold);
    m_italic->setChecked(m_font.Italic);
    m_underline->setChecked(m_font.Underline);
}

void FontNameEdit::chooseInDialog() {
    QFontDialog dialog(toQFont(m_font), this);
    // Headless, modal() returns 0 and the font stays as it was. The color is kept, since the
    // dialog does not choose one.
    if (Dialogs::modal(dialog) == QDialog::Accepted)
        setFontDescription(fromQFont(dialog.selectedFont(), m_font.Color));
}
