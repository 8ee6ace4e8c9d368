/*
 * Puts a screen's employee grid above a detail panel in one vertical splitter, and ties that grid
 * to the screen's own employee list. The detail panel holds the tool bar first and then whatever
 * the screen adds to Detail(). Bind and Unbind come in pairs around the time a screen shows the
 * list. Between them the general pop-up menu, the sort order and the leaver rule apply to this
 * list alone.
 */
#include "screens/common/TEmployeeDetailSplit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "screens/common/TEmployeeList.h"
#include "screens/common/TLeaverRule.h"

#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

// Parent owns the splitter, and the Employees grid is re-parented into it as the top pane.
TEmployeeDetailSplit::TEmployeeDetailSplit(TDM& DataModule, QWidget* Parent,
                                           const QString& SplitterName, Grid* Employees)
    : m_dm(DataModule), m_employees(Employees), m_splitter(new QSplitter(Qt::Vertical, Parent)),
      m_panel(new QWidget(m_splitter)), m_toolBar(new QToolBar(m_panel)),
      m_detail(new QVBoxLayout(m_panel)) {
    m_splitter->setObjectName(SplitterName);
    m_splitter->addWidget(Employees);
    m_panel->setObjectName(QStringLiteral("pan_Detail"));
    m_detail->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setObjectName(QStringLiteral("tbDetail"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_detail->addWidget(m_toolBar);
    m_splitter->addWidget(m_panel);
}

void TEmployeeDetailSplit::ShareHeight(int Height) const {
    const int body = std::max(Height, 400);
    // The body is counted as at least 400 pixels, and the detail gets 40% of it in whole pixels;
    // Height 300 gives 240 and 160, and Height 1001 gives 601 and 400.
    m_splitter->setSizes({body - body * 40 / 100, body * 40 / 100});
}

bool TEmployeeDetailSplit::Load() {
    return TEmployeeList::Load(m_dm, m_list);
}

void TEmployeeDetailSplit::Bind(DataSetModel& Model, const QString& Order, TDateTime Today) {
    // The general pop-up is pointed at this grid only when the images module exists.
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(m_employees->view());
    TClientDataSet& employees = m_list;
    employees.setIndexFieldNames(Order);
    TLeaverRule::Apply(employees, *m_employees, Today);
    Model.setDataSet(&employees);
}

void TEmployeeDetailSplit::Unbind(DataSetModel& Model) {
    // The pop-up is cleared only if it still points at this grid, since another screen may have
    // taken it since.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == m_employees->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    Model.setDataSet(nullptr);
    TLeaverRule::Remove(m_list, *m_employees);
}
