/*
 * Tests the report preview window and its plug-in tool bar. The free functions of
 * zrReportPreviewRules come first, then the default template. After that comes a preview built by
 * the ShownPreview fixture with every dialog scripted, covering paging, zoom, the pop-up menu,
 * send-to devices, printing, cancelling, and the no-data and archive cases. LongPreview fills a
 * 20000-record report so that a layout or file write is still running when a WhileRunning watcher
 * presses Cancel or closes the window. Tests that build their own preview install the scripted
 * dialogs and register the plug-in themselves, then undo both at the end.
 */
#include "ReportFixture.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "WhileRunning.h"
#include "framework/settings/zrGlobals.h"
#include "platform/report/TppArchive.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/zrReportPreview_DefaultTemplate.h"
#include "reports/zrReportPreview_Plugin.h"
#include "reports/zrReportPreview_Rules.h"
#include "reports/zrReportPreview_Toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zrReportPreviewRules;

// A whole number, with or without % or spaces, is a percentage clamped to 10..500 and wins over
// the item index: 0 and -5 give 10, and 99999 gives 500. Other text falls back to the item index
// when there is one, as 12.5% with index 2 does, and gives None when there is not.
TEST(PreviewRules, ZoomTextsGiveAPercentageClampedOrTheItemsIndex) {
    struct Case {
        const char* text;
        int index;
        Zoom::Kind kind;
        int value;
    };
    for (const Case& c : {Case{"33", -1, Zoom::Percentage, 33},
                          {"33%", -1, Zoom::Percentage, 33},
                          {"120 %", 3, Zoom::Percentage, 120},
                          {"Whole Page", 9, Zoom::ByIndex, 9},
                          {"Page Width", 8, Zoom::ByIndex, 8},
                          {"big", -1, Zoom::None, 0},
                          {"0", -1, Zoom::Percentage, 10},
                          {"-5", -1, Zoom::Percentage, 10},
                          {"99999", -1, Zoom::Percentage, 500},
                          {"12.5%", 2, Zoom::ByIndex, 2}}) {
        const Zoom z = ParseZoom(c.text, c.index);
        EXPECT_EQ(z.kind, c.kind) << c.text;
        EXPECT_EQ(z.value, c.value) << c.text;
    }
}

// First and previous are enabled only past page 1, and next and last only before the last page, so
// a single page disables all four.
TEST(PreviewRules, NavigationIsEnabledAwayFromTheEndsAndTheSpinValueRounds) {
    struct Case {
        int page, count;
        bool first, previous, next, last;
    };
    for (const Case& c : {Case{1, 1, false, false, false, false},
                          {1, 3, false, false, true, true},
                          {2, 3, true, true, true, true},
                          {3, 3, true, true, false, false}}) {
        const Navigation n = NavigationFor(c.page, c.count);
        EXPECT_EQ(std::tuple(n.first, n.previous, n.next, n.last),
                  std::tuple(c.first, c.previous, c.next, c.last))
            << c.page << "/" << c.count;
    }
    // The spin value rounds to the nearest page, 2.6 to 3 and 2.4 to 2, then is clamped to
    // 1..count, so 40 gives 5 and -3 gives 1.
    EXPECT_EQ(PageForSpinValue(2.6, 5), 3);
    EXPECT_EQ(PageForSpinValue(2.4, 5), 2);
    EXPECT_EQ(PageForSpinValue(40, 5), 5);
    EXPECT_EQ(PageForSpinValue(-3, 5), 1);
}

// With Ctrl the paging keys move between pages and Up does nothing; without Ctrl the same keys
// scroll, and Home and End do nothing.
TEST(PreviewRules, KeysMoveWithCtrlAndScrollWithout) {
    struct Case {
        int key;
        bool ctrl;
        KeyAction action;
    };
    for (const Case& c : {Case{Qt::Key_PageUp, true, KeyAction::PriorPage},
                          {Qt::Key_PageDown, true, KeyAction::NextPage},
                          {Qt::Key_Home, true, KeyAction::FirstPage},
                          {Qt::Key_End, true, KeyAction::LastPage},
                          {Qt::Key_Up, true, KeyAction::None},
                          {Qt::Key_PageUp, false, KeyAction::ScrollPageUp},
                          {Qt::Key_Up, false, KeyAction::ScrollUp},
                          {Qt::Key_PageDown, false, KeyAction::ScrollPageDown},
                          {Qt::Key_Down, false, KeyAction::ScrollDown},
                          {Qt::Key_Left, false, KeyAction::ScrollLeft},
                          {Qt::Key_Right, false, KeyAction::ScrollRight},
                          {Qt::Key_Home, false, KeyAction::None},
                          {Qt::Key_End, false, KeyAction::None}})
        EXPECT_EQ(ActionForKey(c.key, c.ctrl), c.action) << c.key << " ctrl " << c.ctrl;
}

// A report with no components is given the template: CheckReport returns true, the no-data
// behaviours become a message on a blank report, and printing yields one page.
TEST(DefaultTemplate, AReportWithoutComponentsGetsTheTemplatePage) {
    TppReport empty;
    EXPECT_TRUE(TZRREDefaultTemplate::CheckReport(empty));
    EXPECT_EQ(empty.NoDataBehaviors, ndMessageOnPage | ndBlankReport);
    TppPageListDevice out;
    empty.PrintToDevice(out);
    ASSERT_EQ(out.Pages().size(), 1);
    // Dump(1) lists each drawn item as bar-separated fields, so the imgLogo line carries its name,
    // kind and placement.
    const QString page = out.Pages()[0].Dump(1);
    EXPECT_TRUE(page.contains("| Error: No Template Defined")) << qPrintable(page);
    EXPECT_TRUE(page.contains("| 4) Define a Template to your specifications."));
    EXPECT_TRUE(page.contains("| imgLogo | image | 6.3 6.3 90.5 22.5"));

    // A report that already has components is left alone: CheckReport returns false and its own
    // txtName field remains.
    StaffReport labelled({{"A", "Ann", 1}});
    EXPECT_FALSE(TZRREDefaultTemplate::CheckReport(labelled.report));
    EXPECT_NE(labelled.report.FindComponent<TppDBText>("txtName"), nullptr);
}

namespace {

// A staff report in two passes, a page for each department, shown in the preview with scripted
// dialogs.
struct ShownPreview : ::testing::Test {
    // Owned by Dialogs once installed; this pointer only lets tests queue answers and read what
    // was asked.
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TppPrintPreview> form;
    TzrReportPreview* plugIn = nullptr;
    TzrReportPreviewToobar* bar = nullptr;

    // The dialogs are installed and the plug-in registered before the form exists. The
    // page-per-department and two-pass settings are made before the form takes the report.
    // BeforePreview is then called by hand.
    void show(StaffReport& staff) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        TzrReportPreview::Register();
        staff.dept->NewPage = true;
        staff.report.PassSetting = TppPassSetting::psTwoPass;
        form = std::make_unique<TppPrintPreview>(staff.report);
        // The form's plug-in must be the registered TzrReportPreview, otherwise the cast gives
        // null and the test stops.
        plugIn = dynamic_cast<TzrReportPreview*>(form->PlugIn());
        ASSERT_TRUE(plugIn);
        bar = plugIn->Toolbar;
        plugIn->BeforePreview();
        form->resize(900, 700);
        form->show();
    }
    // The form is destroyed first, while the plug-in is still registered and the scripted dialogs
    // installed; then both are removed so no later test sees them.
    void TearDown() override {
        form.reset();
        TzrReportPreview::UnRegister();
        Dialogs::install(nullptr);
    }
};

// Three pages, made.
struct PreviewFixture : ShownPreview {
    // One employee in each of three departments, which with a new page per department makes three
    // pages.
    StaffReport staff{{{"A", "Ann", 1}, {"B", "Bob", 2}, {"C", "Cid", 3}}};

    void SetUp() override {
        show(staff);
        // All pages are laid out before each test body runs.
        form->Viewer()->Generate();
    }
    int page() const { return form->Viewer()->AbsolutePageNo(); }
    // A key pressed on the page, where the user clicked to look at it.
    void pressOnPage(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // Clicking the viewport gives it focus, so the key reaches the widget a user's key would.
        QTest::mouseClick(form->Viewer()->viewport(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Types over what the tool bar's box shows and presses Enter.
    static void typeInto(QWidget& box, const QString& text) {
        // Ctrl+A selects the box's current text so the typed text replaces it, and Return applies
        // it.
        QTest::mouseClick(&box, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(PreviewFixture, OpensOnPageOneAtPageWidthAndPagesWithTheBarAndKeys) {
    // The preview opens maximized at Page Width, which is the combo's item at index 3.
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->Viewer()->AbsolutePageCount(), 3);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(bar->cbxZoom->currentText(), "Page Width");
    EXPECT_EQ(bar->RememberedZoomIndex(), 3);
    EXPECT_EQ(form->Viewer()->ZoomSetting(), TppZoomSetting::zsPageWidth);
    EXPECT_FALSE(bar->actFirstPage->isEnabled());
    EXPECT_TRUE(bar->actLastPage->isEnabled());
    EXPECT_EQ(bar->actCloseCancel->text(), "Close");
    saveScreenshotAs(*form, "TzrReportPreview");

    bar->actLastPage->trigger();
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(bar->sePageNo->value(), 3);
    EXPECT_FALSE(bar->actNextPage->isEnabled());
    pressOnPage(Qt::Key_Home); // without Ctrl Home pages nowhere
    EXPECT_EQ(page(), 3);
    pressOnPage(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    typeInto(*bar->sePageNo, "3");
    EXPECT_EQ(page(), 3);

    typeInto(*bar->cbxZoom, "33%");
    EXPECT_EQ(form->Viewer()->ZoomPercentage(), 33);
    // 99999 is clamped to 500, and the list keeps its ten items.
    typeInto(*bar->cbxZoom, "99999");
    EXPECT_EQ(form->Viewer()->ZoomPercentage(), 500);
    EXPECT_EQ(bar->cbxZoom->count(), 10) << "a zoom typed is applied, not added to the list";
    // Choosing the action at index 9 sets Whole Page and makes 9 the remembered index.
    bar->ZoomActions[9]->trigger();
    EXPECT_EQ(form->Viewer()->ZoomSetting(), TppZoomSetting::zsWholePage);
    EXPECT_EQ(bar->RememberedZoomIndex(), 9);
}

TEST_F(PreviewFixture, ARightClickOnThePagePopsTheBarsMenuUpWhereItWasClicked) {
    QWidget* page = form->Viewer()->viewport();
    const QPoint at(40, 60);
    // Through the window, as the window system brings the click, which makes the menu's event.
    QWindow* window = form->windowHandle();
    ASSERT_TRUE(window);
    // The point 40,60 on the viewport is mapped to global coordinates, then into the window's own,
    // for a click sent to the QWindow.
    QTest::mouseClick(window, Qt::RightButton, {}, window->mapFromGlobal(page->mapToGlobal(at)));
    ASSERT_TRUE(bar->pumToolbar->isVisible());
    // The menu's top left lands on the clicked point in global coordinates.
    EXPECT_EQ(bar->pumToolbar->pos(), page->mapToGlobal(at));
    bar->pumToolbar->hide();
}

TEST_F(PreviewFixture, APageButtonLooksPlainlyOtherWhenItCannotBeUsed) {
    QToolButton* first = nullptr;
    // The button is found by its default action, as the tool bar holds several tool buttons.
    for (auto* b : bar->findChildren<QToolButton*>())
        if (b->defaultAction() == bar->actFirstPage)
            first = b;
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->isEnabled()); // on the first page
    const QImage disabled = first->grab().toImage();
    saveScreenshotAs(*first, "TzrReportPreview_FirstPageDisabled");
    bar->actLastPage->trigger();
    ASSERT_TRUE(first->isEnabled());
    const QImage enabled = first->grab().toImage();
    saveScreenshotAs(*first, "TzrReportPreview_FirstPageEnabled");
    saveScreenshotAs(*form, "TzrReportPreview_LastPage");
    ASSERT_EQ(disabled.size(), enabled.size());
    // How far the glyph's darkest strokes are from the button's face: the disabled glyph fades.
    auto contrast = [](const QImage& image) {
        // The face colour is sampled one pixel in from the left edge at mid height; contrast is
        // that grey minus the darkest grey anywhere on the button.
        const int face = qGray(image.pixel(1, image.height() / 2));
        int darkest = face;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return face - darkest;
    };
    // The enabled glyph must stand out more than twice as much as the disabled one.
    EXPECT_GT(contrast(enabled), 2 * contrast(disabled))
        << contrast(enabled) << " against " << contrast(disabled);
}

TEST_F(PreviewFixture, SendToWritesEachDeviceAndRestoresThePrintDialog) {
    TempFolder dir;
    // Each send-to action gets a scripted save answer naming a file with its own extension.
    // Afterwards the file must be non-empty, and the save dialog must have offered only that
    // device's filter and suffix. The report must also be back on the screen device with its print
    // dialog on.
    for (const TzrReportPreviewToobar::SendTo& s : bar->SendToActions) {
        const QString name = dir.file("out." + s.extension.toLower());
        dialogs->answerSaveFileNext({true, name, 1});
        s.action->trigger();
        EXPECT_TRUE(QFileInfo(name).size() > 0) << qPrintable(s.deviceType);
        EXPECT_EQ(dialogs->saveFilesAsked().last().filters, QStringList{s.filterCaption});
        EXPECT_EQ(dialogs->saveFilesAsked().last().defaultSuffix, s.extension);
        EXPECT_TRUE(staff.report.ShowPrintDialog);
        EXPECT_EQ(staff.report.DeviceType, "Screen");
    }
    // The archive file name stays on the report after the loop, and the archive written holds the
    // three preview pages.
    EXPECT_EQ(staff.report.ArchiveFileName, dir.file("out.raf"));
    EXPECT_EQ(TppArchive::Read(dir.file("out.raf")).pages.size(), 3);
    const auto excel = std::find_if(bar->SendToActions.begin(), bar->SendToActions.end(),
                                    [](const auto& s) { return s.deviceType == "ExcelFile"; });
    EXPECT_EQ(excel->filterCaption, "Excel File (*.xlsx)");
}

TEST_F(PreviewFixture, TheCssSendToAsksBeforeReplacingThePageBesideTheStyleSheet) {
    TempFolder dir;
    // A page already at out.html, next to the chosen out.css, makes the CSS device ask before
    // replacing it.
    dir.write("out.html", "an earlier page");
    const auto css = std::find_if(bar->SendToActions.begin(), bar->SendToActions.end(),
                                  [](const auto& s) { return s.deviceType == "CSS2FILE"; });
    ASSERT_NE(css, bar->SendToActions.end());
    struct Case {
        DialogButton answer;
        bool replaced;
    };
    // No keeps the old page and writes no style sheet; Yes replaces the page and writes out.css as
    // well. Each run asks exactly one confirmation naming the page's native path.
    for (const Case c : {Case{DialogButton::No, false}, Case{DialogButton::Yes, true}}) {
        dialogs->clear();
        dialogs->answerSaveFileNext({true, dir.file("out.css"), 1});
        dialogs->answerNext(c.answer);
        css->action->trigger();
        ASSERT_EQ(dialogs->asked().size(), 1);
        EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Confirmation);
        EXPECT_TRUE(
            dialogs->asked()[0].text.contains(QDir::toNativeSeparators(dir.file("out.html"))))
            << qPrintable(dialogs->asked()[0].text);
        EXPECT_EQ(dir.read("out.html") != "an earlier page", c.replaced);
        EXPECT_EQ(dir.exists("out.css"), c.replaced);
    }
}

TEST_F(PreviewFixture, ACancelledSaveWritesNothing) {
    TempFolder dir;
    for (const TzrReportPreviewToobar::SendTo& s : bar->SendToActions)
        s.action->trigger(); // the file dialog cancelled
    // One save dialog was shown per action; with none answered, no file is written and no text
    // file name stays on the report.
    EXPECT_EQ(dialogs->saveFilesAsked().size(), bar->SendToActions.size());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(staff.report.TextFileName.isEmpty());
}

TEST_F(PreviewFixture, PrintAsksThePrintDialogWithFileAndArchiveAllowed) {
    TempFolder dir;
    // The first print is answered to a PDF file; the second finds no queued answer and is
    // cancelled.
    PrintAnswer toFile;
    toFile.accepted = true;
    toFile.toFile = true;
    toFile.fileName = dir.file("printed.pdf");
    dialogs->answerPrintNext(toFile);
    bar->actPrint->trigger();
    ASSERT_EQ(dialogs->printsAsked().size(), 1);
    EXPECT_TRUE(dialogs->printsAsked()[0].allowPrintToFile);
    EXPECT_TRUE(dialogs->printsAsked()[0].allowPrintToArchive);
    // The print dialog is told the preview's page count of three.
    EXPECT_EQ(dialogs->printsAsked()[0].pageCount, 3);
    EXPECT_TRUE(dir.read("printed.pdf").startsWith("%PDF"));
    bar->actPrint->trigger(); // cancelled
    EXPECT_EQ(dialogs->printsAsked().size(), 2);
    // Neither print leaves the report off the screen device.
    EXPECT_EQ(staff.report.DeviceType, "Screen");
}

TEST_F(PreviewFixture, CloseCancelStopsGenerationWhileBusy) {
    // A report of its own with 200 one-person departments, each on a new page, so its layout runs
    // long enough to cancel.
    StaffReport big({});
    fillStaff(big.ds, {});
    for (int i = 0; i < 200; ++i) {
        big.ds.Append();
        big.ds.FieldByName("DEPT")->setAsString(QString::number(i));
        big.ds.FieldByName("NAME")->setAsString("N");
        big.ds.Post();
    }
    big.dept->NewPage = true;
    TppPrintPreview busyForm(big.report);
    auto* busyBar = dynamic_cast<TzrReportPreview*>(busyForm.PlugIn())->Toolbar;
    QStringList captions;
    // Each finished page records the Close/Cancel caption, and the third page triggers the button,
    // which acts as Cancel during layout.
    big.report.OnPageGenerated = [&](TppReport&, int no) {
        captions.append(busyBar->actCloseCancel->text());
        if (no == 3)
            busyBar->actCloseCancel->trigger();
    };
    busyForm.Viewer()->Generate();
    // Layout began with the caption Cancel and stopped short of 200 pages. Afterwards the caption
    // is Close and zoom is enabled again.
    EXPECT_EQ(captions.first(), "Cancel");
    EXPECT_FALSE(busyBar->cbxZoom->isEnabled() && captions.size() > 10);
    EXPECT_LT(busyForm.Viewer()->AbsolutePageCount(), 200);
    EXPECT_EQ(busyBar->actCloseCancel->text(), "Close");
    EXPECT_TRUE(busyBar->cbxZoom->isEnabled());
}

TEST(ReportPreview, AnEmptyReportPreviewsTheNoDataPageAndClearsOnNoDataAfter) {
    // This test builds its own preview, so it installs the scripted dialogs and registers the
    // plug-in itself.
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    TzrReportPreview::Register();
    StaffReport none({});
    // A handler set only so the test can see Print clear it afterwards.
    none.report.OnNoData = [](TppReport&) {};
    QString shown;
    // The preview is shown modally; the scripted answer waits until the single no-data page is
    // laid out, dumps it and closes with 0.
    static_cast<ScriptedDialogs&>(Dialogs::instance()).answerModalNext([&](QObject& form) {
        auto& preview = static_cast<TppPrintPreview&>(form);
        waitUntil("the pages are made", [&] { return preview.Viewer()->AbsolutePageCount() == 1; });
        shown = preview.Viewer()->Pages().Dump();
        return 0;
    });
    EXPECT_TRUE(none.report.Print());
    EXPECT_TRUE(shown.contains("| No Data to Satisfy Report")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains("| Staff")); // the header of the blank report
    EXPECT_FALSE(none.report.OnNoData);
    TzrReportPreview::UnRegister();
    Dialogs::install(nullptr);
}

TEST(ReportPreview, AnArchiveShowsItsPagesWithoutTheTemplate) {
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    TzrReportPreview::Register();
    TempFolder dir;
    StaffReport staff({{"A", "Ann", 1}, {"B", "Bob", 2}});
    staff.dept->NewPage = true;
    staff.report.PassSetting = TppPassSetting::psTwoPass;
    // Printed to an archive file first, with two departments on separate pages.
    staff.report.DeviceType = "ArchiveFile";
    staff.report.ArchiveFileName = dir.file("r.raf");
    ASSERT_TRUE(staff.report.Print());
    QString shown;
    bool archive = false;
    static_cast<ScriptedDialogs&>(Dialogs::instance()).answerModalNext([&](QObject& form) {
        auto& preview = static_cast<TppPrintPreview&>(form);
        archive = preview.Viewer()->IsArchive();
        shown = preview.Viewer()->Pages().Dump();
        return 0;
    });
    // The archive preview shows the stored pages, both of them, and no template page.
    TppPrintPreview::PreviewArchive(dir.file("r.raf"));
    EXPECT_TRUE(archive);
    EXPECT_TRUE(shown.contains("| Page 2 of 2")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("No Template"));
    TzrReportPreview::UnRegister();
    Dialogs::install(nullptr);
}

TEST_F(PreviewFixture, AFailedSendToIsACodedMessageAndLeavesNoFile) {
    TempFolder home;
    // TGlobals is given the temporary folder as home before the send-to that fails.
    TGlobals globals(home.path());
    // The folder named in the path does not exist, so writing this file fails.
    const QString missing = home.file("no such folder/out.pdf");
    dialogs->answerSaveFileNext({true, missing, 1});
    bar->SendToActions[0].action->trigger(); // Adobe Acrobat
    // The failure is reported as one message with the set opening words. No file appears, and the
    // report returns to the screen device with its print dialog on.
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_TRUE(dialogs->asked()[0].text.startsWith("The report could not be written to"))
        << qPrintable(dialogs->asked()[0].text);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(staff.report.DeviceType, "Screen");
    EXPECT_TRUE(staff.report.ShowPrintDialog);
}

namespace {

// A report long enough to be cancelled part way: departments of ten employees.
struct LongPreview : ShownPreview {
    // Ten records per department and a new page per department give 2000 pages.
    static constexpr int kRecords = 20000;
    static constexpr int kPages = kRecords / 10;
    StaffReport staff{std::initializer_list<StaffRow>()};

    void SetUp() override {
        for (int i = 0; i < kRecords; ++i) {
            staff.ds.Append();
            // Department numbers are padded to four digits, so record 123 is in Dept 0012.
            staff.ds.FieldByName("DEPT")->setAsString(
                QStringLiteral("Dept %1").arg(i / 10, 4, 10, QChar('0')));
            staff.ds.FieldByName("NAME")->setAsString(QStringLiteral("Employee %1").arg(i));
            // DAYS cycles through 0..6.
            staff.ds.FieldByName("DAYS")->setAsFloat(i % 7);
            staff.ds.Post();
        }
        show(staff);
        // The watchers below need the window actually shown on screen before a layout starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QProgressBar& progress() const { return *form->ProgressBar(); }
    QString status() const { return form->StatusBar()->currentMessage(); }
    // The tool bar's Close/Cancel button, pressed as the user presses it.
    void pressCancel() const {
        // Clicks the tool bar's widget for the action rather than triggering the action, so the
        // click goes through the button as a user's does.
        QWidget* button = bar->Standard->widgetForAction(bar->actCloseCancel);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void sendToPdf(const QString& fileName) const {
        dialogs->answerSaveFileNext({true, fileName, 1});
        bar->SendToActions[0].action->trigger(); // "A&dobe Acrobat..."
    }
    // Counts page objects; the line end after '/Type /Page' keeps '/Type /Pages' out of the count.
    static int pdfPages(const QByteArray& pdf) {
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"));
    }
};

} // namespace

TEST_F(LongPreview, TheLayoutShowsHowFarItIsAndCancelStopsItPartWayKeepingWhatItMade) {
    // Filled by the watcher, which records the status text and bar, checks that print, the first
    // send-to and zoom are disabled, then presses Cancel.
    QString shown, counted;
    bool busyBarOutOfReach = false;
    // Part way through the pages, once they are being kept.
    WhileRunning user([&] { return status().contains(" generated") && progress().value() > 0; },
                      [&] {
                          shown = status();
                          counted = progress().text();
                          busyBarOutOfReach = !bar->actPrint->isEnabled() &&
                                              !bar->SendToActions[0].action->isEnabled() &&
                                              !bar->cbxZoom->isEnabled();
                          saveScreenshot(*form, "laying out");
                          pressCancel();
                      });
    form->Viewer()->Generate();
    ASSERT_TRUE(user.Acted()) << "the layout let no event through";
    // During layout the status reads like 'Page 37 of 2000 generated' and the bar like '370 of
    // 20000 records'.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Page \\d+ of %1 generated$").arg(kPages))
                    .match(shown)
                    .hasMatch())
        << qPrintable(shown);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ of %1 records$").arg(kRecords))
                    .match(counted)
                    .hasMatch())
        << qPrintable(counted);
    EXPECT_TRUE(busyBarOutOfReach) << "no print, file or zoom while the pages are made";

    // Cancel leaves the layout incomplete with some but not all pages kept. It also hides the bar,
    // clears the status and turns the button back to Close.
    EXPECT_FALSE(form->Viewer()->Complete());
    EXPECT_GT(form->Viewer()->AbsolutePageCount(), 0) << "the pages made so far can be looked at";
    EXPECT_LT(form->Viewer()->AbsolutePageCount(), kPages);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_TRUE(status().isEmpty());
    EXPECT_EQ(bar->actCloseCancel->text(), "Close");
    EXPECT_TRUE(bar->actPrint->isEnabled());

    // What is sent to a file is the whole report, not the pages the cancelled layout made.
    TempFolder dir;
    // Sending to PDF after the cancel still writes all 2000 pages, and no other file is left in
    // the folder.
    sendToPdf(dir.file("whole.pdf"));
    EXPECT_EQ(pdfPages(dir.read("whole.pdf")), kPages);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"whole.pdf"});
}

TEST_F(LongPreview, APdfFromThePreviewShowsThePagesWrittenAndCancelLeavesTheFileOfThatNameAsItWas) {
    // A full layout first, so the later cancels interrupt only the file write.
    form->Viewer()->Generate();
    ASSERT_TRUE(form->Viewer()->Complete());
    EXPECT_EQ(form->Viewer()->AbsolutePageCount(), kPages);
    EXPECT_EQ(progress().value(), progress().maximum()) << "the layout went to its end";
    EXPECT_EQ(progress().text(), QStringLiteral("%1 of %1 records").arg(kRecords));

    TempFolder dir;
    dir.write("earlier.pdf", "an earlier report");
    // Each pass cancels a PDF write while its progress shows, once over an existing file and once
    // to a new name; the status reads like 'Printing page 5 of 2000'.
    for (const char* name : {"earlier.pdf", "new.pdf"}) {
        SCOPED_TRACE(name);
        QString shown;
        WhileRunning user([&] { return progress().isVisible() && progress().value() > 0; },
                          [&] {
                              shown = status();
                              saveScreenshot(*form, "writing");
                              pressCancel();
                          });
        sendToPdf(dir.file(name));
        ASSERT_TRUE(user.Acted()) << "writing the file let no event through";
        EXPECT_TRUE(shown.startsWith("Printing page ")) << qPrintable(shown);
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" of %1").arg(kPages))) << qPrintable(shown);
        EXPECT_EQ(bar->actCloseCancel->text(), "Close");
    }
    // After both cancels the existing file keeps its old content and new.pdf is absent.
    EXPECT_EQ(dir.read("earlier.pdf"), "an earlier report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"earlier.pdf"})
        << "no new file and nothing half written beside it";

    // An uncancelled write over the existing file replaces it with every page, the bar ending at
    // '2000 of 2000 pages', without asking anything.
    sendToPdf(dir.file("earlier.pdf"));
    EXPECT_EQ(pdfPages(dir.read("earlier.pdf")), kPages);
    EXPECT_EQ(progress().text(), QStringLiteral("%1 of %1 pages").arg(kPages));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"earlier.pdf"});
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

TEST_F(LongPreview, ClosingThePreviewWhileItLaysOutStopsTheLayout) {
    // The window's close button.
    WhileRunning user([&] { return form->Viewer()->Busy(); }, [&] { form->close(); });
    form->Viewer()->Generate();
    ASSERT_TRUE(user.Acted());
    // Closing stops the layout before it completes and hides the window.
    EXPECT_FALSE(form->Viewer()->Complete());
    EXPECT_FALSE(form->isVisible());
}
