/*
 * Lays out the strip at the top of the sheet screens and fills it from the shared brief form; the
 * brief area stretches, and the week area keeps its natural width at its right.
 */
#include "screens/TBriefAndWeekPanel.h"

#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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

void TBriefAndWeekPanel::ShowBriefAndWeek() const {
    // Without the brief form, both places stay empty.
    if (!JOV_frmEmpBriefDetail)
        return;
    JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
    JOV_frmEmpBriefDetail->ShowWeekPanel(panWeek);
}

// The screen's own layout is created here, so the screen must have no layout yet; the caller then
// adds its content to the returned column, below the panel.
QVBoxLayout* TBriefAndWeekPanel::OnTopOf(QWidget* Screen, TBriefAndWeekPanel*& Panel) {
    auto* body = new QVBoxLayout(Screen);
    body->setContentsMargins(0, 0, 0, 0);
    Panel = new TBriefAndWeekPanel(Screen);
    body->addWidget(Panel);
    return body;
}
