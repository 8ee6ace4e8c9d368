#pragma once

#include "framework/settings/zrGlobals.h"

#include <QList>
#include <QString>

// What the About box's details show, apart from the widgets: the settings in use, the version
// data of the program and of the application server's executable, and facts about the computer.

struct TJOV_AboutSettings {
    QString Alias;
    QString DatabasePath;
    QString ConnectionType;
    QString ConnectionName;
    QString HomeFolder;
    QString ExceptionFile;
    QString DebugFile;
    QString DuriruziziConnectionName;
    TFileVersionInfo Program;
    TFileVersionInfo Server;

    // The server's executable is the one registered for zrmbsrv.zrRazavodaPooler.
    static TJOV_AboutSettings fromGlobals(const TGlobals& globals);
};

// The rows the product read from Windows, filled with what stands for them on this system.
struct TJOV_SystemFacts {
    QString ComputerName;
    QString UserName;
    QString WindowsFolder;
    QString SystemFolder;
    QString TempFolder;
    QString ProgramFilesFolder;
    QString CommonFilesFolder;
    QString Description;
    QString PlatformCode;
    QString ProductName;
    QString ProductCode;
    QString Version;
    QString ServicePack;
    QString ProductType;
    QString BuildNumber;

    static TJOV_SystemFacts current();
};

struct TJOV_AboutNode {
    QString Name;
    QString Value;
    QList<TJOV_AboutNode> Children;
};

// The details tree: "JOV System", "DuriRuzizi" and "System Information". No value shows a
// password that a connection string carries.
QList<TJOV_AboutNode> JOV_AboutTree(const TJOV_AboutSettings& settings,
                                    const TJOV_SystemFacts& facts);

// The text with the value of each "password=" or "pwd=" and of a URL's password replaced by
// asterisks.
QString JOV_MaskPasswords(const QString& text);
