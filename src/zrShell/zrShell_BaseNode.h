#pragma once

#include "zrShell/zrShell_Form.h"

struct Bar;
struct BarItem;

// The ancestor of the node screens: a main-menu bar and an empty "Standard" tool bar to which a
// screen adds its own entries; the shell merges both into its own bars.
class TfrmzrShell_BaseNode : public TzrShellForm {
    Q_OBJECT
public:
    TfrmzrShell_BaseNode(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    BarManager* dxBarManager1;
    Bar* dxBarManager1Bar1; // "Main Menu"
    Bar* dxBarManager1Bar2; // "Standard"
    BarItem* dxBarSubItemBaseOptions;
    BarItem* dxBarButtonTest;
};
