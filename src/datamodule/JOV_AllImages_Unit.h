#pragma once

#include "GridPopupMenu.h"
#include "IconSets.h"
#include "StyleRepository.h"

#include <QObject>
#include <QPalette>

// The images, grid styles and grid pop-up menus every screen shares. Start-up creates it after
// the log-in and has it save the style sheets before it is freed.
class TdmAllImages : public QObject {
    Q_OBJECT
public:
    explicit TdmAllImages(QObject* Owner);
    ~TdmAllImages() override;

    // The user style sheets of zrSR in repository order.
    const QList<GridStyleSheet>& Get_Style_Sheets() const { return zrSR.userStyleSheets(); }
    // Writes them to HomeFolder + StyleFile; nothing reads the file back.
    void Save_Style_Sheets();

    StyleRepository zrSR;
    IconSets Images;
    // For a screen's grid, and for a second grid on the same screen.
    GridPopupMenu cxGeneralPopUp{QStringLiteral("cxGeneralPopUp"), QString()};
    GridPopupMenu cxGeneralPopUp2{QStringLiteral("cxGeneralPopUp2"), QStringLiteral("2")};

private:
    void rememberExportFolder(const QString& folder);

    // The hints' look before cxGlobalHint became theirs, given back at the end.
    QPalette m_previousHintPalette;
};

// The module while it exists.
extern TdmAllImages* dmAllImages;
