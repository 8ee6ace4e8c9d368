#pragma once

#include "platform/ui/GridStyleSheet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The editors a screen will not save while empty: each shows the mandatory style while its text
// is empty and the plain style otherwise, refreshed as the user types, picks from a list or
// closes a drop-down. The save names the first (or the last) editor still empty, by its tool tip.
class MandatoryStyle : public QObject {
    Q_OBJECT
public:
    MandatoryStyle(GridElementStyle plain, GridElementStyle mandatory, QObject* parent = nullptr);

    // In the order the editors are named in.
    void add(QWidget* editor);
    void remove(QWidget* editor);
    void clear();
    const QList<QPointer<QWidget>>& editors() const { return m_editors; }

    void refresh();
    void refresh(QWidget& editor);
    QWidget* firstEmpty() const;
    QWidget* lastEmpty() const;
    static bool isEmpty(const QWidget& editor);

signals:
    // The user typed in, picked from or left an editor, and its style was refreshed in `msecs`.
    void userRefreshed(QWidget* editor, qint64 msecs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshForUser(QWidget& editor);

    GridElementStyle m_plain;
    GridElementStyle m_mandatory;
    QList<QPointer<QWidget>> m_editors;
};
