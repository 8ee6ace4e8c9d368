/*
 * Opens the reports catalogue screen over the demo data module and drives one report page at a
 * time to its print preview. The active year is 2026 and the screen's today is 16 December 2026.
 * SetUp registers the preview plugin before it builds the screen, and TearDown destroys the screen
 * before it unregisters the plugin. `run` finds a page by name, shows it, picks days or hours and
 * lets the caller adjust the controls. `preview` then handles the modal preview and copies out its
 * pages.
 */
#pragma once

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/DateTimeEdit.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

// The report catalogue shown over the demo database for the active year 2026, its reports run
// through their pages' Preview.
class CatalogueTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base fixture skipped, nothing is built and `screen` stays empty; resetting an
        // empty unique_ptr in TearDown does nothing.
        if (IsSkipped())
            return;
        TzrReportPreview::Register();
        dm->Year_Active_Start = TDateTime::encodeDate(2026, 1, 1);
        dm->Year_Active_End = TDateTime::encodeDate(2026, 12, 31);
        screen = std::make_unique<TJOV_frmReports>(nullptr, QString(), *dm);
        screen->TodayDate = TDateTime::encodeDate(2026, 12, 16);
        screen->resize(1100, 750);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override {
        screen.reset();
        TzrReportPreview::UnRegister();
        DataModuleTest::TearDown();
    }
    int page(const QString& name) const {
        for (int i = 0; i < screen->Pages.size(); ++i)
            if (screen->Pages[i].page == name)
                return i;
        // -1 when no page has that name.
        return -1;
    }
    // Shows the page in days or hours, lets `prepare` set its controls, previews the report and
    // keeps its pages, after paging through them; the first page's picture is saved as `picture`.
    TppPageListDevice run(const QString& pageName, bool days, const char* picture,
                          const std::function<void(TJOV_frmReports::TReportPage&)>& prepare = {}) {
        const int i = page(pageName);
        EXPECT_GE(i, 0) << pageName.toStdString();
        screen->NavBarLinkPress(i);
        TJOV_frmReports::TReportPage& p = screen->Pages[i];
        // Only pages that have a days button get one checked; other pages keep their controls as
        // they are.
        if (p.days)
            (days ? p.days : p.hours)->setChecked(true);
        if (prepare)
            prepare(p);
        return preview(picture);
    }
    // Previews the shown page's report.
    TppPageListDevice preview(const char* picture) {
        TppPageListDevice pages;
        dialogs().clear();
        // The preview is modal, so its handling is queued before the button press that opens it;
        // the handler's 0 becomes the dialog's result.
        dialogs().answerModalNext([&](QObject& form) {
            auto& p = static_cast<TppPrintPreview&>(form);
            waitUntil("the pages are made",
                      [&] { return p.Viewer()->AbsolutePageCount() > 0 && !p.Viewer()->Busy(); });
            // Paging to the last page, the first, the next and the first again exercises the
            // viewer's navigation and leaves the first page shown for the screenshot.
            p.Viewer()->LastPage();
            p.Viewer()->FirstPage();
            p.Viewer()->NextPage();
            p.Viewer()->FirstPage();
            p.resize(900, 1200);
            saveScreenshotAs(p, picture);
            // The pages are copied into `pages`, captured by reference, while the dialog is still
            // open.
            pages.setPages(p.Viewer()->Pages().Pages(), p.Viewer()->Pages().PageCount());
            return 0;
        });
        screen->btnPreviewClick();
        return pages;
    }

    std::unique_ptr<TJOV_frmReports> screen;
};
