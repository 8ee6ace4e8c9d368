#pragma once

#include <QWidget>

// The panel above a grid's columns through which the user groups its rows: a column caption
// dragged out of the header onto the panel groups by that column, whose caption then stands on
// the panel; that caption dragged off the panel again leaves the rows ungrouped.
class GridGroupByPanel : public QWidget {
    Q_OBJECT
public:
    explicit GridGroupByPanel(QWidget* parent = nullptr);

    static QString hintText();

    // Empty: the rows are not grouped.
    void setGroupCaption(const QString& caption);
    const QString& groupCaption() const { return m_caption; }
    // Where a dragged caption would land, in screen coordinates.
    bool covers(const QPoint& globalPos) const;
    // Marks the panel while a caption is dragged over it.
    void setDropMarked(bool on);
    bool dropMarked() const { return m_marked; }
    // The group caption's box, in the panel's coordinates; empty when not grouped.
    QRect captionRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ungroupRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    bool m_marked = false;
    bool m_draggingCaption = false;
};
