#pragma once

#include <QWidget>

// The employee brief form: the panels and the week navigator that the employee and sheet screens
// host. Start-up creates the one instance after the log-in.
class TJOV_frmEmpBriefDetail : public QWidget {
    Q_OBJECT
public:
    explicit TJOV_frmEmpBriefDetail(QWidget* parent = nullptr);
    ~TJOV_frmEmpBriefDetail() override;
};

// The form while it exists.
extern TJOV_frmEmpBriefDetail* JOV_frmEmpBriefDetail;
