/*
 * Builds the preview dialog around a TppViewer, and lets one registered factory supply the plug-in
 * that adds controls and reacts to the preview's events. The static Preview and PreviewArchive run
 * a dialog modally between the plug-in's BeforePreview and AfterPreview. Install makes Preview the
 * screen preview and registers the printer device.
 */
#include "platform/report/preview/TppPrintPreview.h"

#include "platform/report/TppArchive.h"
#include "platform/report/TppDevices.h"
#include "platform/report/TppReport.h"
#include "platform/report/preview/TppPrinterDevice.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/Dialogs.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
TppPreviewPlugIn::Factory& registered() {
    // A function-local static, so the factory exists on first use whatever the order of static
    // initialisation.
    static TppPreviewPlugIn::Factory factory;
    return factory;
}
} // namespace

TppCustomPreview::TppCustomPreview(TppPrintPreview& form) : QObject(&form), m_form(form) {}

TppViewer* TppCustomPreview::Viewer() const {
    return m_form.Viewer();
}
QStatusBar* TppCustomPreview::StatusBar() const {
    return m_form.StatusBar();
}
TppReport* TppCustomPreview::Report() const {
    return &m_form.Report();
}

void TppCustomPreview::StatusChange() {
    if (StatusBar())
        StatusBar()->showMessage(Viewer()->StatusText());
}

namespace TppPreviewPlugIn {
void Register(Factory factory) {
    // Replaces any factory registered before; only one is kept.
    registered() = std::move(factory);
}
void UnRegister() {
    registered() = nullptr;
}
} // namespace TppPreviewPlugIn

TppPrintPreview::TppPrintPreview(TppReport& report, QWidget* parent, const QString& archiveFileName)
    : QDialog(parent), m_report(report), m_viewer(new TppViewer(this)),
      m_status(new QStatusBar(this)), m_progressBar(new QProgressBar(m_status)),
      m_top(new QVBoxLayout) {
    setObjectName(QStringLiteral("ppPrintPreview"));
    setWindowTitle(report.PrinterSetup.DocumentName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_top->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_top);
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_status);
    m_viewer->setReport(&report);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setMinimumWidth(m_progressBar->fontMetrics().averageCharWidth() * 30);
    m_progressBar->hide();
    m_status->addPermanentWidget(m_progressBar);
    m_viewer->ProgressBar = m_progressBar;
    connect(m_viewer, &TppViewer::PrintStateChange, m_progressBar, &QWidget::setVisible);
    if (!archiveFileName.isEmpty()) {
        TppArchive::Contents archive = TppArchive::Read(archiveFileName);
        m_viewer->LoadPages(std::move(archive.pages), archive.pageCount);
    }
    // Without a factory the base TppCustomPreview is used, which only mirrors the viewer's status
    // text.
    if (registered())
        m_plugIn = registered()(*this);
    else
        m_plugIn = std::make_unique<TppCustomPreview>(*this);
    // Goes through the virtual StatusChange, so a plug-in's override receives it.
    connect(m_viewer, &TppViewer::StatusChange, this, [this] { m_plugIn->StatusChange(); });
}

TppPrintPreview::~TppPrintPreview() = default;

void TppPrintPreview::done(int result) {
    // Cancels a layout or print that is still running before the dialog closes.
    m_viewer->Cancel();
    QDialog::done(result);
}

bool TppPrintPreview::Preview(TppReport& report) {
    TppPrintPreview form(report);
    form.PlugIn()->BeforePreview();
    // Posted with delay 0 so the layout starts inside the modal loop, once the window shows; with
    // the form as context the call is dropped if the form is gone.
    QTimer::singleShot(0, &form, [&form] { form.Viewer()->Generate(); });
    Dialogs::modal(form);
    form.PlugIn()->AfterPreview();
    return true;
}

void TppPrintPreview::PreviewArchive(const QString& fileName) {
    TppReport report;
    report.PrinterSetup.DocumentName = fileName;
    // The document name, here the file name, becomes the window title; there is no Generate,
    // because the archive's pages are already loaded.
    TppPrintPreview form(report, nullptr, fileName);
    form.PlugIn()->BeforePreview();
    Dialogs::modal(form);
    form.PlugIn()->AfterPreview();
}

void TppPrintPreview::Install() {
    TppDevices::setPreview(&TppPrintPreview::Preview);
    // Each report gets its own printer device.
    TppDevices::Register(QStringLiteral("Printer"),
                         [](TppReport&) { return std::make_unique<TppPrinterDevice>(); });
}
