#pragma once

#include "platform/data/TFontDescription.h"

#include <QWidget>

class QFontComboBox;
class QToolButton;

// A font chosen by name from the installed ones, its name list previewed in the font's style, with
// style buttons and a "..." button for the full font dialog.
class FontNameEdit : public QWidget {
    Q_OBJECT
public:
    explicit FontNameEdit(QWidget* parent = nullptr);

    TFontDescription font() const { return m_font; }
    void setFontDescription(const TFontDescription& font);

    QFontComboBox* nameList() const { return m_names; }
    QToolButton* dialogButton() const { return m_dialog; }

    static QFont toQFont(const TFontDescription& font);
    static TFontDescription fromQFont(const QFont& font, qint32 color);

private:
    void showFont();
    void chooseInDialog();
    QToolButton* styleButton(const QString& text, bool TFontDescription::*style);

    TFontDescription m_font;
    QFontComboBox* m_names;
    QToolButton* m_bold;
    QToolButton* m_italic;
    QToolButton* m_underline;
    QToolButton* m_dialog;
};
