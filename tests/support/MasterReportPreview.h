#pragma once

#include "Screenshot.h"
#include "WaitUntil.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"
#include "zrShell/TzrMasterReport.h"

#include <QString>

// The catalogue's hidden master-report run and preview, registered as the program registers them,
// for the screens that print through it; the pages of the preview a print opens are kept.
class MasterReportPreview {
public:
    explicit MasterReportPreview(ScriptedDialogs& dialogs) : m_dialogs(dialogs) {
        TzrReportPreview::Register();
        TzrMasterReport::Register(&TJOV_frmReports::RunHiddenMasterReport);
    }
    ~MasterReportPreview() {
        TzrMasterReport::UnRegister();
        TzrReportPreview::UnRegister();
    }
    MasterReportPreview(const MasterReportPreview&) = delete;
    MasterReportPreview& operator=(const MasterReportPreview&) = delete;

    // Answers the next preview, keeping its pages, and saves its picture as `picture`.
    void expect(const char* picture) {
        m_picture = picture;
        m_dialogs.answerModalNext([this](QObject& form) {
            auto& preview = static_cast<TppPrintPreview&>(form);
            waitUntil("the master report's pages made", [&] {
                return preview.Viewer()->AbsolutePageCount() > 0 && !preview.Viewer()->Busy();
            });
            preview.resize(900, 1200);
            saveScreenshotAs(preview, m_picture);
            pages.setPages(preview.Viewer()->Pages().Pages(),
                           preview.Viewer()->Pages().PageCount());
            return 0;
        });
    }
    // The texts the pages show for a component.
    QStringList texts(const QString& userName) const {
        QStringList found;
        for (const TppPage& p : pages.Pages())
            for (const TppDrawCommand& c : p.Commands)
                if (c.userName == userName)
                    found.append(p.TextOf(c, pages.PageCount()));
        return found;
    }

    TppPageListDevice pages;

private:
    ScriptedDialogs& m_dialogs;
    const char* m_picture = nullptr;
};
