#include "datamodule/JOV_AllImages_Unit.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/os/Registry.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QToolTip>

TdmAllImages* dmAllImages = nullptr;

namespace {
// Where the grid exports went last, per user.
const QString kExportKey = QStringLiteral("\\SOFTWARE\\Hovak Software\\JOV\\Grid Export");
const QString kLastFolder = QStringLiteral("LastFolder");

// The folder of the last export, else the documents folder, else the home folder: the program's
// folder is not the user's to write on Linux, and not every account has a documents folder.
QString lastExportFolder() {
    QStringList candidates;
    if (const auto key = Registry::openKey(Registry::Scope::CurrentUser, kExportKey))
        if (const auto folder = key->readString(kLastFolder))
            candidates << *folder;
    candidates << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    return QDir::homePath();
}
// Where a numbered picture comes from: its list and index, and the icon set and picture drawn.
struct Placement {
    IconList TdmAllImages::*list;
    int index;
    const char* set;
    const char* picture;
};

// clang-format off
const Placement kPlacements[] = {
    // The node pictures, by the NodeImageIndex of the node rows.
    {&TdmAllImages::ImageList, 0, "SideLeftMenu", "Home"},
    {&TdmAllImages::ImageList, 1, "SideLeftMenu", "ToDo"},
    {&TdmAllImages::ImageList, 2, "SideLeftMenu", "Employees"},
    {&TdmAllImages::ImageList, 3, "SideLeftMenu", "RequestAbsence"},
    {&TdmAllImages::ImageList, 4, "SideLeftMenu", "ApproveAbsence"},
    {&TdmAllImages::ImageList, 5, "SideLeftMenu", "RecordAbsence"},
    {&TdmAllImages::ImageList, 6, "SideLeftMenu", "ClosedYears"},
    {&TdmAllImages::ImageList, 7, "SideLeftMenu", "TimeSheetEntry"},
    {&TdmAllImages::ImageList, 8, "SideLeftMenu", "ReviewTimeSheets"},
    {&TdmAllImages::ImageList, 9, "SideLeftMenu", "ApproveTimeSheets"},
    {&TdmAllImages::ImageList, 10, "SideLeftMenu", "ExpenseEntry"},
    {&TdmAllImages::ImageList, 11, "SideLeftMenu", "ReviewExpenses"},
    {&TdmAllImages::ImageList, 12, "SideLeftMenu", "ApproveExpenses"},
    {&TdmAllImages::ImageList, 13, "SideLeftMenu", "TimeClock"},
    {&TdmAllImages::ImageList, 14, "SideLeftMenu", "Reports"},
    {&TdmAllImages::ImageList, 15, "SideLeftMenu", "Audit"},
    {&TdmAllImages::ImageList, 16, "SideLeftMenu", "Setup"},
    {&TdmAllImages::ImageList, 17, "SideLeftMenu", "Parameters"},
    {&TdmAllImages::ImageList, 18, "SideLeftMenu", "Configuration"},
    {&TdmAllImages::ImageList, 19, "SideLeftMenu", "Security"},
    {&TdmAllImages::ImageList_Menu, 38, "IM_MainShellMenu", "Back"},
    {&TdmAllImages::ImageList_Menu, 39, "IM_MainShellMenu", "Forward"},
    // Sheets by STATUS: "S", "R", "A", and "W" for a week without one.
    {&TdmAllImages::ImageList_STATUS, 0, "ImageList_STATUS", "Submitted"},
    {&TdmAllImages::ImageList_STATUS, 1, "ImageList_STATUS", "Rejected"},
    {&TdmAllImages::ImageList_STATUS, 2, "ImageList_STATUS", "Approved"},
    {&TdmAllImages::ImageList_STATUS, 3, "ImageList_STATUS", "Awaiting"},
    // Audit rows by AType: "I", "S", "E".
    {&TdmAllImages::Audit_Image_List, 0, "Audit_Image_List", "Information"},
    {&TdmAllImages::Audit_Image_List, 1, "Audit_Image_List", "Security"},
    {&TdmAllImages::Audit_Image_List, 2, "Audit_Image_List", "Error"},
    {&TdmAllImages::IL_Request_status, 0, "IL_Request_status", "Awaiting"},
    {&TdmAllImages::IL_Request_status, 1, "IL_Request_status", "Planned"},
    {&TdmAllImages::IL_Request_status, 2, "IL_Request_status", "Approved"},
    {&TdmAllImages::IL_Request_status, 3, "IL_Request_status", "FutureApproved"},
    {&TdmAllImages::IL_Request_status, 4, "IL_Request_status", "Rejected"},
    {&TdmAllImages::IL_Request_status, 5, "IL_Request_status", "NotTaken"},
};
// clang-format on

// The picture tinted with the highlight colour, as the start page shows a node under the mouse.
QIcon highlighted(const QIcon& icon) {
    QColor tint = QGuiApplication::palette().color(QPalette::Highlight);
    tint.setAlphaF(0.45f);
    QIcon variant;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap = icon.pixmap(size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(pixmap.rect(), tint);
        painter.end();
        variant.addPixmap(pixmap);
    }
    return variant;
}
} // namespace

TdmAllImages::TdmAllImages(QObject* Owner) : QObject(Owner) {
    setObjectName(QStringLiteral("dmAllImages"));
    placePictures();
    const QString folder = lastExportFolder();
    for (GridPopupMenu* popup : {&cxGeneralPopUp, &cxGeneralPopUp2}) {
        popup->setFolder(folder);
        connect(popup, &GridPopupMenu::folderChosen, this, &TdmAllImages::rememberExportFolder);
        // A failed export is a coded message: shown and logged by the global handler.
        popup->onError = [this](const Exception& e) {
            if (Globals)
                Globals->HandleException(this, e);
            else
                GridPopupMenu::showCodedMessage(e);
        };
    }
    m_previousHintPalette = QToolTip::palette();
    QPalette hint = m_previousHintPalette;
    const GridElementStyle hintStyle = *zrSR.style(QStringLiteral("cxGlobalHint"));
    hint.setColor(QPalette::ToolTipBase, *hintStyle.color);
    hint.setColor(QPalette::ToolTipText, *hintStyle.textColor);
    QToolTip::setPalette(hint);
    dmAllImages = this;
}

TdmAllImages::~TdmAllImages() {
    if (Globals)
        Globals->DebugLog({this}, QStringLiteral(" TdmAllImages.DataModuleDestroy - start"), {});
    QToolTip::setPalette(m_previousHintPalette);
    if (dmAllImages == this)
        dmAllImages = nullptr;
    if (Globals)
        Globals->DebugLog({this}, QStringLiteral(" TdmAllImages.DataModuleDestroy - end"), {});
}

void TdmAllImages::placePictures() {
    for (const Placement& p : kPlacements)
        (this->*p.list).set(p.index, Images.icon(QLatin1String(p.set), QLatin1String(p.picture)));
    for (const int index : ImageList.indexes())
        if (index < HighlightOffset)
            ImageList.set(index + HighlightOffset, highlighted(ImageList.icon(index)));
}

void TdmAllImages::Save_Style_Sheets() {
    if (Globals)
        zrSR.saveUserStyleSheets(QDir(Globals->HomeFolder).filePath(Globals->StyleFile));
}

void TdmAllImages::rememberExportFolder(const QString& folder) {
    for (GridPopupMenu* popup : {&cxGeneralPopUp, &cxGeneralPopUp2})
        popup->setFolder(folder);
    try {
        Registry::createKey(Registry::Scope::CurrentUser, kExportKey)
            .writeString(kLastFolder, folder);
    } catch (const Exception& e) {
        // The export itself went well; only the next dialog starts elsewhere.
        if (Globals)
            Globals->LogException(this, e);
    }
}

const StyleRepository& TdmAllImages::Styles() {
    static const StyleRepository own;
    return dmAllImages ? dmAllImages->zrSR : own;
}
