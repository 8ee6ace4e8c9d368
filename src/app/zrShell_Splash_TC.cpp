/*
 * Builds the time-clock splash in code: a white frameless dialog with two centred bold titles, a
 * card-number field, and OK and Cancel buttons wired to accept and reject. The global pointer
 * names the newest splash. The destructor clears it only while it still points at this one, so a
 * newer splash stays known.
 */
#include "app/zrShell_Splash_TC.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmZRShell_Splash_TC* frmZRShell_Splash_TC = nullptr;

namespace {

QLabel* titleLabel(const QString& text, qreal scale) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    // Scales the label's default point size; for example, a 9 pt default with scale 2.5 gives 22.5
    // pt.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmZRShell_Splash_TC::TfrmZRShell_Splash_TC(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), editCN(new QLineEdit),
      btnOK(new QPushButton(tr("&OK"))), btnCancel(new QPushButton(tr("&Cancel"))) {
    setObjectName(QStringLiteral("frmZRShell_Splash_TC"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    editCN->setObjectName(QStringLiteral("editCN"));
    // Input stops at 30 characters, and the field is made at least 20 digit widths wide.
    editCN->setMaxLength(CardNumberLength);
    editCN->setMinimumWidth(editCN->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Being the default button, OK also accepts when Enter is pressed in the card field.
    btnOK->setDefault(true);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* card = new QFormLayout;
    card->addRow(tr("Card Number :"), editCN);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(titleLabel(QStringLiteral("JOV 2003"), 2.5));
    layout->addWidget(titleLabel(QStringLiteral("TimeClock"), 1.6));
    layout->addSpacing(16);
    layout->addLayout(card);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    frmZRShell_Splash_TC = this;
}

TfrmZRShell_Splash_TC::~TfrmZRShell_Splash_TC() {
    if (frmZRShell_Splash_TC == this)
        frmZRShell_Splash_TC = nullptr;
}
