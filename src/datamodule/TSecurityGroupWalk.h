#pragma once

#include <QList>

class TClientDataSet;

// The groups an approver's scope holds: the approver's own groups in the order of their rows,
// then, breadth first, every group below them. Each group is listed once, so a loop in the parent
// links ends the walk.
class TSecurityGroupWalk {
public:
    // ApproverRows: rows with GROUP_ID; GroupRows: the groups with GROUP_ID and PARENT_ID. The
    // filter of GroupRows is used by the walk and cleared at its end.
    static QList<int> Groups(TClientDataSet& ApproverRows, TClientDataSet& GroupRows);
};
