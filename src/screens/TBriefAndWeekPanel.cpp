#include "TBriefAndWeekPanel.h"

#include <QHBoxLayout>

TBriefAndWeekPanel::TBriefAndWeekPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panDetail"));
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    panWeek = new QWidget(this);
    panWeek->setObjectName(QStringLiteral("panWeek"));
    top->addWidget(panEmpBriefDetails, 1);
    top->addWidget(panWeek);
}
