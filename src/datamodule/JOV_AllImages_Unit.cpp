#include "JOV_AllImages_Unit.h"

#include "Exception.h"
#include "Registry.h"
#include "zrGlobals.h"

#include <QDir>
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
} // namespace

TdmAllImages::TdmAllImages(QObject* Owner) : QObject(Owner) {
    setObjectName(QStringLiteral("dmAllImages"));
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
