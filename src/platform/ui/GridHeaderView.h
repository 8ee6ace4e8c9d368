#pragma once

#include <QHeaderView>

// A grid's column header: as high as the view asks, or as its captions need when that is more.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget* parent = nullptr);

    // 0: as high as the captions need.
    void setHeight(int pixels);
    int askedHeight() const { return m_height; }
    QSize sizeHint() const override;

private:
    int m_height = 0;
};
