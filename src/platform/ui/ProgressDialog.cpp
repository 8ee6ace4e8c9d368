#include "platform/ui/ProgressDialog.h"

#include "platform/os/ProgressToken.h"

#include <QGuiApplication>

ProgressDialog::ProgressDialog(QWidget* Parent, const QString& Title, ProgressToken& Token)
    : m_dialog(std::make_unique<QProgressDialog>(Parent)) {
    QProgressDialog& d = *m_dialog;
    d.setObjectName(QStringLiteral("ProgressDialog"));
    d.setWindowTitle(Title);
    d.setWindowModality(Qt::WindowModal);
    // The token says when the run ends; the dialog neither resets nor hides at its maximum.
    d.setAutoReset(false);
    d.setAutoClose(false);
    d.setMinimumWidth(d.fontMetrics().averageCharWidth() * 50);
    auto* bar = new QProgressBar(&d);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    d.setBar(bar);
    QObject::connect(&d, &QProgressDialog::canceled, &d, [&Token] { Token.Cancel(); });
    QObject::connect(&d, &QDialog::rejected, &d, [&Token] { Token.Cancel(); });
    m_view = std::make_unique<ProgressView>(Token, bar,
                                            [&d](const QString& what) { d.setLabelText(what); });
    // The hourglass of the work would say that Cancel cannot be pressed.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    d.show();
}

ProgressDialog::~ProgressDialog() {
    m_view.reset();
    m_dialog->hide();
    QGuiApplication::restoreOverrideCursor();
}
