/*
 * Adapts the report preview window. On creation it puts the tool bar into the window's top area,
 * maximises the window and filters key presses on both the window and its viewer through the tool
 * bar, so page keys work wherever the focus is. Before each preview it sets the tool bar items and
 * the report's no-data handling and applies the default template, and after it clears OnNoData.
 * Register must run for these previews to be created.
 */
#include "reports/zrReportPreview_Plugin.h"

#include "platform/report/TppReport.h"
#include "platform/report/preview/TppViewer.h"
#include "reports/zrReportPreview_DefaultTemplate.h"
#include "reports/zrReportPreview_Toolbar.h"

#include <QFrame>
#include <QKeyEvent>
#include <QStatusBar>
#include <QVBoxLayout>

TzrReportPreview::TzrReportPreview(TppPrintPreview& form) : TppCustomPreview(form) {
    BuildToolbar();
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.installEventFilter(this);
    Viewer()->installEventFilter(this);
}

void TzrReportPreview::BuildToolbar() {
    TopPanel = new QFrame(&PreviewForm());
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFrameShape(QFrame::NoFrame);
    TopPanel->setMinimumHeight(26);
    Toolbar = new TzrReportPreviewToobar(TopPanel);
    auto* fill = new QVBoxLayout(TopPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Toolbar);
    PreviewForm().TopArea()->addWidget(TopPanel);
    Toolbar->AttachViewer(Viewer());
    connect(Toolbar->actClose, &QAction::triggered, this, &TzrReportPreview::CloseClick);
    // Clears the status bar once printing ends, since StatusChange writes to it only while the
    // viewer is busy.
    connect(Viewer(), &TppViewer::PrintStateChange, this, [this](bool busy) {
        if (!busy && StatusBar())
            StatusBar()->clearMessage();
    });
}

void TzrReportPreview::BeforePreview() {
    TppReport* report = Report();
    // Autosearch and its separator follow the report's own setting, while close and its separator
    // are always shown.
    const bool autoSearch = report->ShowAutoSearchDialog;
    Toolbar->actAutoSearch->setVisible(autoSearch);
    Toolbar->mnuAutoSearchSeperator->setVisible(autoSearch);
    Toolbar->actClose->setVisible(true);
    Toolbar->mnuCloseSeperator->setVisible(true);
    ApplyDefaultTemplate();
    report->PrinterSetup.DelegateCopies = true;
    if (!Viewer()->IsArchive())
        report->NoDataBehaviors = ndMessageOnPage | ndBlankReport;
    StatusChange();
}

// Archive viewers are skipped here, as in BeforePreview.
void TzrReportPreview::AfterPreview() {
    if (!Viewer()->IsArchive())
        Report()->OnNoData = nullptr;
}

void TzrReportPreview::ApplyDefaultTemplate() {
    if (!Viewer()->IsArchive())
        TZRREDefaultTemplate::CheckReport(*Report());
}

void TzrReportPreview::StatusChange() {
    if (Viewer()->Busy() && StatusBar())
        StatusBar()->showMessage(Viewer()->StatusText());
}

void TzrReportPreview::CloseClick() {
    if (PreviewForm().OnClose)
        PreviewForm().OnClose();
    PreviewForm().close();
}

bool TzrReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // Key presses the tool bar handles are consumed, and all other events go to the base filter.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Toolbar->HandleKey(key->key(), key->modifiers() & Qt::ControlModifier))
            return true;
    }
    return TppCustomPreview::eventFilter(watched, event);
}

void TzrReportPreview::Register() {
    TppPrintPreview::Install();
    // Install runs first, and after that the factory gives each preview form its own
    // TzrReportPreview.
    TppPreviewPlugIn::Register(
        [](TppPrintPreview& form) { return std::make_unique<TzrReportPreview>(form); });
}

void TzrReportPreview::UnRegister() {
    TppPreviewPlugIn::UnRegister();
}
