#pragma once

#include "platform/ui/GridPopupMenu.h"
#include "platform/ui/IconList.h"
#include "platform/ui/IconSets.h"
#include "platform/ui/StyleRepository.h"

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

    // Each node picture has a highlighted variant this many places further on in ImageList.
    static constexpr int HighlightOffset = 20;
    // The module's styles when it is there, the kit's own otherwise.
    static const StyleRepository& Styles();

    StyleRepository zrSR;
    IconSets Images;
    // The numbered pictures every screen draws by image index: the nodes and the base forms' bars
    // (ImageList), the shell's menus (ImageList_Menu), the sheets' status column
    // (ImageList_STATUS), the audit rows' types (Audit_Image_List) and the absences' states
    // (IL_Request_status).
    IconList ImageList{QStringLiteral("ImageList")};
    IconList ImageList_Menu{QStringLiteral("ImageList_Menu")};
    IconList ImageList_STATUS{QStringLiteral("ImageList_STATUS")};
    IconList Audit_Image_List{QStringLiteral("Audit_Image_List")};
    IconList IL_Request_status{QStringLiteral("IL_Request_status")};
    // For a screen's grid, and for a second grid on the same screen.
    GridPopupMenu cxGeneralPopUp{QStringLiteral("cxGeneralPopUp"), QString()};
    GridPopupMenu cxGeneralPopUp2{QStringLiteral("cxGeneralPopUp2"), QStringLiteral("2")};

private:
    void placePictures();
    void rememberExportFolder(const QString& folder);

    // The hints' look before cxGlobalHint became theirs, given back at the end.
    QPalette m_previousHintPalette;
};

// The module while it exists.
extern TdmAllImages* dmAllImages;
