#pragma once

#include <QList>
#include <QString>

class IzrShell;
class TClientDataSet;
class TdmZRMB;

// One node row the user may see.
struct FormRec {
    int ParentNode = 0;
    QString NodeName;
    QString FormClass;
    int NodeImageIndex = 0;
    QString FormArguments;
    int NodeID = 0;
};

// The permitted rows of SysNodeList in NodeID order, as the last LoadNodeList found them.
extern QList<FormRec> FormRecList;

// A node is hidden from the tree under this name, though it stays in FormRecList.
inline const QString DoNotInstantiateThisNode = QStringLiteral("DoNotInstantiateThisNode");

// Reads the application's nodes that the logged-on user may see; an empty application name
// leaves the list as it was. A failing request raises.
void LoadNodeList(TdmZRMB& Module, const QString& ApplicationName);
// Loads the list and adds its nodes to the shell-service singleton, made as the main window's
// when none exists yet; nodes the shell already has are not added again. A node the shell
// refuses (an id outside 1..100) is written to the exception log, left out and reported to the
// user; a failing request raises.
void CreateShellNodes(TdmZRMB& Module, const QString& ApplicationName);
void RegisterShellNode(int ParentID, const QString& NodeName, const QString& FormClass, int NodeID,
                       const QString& Keyfield, const QString& FormArguments, int ImageIndex);
// A new unparented screen of the registered class with the arguments, null for a blank class
// name; an unknown class is reported to the user and gives null.
IzrShell* CreateInterface(const QString& FormClass, const QString& Arguments);
// A row passes without a permission code (NULL) or with one the user holds; an empty code is a
// code. A dataset without the column passes nothing.
void FilterRecord(TdmZRMB& Module, TClientDataSet& DataSet, bool& Accept);
