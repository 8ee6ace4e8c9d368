#include "JOV_frmEmpBriefDetail_Unit.h"

TJOV_frmEmpBriefDetail* JOV_frmEmpBriefDetail = nullptr;

TJOV_frmEmpBriefDetail::TJOV_frmEmpBriefDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JOV_frmEmpBriefDetail"));
    JOV_frmEmpBriefDetail = this;
}

TJOV_frmEmpBriefDetail::~TJOV_frmEmpBriefDetail() {
    if (JOV_frmEmpBriefDetail == this)
        JOV_frmEmpBriefDetail = nullptr;
}
