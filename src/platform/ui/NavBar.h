#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

// A side bar of links under one group caption; pressing a link reports its position, so a page
// stack beside it can follow.
class NavBar : public QWidget {
    Q_OBJECT
public:
    explicit NavBar(const QString& groupCaption, QWidget* parent = nullptr);

    QString groupCaption() const;
    int addLink(const QString& caption);
    int linkCount() const;
    QString linkCaption(int index) const;
    // Presses the link as the user would.
    void press(int index);

signals:
    void linkPressed(int index);

private:
    QLabel* m_group;
    QVBoxLayout* m_links;
    QButtonGroup* m_buttons;
};
