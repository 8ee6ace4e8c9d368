#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// Prints one of several widgets (a grid, an inspector), each a link: the current link is what
// preview, print and page setup work on. A link prints as its widget shows, scaled to the page's
// width; the dialogs go through the dialogs seam.
class ComponentPrinter : public QObject {
    Q_OBJECT
public:
    explicit ComponentPrinter(QObject* owner = nullptr, const QString& name = {});
    ~ComponentPrinter() override;

    int addLink(QWidget* widget, const QString& name);
    int linkCount() const { return int(m_links.size()); }
    QString linkName(int index) const;
    int currentLink() const { return m_current; }
    void setCurrentLink(int index);
    QWidget* currentWidget() const;

    QPrinter& printer();
    // Draws the current link on the printer's pages; false without a link to print.
    bool render(QPrinter& target) const;
    // The preview, print and page-setup dialogs, modal; their results.
    int preview();
    int print();
    int pageSetup();

private:
    struct Link {
        QPointer<QWidget> widget;
        QString name;
    };
    QList<Link> m_links;
    int m_current = -1;
    std::unique_ptr<QPrinter> m_printer;
};
