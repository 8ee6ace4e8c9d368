#pragma once

#include "zrShell/JOV_AboutDetails.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// The "Info" box: the program's version and, on demand, the details tree for support.
class TJOV_frm_About : public QDialog {
    Q_OBJECT
public:
    static constexpr int CollapsedHeight = 215;
    static constexpr int ExpandedHeight = 420;

    using DetailsSource = std::function<QList<TJOV_AboutNode>()>;
    // The details come from the settings and the computer unless a source is given (tests).
    explicit TJOV_frm_About(QWidget* parent = nullptr, DetailsSource details = {});

    // Opens the details (filled anew) or closes them.
    void btnDetailsClick();

    QLabel* lbVersion;
    QLabel* imgLogo;
    QPushButton* btnOK;
    QPushButton* btnDetails;
    QTreeWidget* cxTWInfo;
    bool Expanded = false;

private:
    void FillInfo();

    DetailsSource m_details;
};
