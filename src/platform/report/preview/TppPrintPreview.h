#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QProgressBar;
class QStatusBar;
class QVBoxLayout;
class TppReport;
class TppViewer;
class TppPrintPreview;

// The customisation point of every preview: a plug-in class builds the preview's controls around
// the viewer and is told before the preview shows, after it closed and when the status changes.
class TppCustomPreview : public QObject {
    Q_OBJECT
public:
    explicit TppCustomPreview(TppPrintPreview& form);

    TppPrintPreview& PreviewForm() const { return m_form; }
    TppViewer* Viewer() const;
    QStatusBar* StatusBar() const;
    TppReport* Report() const;

    virtual void BeforePreview() {}
    virtual void AfterPreview() {}
    virtual void StatusChange();

private:
    TppPrintPreview& m_form;
};

// The registered plug-in class; without one the preview has only its viewer.
namespace TppPreviewPlugIn {
using Factory = std::function<std::unique_ptr<TppCustomPreview>(TppPrintPreview& form)>;
void Register(Factory factory);
void UnRegister();
} // namespace TppPreviewPlugIn

// The preview window of a report or an archive: the plug-in's controls on top, the viewer, a
// status bar with the viewer's progress while it is busy. Pages are made once the window shows;
// closing the window while they are made or printed cancels that.
class TppPrintPreview : public QDialog {
    Q_OBJECT
public:
    // An archive's pages go in before the plug-in is made, so it knows it shows an archive.
    explicit TppPrintPreview(TppReport& report, QWidget* parent = nullptr,
                             const QString& archiveFileName = {});
    ~TppPrintPreview() override;

    TppReport& Report() const { return m_report; }
    TppViewer* Viewer() const { return m_viewer; }
    QStatusBar* StatusBar() const { return m_status; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QVBoxLayout* TopArea() const { return m_top; }
    TppCustomPreview* PlugIn() const { return m_plugIn.get(); }
    std::function<void()> OnClose;

    // Shows the report's preview modally through the dialogs seam; true when it was shown.
    static bool Preview(TppReport& report);
    // Shows the pages of a report archive the same way; raises the coded message of a file that
    // is not one.
    static void PreviewArchive(const QString& fileName);
    // Installs the screen preview and the printer as devices of every report.
    static void Install();

    void done(int result) override;

private:
    TppReport& m_report;
    TppViewer* m_viewer;
    QStatusBar* m_status;
    QProgressBar* m_progressBar;
    QVBoxLayout* m_top;
    std::unique_ptr<TppCustomPreview> m_plugIn;
};
