#pragma once

#include <QAction>
#include <QWidget>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QMenu;
class QToolBar;
class TppViewer;

// The preview's tool bar: page navigation, zoom, page number, print, send to a file, close or
// cancel; the same on the viewer's pop-up menu.
class TzrReportPreviewToobar : public QWidget {
    Q_OBJECT
public:
    explicit TzrReportPreviewToobar(QWidget* parent = nullptr);

    struct SendTo {
        QAction* action;
        QString deviceType;
        QString filterCaption;
        QString extension;
    };

    QToolBar* Standard;
    QAction* actFirstPage;
    QAction* actPreviousPage;
    QAction* actNextPage;
    QAction* actLastPage;
    QAction* actAutoSearch;
    QAction* mnuAutoSearchSeperator;
    QComboBox* cbxZoom;
    QDoubleSpinBox* sePageNo;
    QAction* actPrint;
    QMenu* mnuSendTo;
    QAction* actCloseCancel;
    QAction* actClose;
    QAction* mnuCloseSeperator;
    QAction* mnuCustomSeperator;
    QAction* actCustom1;
    QAction* actCustom2;
    QAction* actCustom3;
    QList<QAction*> ZoomActions; // 500 % ... 10 %, page width, whole page
    QList<SendTo> SendToActions;
    QMenu* pumToolbar;
    int Mode = 0;

    void AttachViewer(TppViewer* viewer);
    void UpdateNavigation();
    void SetZoomByIndex(int index);
    void ShowPageNo(int pageNo);
    // Asks for a file and prints the report there on the device; false when cancelled.
    bool SendToDevice(const QString& deviceType, const QString& filterCaption,
                      const QString& extension);
    // Prints the pages through the print dialog, which offers a file and an archive too.
    bool Print();
    void PrintStateChange(bool busy);
    void PageChange();
    int RememberedZoomIndex() const { return m_zoomIndex; }
    // The preview's keys, wherever the focus is; false for a key it leaves alone.
    bool HandleKey(int key, bool ctrl);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A failure (a file that cannot be written) goes to the global handler as a coded message.
    void Guarded(const std::function<void()>& work);
    void cbxZoomChange();
    void sePageNoChange();
    QAction* Add(const QString& caption, const char* name);

    TppViewer* m_viewer = nullptr;
    int m_zoomIndex = 3;
    bool m_settingPage = false;
};
