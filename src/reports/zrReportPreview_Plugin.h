#pragma once

#include "platform/report/preview/TppPrintPreview.h"

class QFrame;
class TzrReportPreviewToobar;

// The program's preview plug-in: its own tool bar above the viewer, every preview maximised, the
// same no-data page for every report, and the default template for a report with nothing to print.
class TzrReportPreview : public TppCustomPreview {
    Q_OBJECT
public:
    explicit TzrReportPreview(TppPrintPreview& form);

    QFrame* TopPanel;
    TzrReportPreviewToobar* Toolbar;

    void BeforePreview() override;
    void AfterPreview() override;
    void StatusChange() override;
    void ApplyDefaultTemplate();
    void CloseClick();

    // Makes this the preview of every report, with the screen and printer devices.
    static void Register();
    static void UnRegister();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
};
