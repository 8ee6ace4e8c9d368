#pragma once

#include "platform/ui/DBEdit.h"

#include <QUrl>

// A DBEdit whose text is an address to follow: drawn as a link, and opened by the trailing button
// or a Ctrl+click. A text without a scheme gets `prefix` ("mailto:" for e-mail addresses).
class DBHyperLinkEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBHyperLinkEdit(const QString& fieldName, QWidget* parent = nullptr);

    void setPrefix(const QString& prefix) { m_prefix = prefix; }
    // What following the link opens; empty for an empty text.
    QUrl url() const;
    // Opens url() with the desktop's handler; false when there is nothing to open.
    bool follow() const;

    QSize minimumSizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_prefix = QStringLiteral("mailto:");
};
