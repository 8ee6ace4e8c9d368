/*
 * Builds the preview's tool bar and its pop-up menu from one set of actions, so enabling or hiding
 * an action changes both. AttachViewer must be called before the navigation, zoom and page
 * controls are used, because their handlers call the viewer. It also connects the viewer's
 * print-state and page signals, which keep the controls, the cursor and the page spin box in step.
 * Print and SendToDevice switch the report to another device for one run, then put the previous
 * device and dialog setting back.
 */
#include "reports/zrReportPreview_Toolbar.h"

#include "framework/settings/zrGlobals.h"
#include "platform/report/TppHtmlDevice.h"
#include "platform/report/TppReport.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/Dialogs.h"
#include "reports/zrReportPreview_Rules.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace zrReportPreviewRules;

namespace {

// Puts the report's device and print-dialog switch back as they were, however printing ends.
class PrintSettingsGuard {
public:
    // Captures the device type and print-dialog switch, and the destructor writes them back, also
    // when an exception leaves the scope. Other fields set alongside, such as file names or
    // print-to-file permissions, stay changed.
    explicit PrintSettingsGuard(TppReport& report)
        : m_report(report), m_device(report.DeviceType), m_dialog(report.ShowPrintDialog) {}
    ~PrintSettingsGuard() {
        m_report.DeviceType = m_device;
        m_report.ShowPrintDialog = m_dialog;
    }
    PrintSettingsGuard(const PrintSettingsGuard&) = delete;
    PrintSettingsGuard& operator=(const PrintSettingsGuard&) = delete;

private:
    TppReport& m_report;
    QString m_device;
    bool m_dialog;
};

} // namespace

// The action belongs to the tool bar widget and is not yet placed anywhere; its object name lets
// it be found by name.
QAction* TzrReportPreviewToobar::Add(const QString& caption, const char* name) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    return a;
}

namespace {

// The style greys these dark glyphs only a little when disabled, so a page button that cannot be
// used looked like one that can: its disabled glyph is the same one, faded to a trace.
QIcon fadedWhenDisabled(const QIcon& icon) {
    QIcon faded;
    // Each size the source icon yields gives a normal pixmap and a copy at 30% opacity on a
    // transparent background with the same device pixel ratio. Sizes that give a null pixmap are
    // skipped.
    for (const int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = icon.pixmap(size);
        if (normal.isNull())
            continue;
        QPixmap light(normal.size());
        light.setDevicePixelRatio(normal.devicePixelRatio());
        light.fill(Qt::transparent);
        QPainter painter(&light);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, normal);
        painter.end();
        faded.addPixmap(normal, QIcon::Normal);
        faded.addPixmap(light, QIcon::Disabled);
    }
    return faded;
}

} // namespace

TzrReportPreviewToobar::TzrReportPreviewToobar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TzrReportPreviewToobar"));
    QStyle* s = style();
    actFirstPage = Add(QStringLiteral("&First"), "actFirstPage");
    actPreviousPage = Add(QStringLiteral("&Previous"), "actPreviousPage");
    actNextPage = Add(QStringLiteral("&Next"), "actNextPage");
    actLastPage = Add(QStringLiteral("&Last"), "actLastPage");
    actFirstPage->setIcon(fadedWhenDisabled(s->standardIcon(QStyle::SP_MediaSkipBackward)));
    actPreviousPage->setIcon(fadedWhenDisabled(s->standardIcon(QStyle::SP_MediaSeekBackward)));
    actNextPage->setIcon(fadedWhenDisabled(s->standardIcon(QStyle::SP_MediaSeekForward)));
    actLastPage->setIcon(fadedWhenDisabled(s->standardIcon(QStyle::SP_MediaSkipForward)));
    actAutoSearch = Add(QStringLiteral("&Autosearch"), "actAutoSearch");
    actPrint = Add(QStringLiteral("&Print"), "actPrint");
    actPrint->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    actCloseCancel = Add(QStringLiteral("&Cancel"), "actCloseCancel");
    actClose = Add(QStringLiteral("&Close"), "actClose");
    actCustom1 = Add(QStringLiteral("?"), "actCustom1");
    actCustom2 = Add(QStringLiteral("??"), "actCustom2");
    actCustom3 = Add(QStringLiteral("???"), "actCustom3");
    const QStringList zoomItems = {"500%", "200%", "150%", "100%",       "75%",
                                   "50%",  "25%",  "10%",  "Page Width", "Whole Page"};
    for (int i = 0; i < zoomItems.size(); ++i) {
        // Items 8 and 9 get menu accelerators, and the rest keep their list text. Object names
        // drop the percent sign, as in actZoom150 or actZoomPageWidth.
        const QString caption = i == 8   ? QStringLiteral("&Page Width")
                                : i == 9 ? QStringLiteral("&Whole Page")
                                         : zoomItems[i];
        QAction* a = Add(caption, "actZoom");
        a->setObjectName(i == 8   ? QStringLiteral("actZoomPageWidth")
                         : i == 9 ? QStringLiteral("actZoomWholePage")
                                  : QStringLiteral("actZoom") + QString(zoomItems[i]).remove(u'%'));
        // A zoom menu item selects its combo entry and then applies the combo's text. So "150%" at
        // index 2 applies as a percentage of 150, while "Page Width" at index 8 is not a number
        // and applies by index.
        connect(a, &QAction::triggered, this, [this, i] {
            cbxZoom->setCurrentIndex(i);
            cbxZoomChange();
        });
        ZoomActions.append(a);
    }
    struct Device {
        const char* name;
        const char* caption;
        const char* device;
        const char* filter;
        const char* ext;
    };
    // Excel files are .xlsx, as the grids export them.
    for (const Device& d :
         {Device{"actSendToPDF", "A&dobe Acrobat...", "PDFFile", "Portable Document Format (*.pdf)",
                 "pdf"},
          {"actSendToArchive", "&Archive...", "ArchiveFile", "Report Archive File (*.raf)", "raf"},
          {"acSendToCSS", "&CSS", "CSS2FILE", "CSS File (*.css)", "css"},
          {"actSendToExcel", "&Excel File...", "ExcelFile", "Excel File (*.xlsx)", "xlsx"},
          {"actSendToHTML", "&HTML File(s)...", "HTMLFile", "HTML File(s) (*.html)", "html"},
          {"actSendToJPEG", "&JPEG Image(s)...", "GraphicFile", "JPEG Image (*.jpg)", "JPG"},
          {"actSendToLotus", "Lotus...", "LotusFile", "Lotus File (*.wk1)", "wk1"},
          {"actSendToQuattro", "Quattro...", "QuattroFile", "Quattro File (*.wq1)", "wq1"},
          {"actSendToRFT", "Rich Text Format...", "RTFFile", "Rich Text File (*.rtf)", "rtf"},
          {"SendToText", "Text...", "ReportTextFile", "Report Text File (*.txt)", "txt"}}) {
        QAction* a = Add(QString::fromUtf8(d.caption), d.name);
        SendTo entry{a, QLatin1String(d.device), QLatin1String(d.filter), QLatin1String(d.ext)};
        // The entry is copied into the lambda, so each action carries its own device type, filter
        // and extension, and the work runs under Guarded.
        connect(a, &QAction::triggered, this, [this, entry] {
            Guarded([&] { SendToDevice(entry.deviceType, entry.filterCaption, entry.extension); });
        });
        SendToActions.append(entry);
    }

    cbxZoom = new QComboBox(this);
    cbxZoom->setObjectName(QStringLiteral("cbxZoom"));
    cbxZoom->setEditable(true);
    // A zoom typed is applied, not kept among the list's own.
    cbxZoom->setInsertPolicy(QComboBox::NoInsert);
    cbxZoom->addItems(zoomItems);
    cbxZoom->setMinimumContentsLength(10);
    sePageNo = new QDoubleSpinBox(this);
    sePageNo->setObjectName(QStringLiteral("sePageNo"));
    // Allows whole pages only; the range stays 1 to 1 until ShowPageNo raises the maximum to the
    // page count.
    sePageNo->setDecimals(0);
    sePageNo->setMinimum(1);
    sePageNo->setMaximum(1);

    // The tool bar's Send to menu and the pop-up menu's Send To submenu hold the same actions.
    mnuSendTo = new QMenu(QStringLiteral("&Send to"), this);
    for (const SendTo& e : std::as_const(SendToActions))
        mnuSendTo->addAction(e.action);

    Standard = new QToolBar(QStringLiteral("Standard"), this);
    Standard->setObjectName(QStringLiteral("Standard"));
    Standard->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The page buttons show their glyphs only.
    for (QAction* a : {actFirstPage, actPreviousPage, actNextPage, actLastPage}) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        Standard->addWidget(b);
    }
    // Kept so that BeforePreview can hide it together with the autosearch action.
    mnuAutoSearchSeperator = Standard->addSeparator();
    Standard->addAction(actAutoSearch);
    Standard->addWidget(cbxZoom);
    Standard->addWidget(sePageNo);
    Standard->addAction(actPrint);
    Standard->addAction(mnuSendTo->menuAction());
    // Makes the Send to button open its menu as soon as it is pressed.
    if (auto* b = qobject_cast<QToolButton*>(Standard->widgetForAction(mnuSendTo->menuAction())))
        b->setPopupMode(QToolButton::InstantPopup);
    Standard->addAction(actCloseCancel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Standard);

    pumToolbar = new QMenu(this);
    pumToolbar->setObjectName(QStringLiteral("pumToolbar"));
    pumToolbar->addActions({actFirstPage, actPreviousPage, actNextPage, actLastPage});
    pumToolbar->addSeparator();
    QMenu* zoom = pumToolbar->addMenu(QStringLiteral("&Zoom"));
    zoom->addActions(ZoomActions);
    pumToolbar->addSeparator();
    pumToolbar->addAction(actAutoSearch);
    pumToolbar->addSeparator();
    pumToolbar->addAction(actPrint);
    QMenu* sendTo = pumToolbar->addMenu(QStringLiteral("Send To"));
    for (const SendTo& e : std::as_const(SendToActions))
        sendTo->addAction(e.action);
    mnuCustomSeperator = pumToolbar->addSeparator();
    pumToolbar->addActions({actCustom1, actCustom2, actCustom3});
    mnuCloseSeperator = pumToolbar->addSeparator();
    pumToolbar->addAction(actClose);
    for (QAction* a : {mnuCustomSeperator, actCustom1, actCustom2, actCustom3})
        a->setVisible(false);

    // FormCreate
    m_zoomIndex = 3;
    {
        const QSignalBlocker quiet(cbxZoom);
        cbxZoom->setCurrentIndex(8);
    }
    // A pick from the list and Return after typing both apply the zoom.
    connect(cbxZoom, &QComboBox::activated, this, [this] { cbxZoomChange(); });
    connect(cbxZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] { cbxZoomChange(); });
    // Every value change, whether typed or from the arrows, goes to sePageNoChange, which ignores
    // the changes ShowPageNo makes.
    connect(sePageNo, &QDoubleSpinBox::valueChanged, this, [this] { sePageNoChange(); });
    // Each page action moves the viewer and then re-evaluates which page buttons are enabled.
    connect(actFirstPage, &QAction::triggered, this, [this] {
        m_viewer->FirstPage();
        UpdateNavigation();
    });
    connect(actPreviousPage, &QAction::triggered, this, [this] {
        m_viewer->PriorPage();
        UpdateNavigation();
    });
    connect(actNextPage, &QAction::triggered, this, [this] {
        m_viewer->NextPage();
        UpdateNavigation();
    });
    connect(actLastPage, &QAction::triggered, this, [this] {
        m_viewer->LastPage();
        UpdateNavigation();
    });
    connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { Print(); }); });
    // While the viewer is busy the same button cancels the job. Otherwise it fires actClose, which
    // the preview plug-in connects to closing the window.
    connect(actCloseCancel, &QAction::triggered, this, [this] {
        if (m_viewer && m_viewer->Busy())
            m_viewer->Cancel();
        else
            actClose->trigger();
    });
    // Sets the idle state: controls enabled and the caption Close. No viewer is attached yet, so
    // only the bar's own cursor is set.
    PrintStateChange(false);
}

void TzrReportPreviewToobar::Guarded(const std::function<void()>& work) {
    // Without Globals the work runs directly, and any exception propagates out of this method.
    if (Globals)
        Globals->Guarded(this, work);
    else
        work();
}

bool TzrReportPreviewToobar::Print() {
    TppReport* report = m_viewer ? m_viewer->Report() : nullptr;
    if (!report)
        return false;
    // The guard is declared before the changes below so that it captures the report's earlier
    // values.
    const PrintSettingsGuard restore(*report);
    report->DeviceType = QStringLiteral("Printer");
    report->ShowPrintDialog = true;
    // These two permissions are outside the guard and remain set after printing. The viewer's
    // Print result is returned as is.
    report->AllowPrintToFile = report->AllowPrintToArchive = true;
    return m_viewer->Print();
}

void TzrReportPreviewToobar::AttachViewer(TppViewer* viewer) {
    m_viewer = viewer;
    connect(viewer, &TppViewer::PrintStateChange, this, &TzrReportPreviewToobar::PrintStateChange);
    connect(viewer, &TppViewer::PageChange, this, &TzrReportPreviewToobar::PageChange);
    // The viewer asks for a menu (at a point of its viewport) and the bar pops its own up there.
    viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    // Positions arrive in viewport coordinates and are mapped to the screen for the pop-up.
    connect(viewer, &QWidget::customContextMenuRequested, this, [this, viewer](const QPoint& at) {
        pumToolbar->popup(viewer->viewport()->mapToGlobal(at));
    });
    // Matches the combo box, which shows Page Width from construction.
    viewer->setZoomSetting(TppZoomSetting::zsPageWidth);
}

void TzrReportPreviewToobar::cbxZoomChange() {
    // The current index is passed too, for text that is not a number; a result of None changes
    // nothing.
    const Zoom zoom = ParseZoom(cbxZoom->currentText(), cbxZoom->currentIndex());
    if (zoom.kind == Zoom::Percentage)
        m_viewer->setZoomPercentage(zoom.value);
    else if (zoom.kind == Zoom::ByIndex)
        SetZoomByIndex(zoom.value);
}

void TzrReportPreviewToobar::SetZoomByIndex(int index) {
    // The table mirrors the first eight zoom list items, and 8 and 9 select page width and whole
    // page. Any other index returns early and keeps the remembered index. m_zoomIndex changes only
    // here, so a percentage applied from the combo text leaves it as it was.
    static const int percentages[] = {500, 200, 150, 100, 75, 50, 25, 10};
    if (index >= 0 && index < 8)
        m_viewer->setZoomPercentage(percentages[index]);
    else if (index == 8)
        m_viewer->setZoomSetting(TppZoomSetting::zsPageWidth);
    else if (index == 9)
        m_viewer->setZoomSetting(TppZoomSetting::zsWholePage);
    else
        return;
    m_zoomIndex = index;
}

void TzrReportPreviewToobar::sePageNoChange() {
    // ShowPageNo sets m_settingPage while it writes the spin box, so its own write does not send
    // the viewer to a page again. A spin value of 7 with 5 pages goes to page 5.
    if (m_settingPage || !m_viewer)
        return;
    m_viewer->GotoPage(PageForSpinValue(sePageNo->value(), m_viewer->AbsolutePageCount()));
}

void TzrReportPreviewToobar::PageChange() {
    ShowPageNo(m_viewer->AbsolutePageNo());
}

void TzrReportPreviewToobar::ShowPageNo(int pageNo) {
    m_settingPage = true;
    // The maximum is raised before the value is set, because the spin box clamps values to its
    // range: with the maximum still at 1, page 3 would show as 1. With no pages the maximum stays
    // 1.
    sePageNo->setMaximum(std::max(1, m_viewer->AbsolutePageCount()));
    sePageNo->setValue(pageNo);
    m_settingPage = false;
    UpdateNavigation();
}

void TzrReportPreviewToobar::UpdateNavigation() {
    // Reads the viewer's page rather than the spin box, so the result is also right after keys and
    // menu actions.
    const Navigation n = NavigationFor(m_viewer->AbsolutePageNo(), m_viewer->AbsolutePageCount());
    actFirstPage->setEnabled(n.first);
    actPreviousPage->setEnabled(n.previous);
    actNextPage->setEnabled(n.next);
    actLastPage->setEnabled(n.last);
}

void TzrReportPreviewToobar::PrintStateChange(bool busy) {
    // A busy viewer gets a wait cursor on both the bar and the viewer.
    const QCursor cursor = busy ? Qt::WaitCursor : Qt::ArrowCursor;
    setCursor(cursor);
    if (m_viewer)
        m_viewer->setCursor(cursor);
    cbxZoom->setEnabled(!busy);
    sePageNo->setEnabled(!busy);
    // One job at a time: a print or a file is not started while pages are made or printed.
    actPrint->setEnabled(!busy);
    mnuSendTo->setEnabled(!busy);
    for (const SendTo& s : std::as_const(SendToActions))
        s.action->setEnabled(!busy);
    // Caption and icon follow actCloseCancel's behaviour: Cancel while busy and Close when idle.
    actCloseCancel->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    actCloseCancel->setIcon(
        style()->standardIcon(busy ? QStyle::SP_BrowserStop : QStyle::SP_DialogCloseButton));
    // Moves the pointer to where it already is, prompting a pointer update so the new cursor shape
    // can show without a mouse move.
    QCursor::setPos(QCursor::pos());
}

bool TzrReportPreviewToobar::SendToDevice(const QString& deviceType, const QString& filterCaption,
                                          const QString& extension) {
    TppReport* report = m_viewer ? m_viewer->Report() : nullptr;
    if (!report)
        return false;
    FileSaveRequest request;
    request.filters = {filterCaption};
    request.defaultSuffix = extension;
    const FileSaveAnswer answer = Dialogs::instance().saveFileName(request);
    // A cancelled dialog or an empty name returns false with the report unchanged.
    if (!answer.accepted || answer.fileName.isEmpty())
        return false;
    // The style sheet's page is written beside it: replaced, like the file chosen, only when the
    // user says so.
    if (deviceType.compare(QLatin1String("CSS2FILE"), Qt::CaseInsensitive) == 0) {
        // The confirmation concerns the page file derived from the chosen name, and any answer but
        // Yes returns false before the report is touched.
        const QString page = TppCssDevice::HtmlFileName(answer.fileName);
        if (QFileInfo::exists(page) &&
            Dialogs::messageDlg(
                QStringLiteral("\"%1\" already exists.\r\nDo you want to replace it?")
                    .arg(QDir::toNativeSeparators(page)),
                DialogKind::Confirmation,
                DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
            return false;
    }
    // A later Print asks again, and the preview stays on the screen.
    const PrintSettingsGuard restore(*report);
    report->DeviceType = deviceType;
    // Compared case-insensitively: the archive device takes ArchiveFileName and every other device
    // takes TextFileName.
    if (deviceType.toLower() == QLatin1String("archivefile"))
        report->ArchiveFileName = answer.fileName;
    else
        report->TextFileName = answer.fileName;
    // No print dialog comes between the file choice and printing.
    report->ShowPrintDialog = false;
    return m_viewer->Print();
}

void TzrReportPreviewToobar::keyPressEvent(QKeyEvent* event) {
    // Keys that HandleKey leaves alone go to the base widget.
    if (!HandleKey(event->key(), event->modifiers() & Qt::ControlModifier))
        QWidget::keyPressEvent(event);
}

bool TzrReportPreviewToobar::HandleKey(int key, bool ctrl) {
    // Without a viewer nothing is handled, so the key event passes on.
    if (!m_viewer)
        return false;
    using V = TppViewer::ScrollDirection;
    // Scroll's second argument is true only for the two page-scroll actions and false for the
    // single-step ones.
    switch (ActionForKey(key, ctrl)) {
    case KeyAction::FirstPage:
        m_viewer->FirstPage();
        break;
    case KeyAction::PriorPage:
        m_viewer->PriorPage();
        break;
    case KeyAction::NextPage:
        m_viewer->NextPage();
        break;
    case KeyAction::LastPage:
        m_viewer->LastPage();
        break;
    case KeyAction::ScrollUp:
        m_viewer->Scroll(V::Up, false);
        break;
    case KeyAction::ScrollPageUp:
        m_viewer->Scroll(V::Up, true);
        break;
    case KeyAction::ScrollDown:
        m_viewer->Scroll(V::Down, false);
        break;
    case KeyAction::ScrollPageDown:
        m_viewer->Scroll(V::Down, true);
        break;
    case KeyAction::ScrollLeft:
        m_viewer->Scroll(V::Left, false);
        break;
    case KeyAction::ScrollRight:
        m_viewer->Scroll(V::Right, false);
        break;
    case KeyAction::None:
        return false;
    }
    // Only a handled key reaches this point, and the page buttons then follow the viewer's new
    // page.
    UpdateNavigation();
    return true;
}
