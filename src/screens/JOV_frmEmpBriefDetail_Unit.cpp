/*
 * Keeps one set of shared widgets in its own vertical layout and lends them to other screens: two
 * employee brief panels, a week navigator and a security-group tree. placeInto moves a piece into
 * a host panel's layout. The event filter on each piece sees every change of parent and watches
 * the new host's destruction, so a piece goes back to the form's layout instead of being freed
 * with its host. The week navigator's state lives in a TWeekNavigatorModel bounded by the data
 * module's active year. Its arrows, menu and button write the chosen dates to the data module and
 * tell the nearest IWeekHost ancestor.
 */
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/ui/DateTimeEdit.h"
#include "screens/TEmpBriefPanel.h"
#include "screens/common/TSecGroupTree.h"
#include "zrShell/IWeekHost.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at that instance.
TJOV_frmEmpBriefDetail* JOV_frmEmpBriefDetail = nullptr;

namespace {

DateTimeEdit* dateEditor(const QString& name, QWidget* parent) {
    auto* editor = new DateTimeEdit(DateTimeEdit::Kind::Date, parent);
    editor->setObjectName(name);
    return editor;
}

QToolButton* weekButton(const QString& name, Qt::ArrowType arrow, const QString& hint,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

} // namespace

TJOV_frmEmpBriefDetail::TJOV_frmEmpBriefDetail(TDM& DataModule, QWidget* parent)
    : QWidget(parent), m_dm(DataModule), m_home(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("JOV_frmEmpBriefDetail"));
    JOV_frmEmpBriefDetail = this;
    panEmpBriefDetails =
        new TEmpBriefPanel(QStringLiteral("panEmpBriefDetails"), &m_dm.dsBrief_Emp_Details, this);
    panEmpBriefDetails2 = new TEmpBriefPanel(QStringLiteral("panEmpBriefDetails2"),
                                             &m_dm.dsBrief_Emp_Details_View, this);
    panWeekChange = createWeekPanel();
    cxDBTreeList_Group_ID = new TSecGroupTree(this);
    cxDBTreeList_Group_ID->setObjectName(QStringLiteral("cxDBTreeList_Group_ID"));
    // Each piece starts in the form's own layout. The filter is installed after that, and a move
    // back to the form is never watched.
    for (QWidget* piece : pieces()) {
        m_home->addWidget(piece);
        piece->installEventFilter(this);
    }
}

TJOV_frmEmpBriefDetail::~TJOV_frmEmpBriefDetail() {
    if (JOV_frmEmpBriefDetail == this)
        JOV_frmEmpBriefDetail = nullptr;
    // The form owns its pieces wherever they are shown.
    for (const QMetaObject::Connection& watch : std::as_const(m_hostWatch))
        disconnect(watch);
    // Pieces still parented to the form are freed by QWidget's own destructor; only those sitting
    // in another host are deleted here.
    for (QWidget* piece : pieces())
        if (piece->parentWidget() != this)
            delete piece;
}

std::array<QWidget*, 4> TJOV_frmEmpBriefDetail::pieces() const {
    return {panEmpBriefDetails, panEmpBriefDetails2, panWeekChange, cxDBTreeList_Group_ID};
}

QFrame* TJOV_frmEmpBriefDetail::createWeekPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panWeekChange"));
    auto* layout = new QVBoxLayout(panel);

    auto* frame = new QFrame(panel);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* weekRow = new QHBoxLayout(frame);
    spPrev =
        weekButton(QStringLiteral("spPrev"), Qt::LeftArrow, QStringLiteral("Previous Week"), frame);
    // Placeholder caption, replaced as soon as SetWeekNum accepts a date.
    WeekNumber = new QLabel(QStringLiteral("27. week"), frame);
    WeekNumber->setObjectName(QStringLiteral("WeekNumber"));
    WeekNumber->setAlignment(Qt::AlignCenter);
    WeekNumber->setToolTip(QStringLiteral("Right click to change week"));
    WeekNumber->setContextMenuPolicy(Qt::CustomContextMenu);
    spNext =
        weekButton(QStringLiteral("spNext"), Qt::RightArrow, QStringLiteral("Next Week"), frame);
    weekRow->addWidget(spPrev);
    weekRow->addWidget(WeekNumber, 1);
    weekRow->addWidget(spNext);
    layout->addWidget(frame);

    auto* dates = new QHBoxLayout;
    FromD = dateEditor(QStringLiteral("FromD"), panel);
    toD = dateEditor(QStringLiteral("toD"), panel);
    dates->addWidget(FromD);
    dates->addWidget(toD);
    layout->addLayout(dates);

    btnChangeWeek = new QPushButton(QStringLiteral("Change Week"), panel);
    btnChangeWeek->setObjectName(QStringLiteral("btnChangeWeek"));
    btnChangeWeek->setToolTip(QStringLiteral("Change Week"));
    layout->addWidget(btnChangeWeek);
    layout->addStretch();

    WeekMenu = new QMenu(panel);
    WeekMenu->setObjectName(QStringLiteral("WeekMenu"));
    connect(WeekNumber, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { WeekMenu->popup(WeekNumber->mapToGlobal(at)); });
    connect(spPrev, &QToolButton::clicked, this, &TJOV_frmEmpBriefDetail::spPrevClick);
    connect(spNext, &QToolButton::clicked, this, &TJOV_frmEmpBriefDetail::spNextClick);
    connect(btnChangeWeek, &QPushButton::clicked, this,
            &TJOV_frmEmpBriefDetail::btnChangeWeekClick);
    return panel;
}

void TJOV_frmEmpBriefDetail::placeInto(QWidget* piece, QWidget* host, Qt::Alignment alignment) {
    // Already in this host: it is only shown again, and its place in the layout is kept.
    if (piece->parentWidget() == host) {
        piece->show();
        return;
    }
    auto* layout = qobject_cast<QBoxLayout*>(host->layout());
    // A host with no layout gets a margin-less vertical one. A host whose layout is not a box
    // layout gets the piece appended, and the alignment is ignored.
    if (!layout && !host->layout()) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (layout)
        layout->insertWidget(0, piece, 0, alignment);
    else
        host->layout()->addWidget(piece);
    piece->show();
}

void TJOV_frmEmpBriefDetail::takeBack(QWidget* piece) {
    // Appending to the form's layout reparents the piece to the form. This runs from the host's
    // destroyed signal, before the host frees its children.
    m_home->addWidget(piece);
}

// A host that goes gives the piece back instead of taking it along: a widget tells of its end
// before it frees its children. Screens also borrow a piece by parenting it themselves (the
// group tree as a drop-down), so every new parent is watched.
bool TJOV_frmEmpBriefDetail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        auto* piece = static_cast<QWidget*>(watched);
        // take returns an empty connection when the piece had no watch; disconnecting that does
        // nothing.
        disconnect(m_hostWatch.take(piece));
        QWidget* host = piece->parentWidget();
        // A piece with no parent, or one back in the form, leaves no watch behind.
        if (host && host != this)
            m_hostWatch.insert(piece, connect(host, &QObject::destroyed, this,
                                              [this, piece] { takeBack(piece); }));
    }
    return QWidget::eventFilter(watched, event);
}

void TJOV_frmEmpBriefDetail::ShowPanel(QWidget* aDestPanel) {
    Globals->DebugLog({this}, QStringLiteral("TJOV_frmEmpBriefDetail - ShowPanel "), QString());
    Globals->DebugLog({this}, QStringLiteral("aDestPanel - ") + aDestPanel->objectName(),
                      QString());
    if (QWidget* parent = panEmpBriefDetails->parentWidget())
        Globals->DebugLog({this},
                          QStringLiteral("panEmpBriefDetails.parent - ") + parent->objectName(),
                          QString());
    // Already in aDestPanel: nothing is moved.
    if (panEmpBriefDetails->parentWidget() == aDestPanel)
        return;
    placeInto(panEmpBriefDetails, aDestPanel, Qt::AlignTop);
}

void TJOV_frmEmpBriefDetail::ShowPanel2(QWidget* aDestPanel) {
    placeInto(panEmpBriefDetails2, aDestPanel, Qt::AlignTop);
}

void TJOV_frmEmpBriefDetail::HidePanel(QWidget* aPanel) {
    // The piece is not hidden but moved back into the form, which itself is never shown.
    if (panEmpBriefDetails->parentWidget() == aPanel)
        takeBack(panEmpBriefDetails);
    else if (panEmpBriefDetails2->parentWidget() == aPanel)
        takeBack(panEmpBriefDetails2);
}

void TJOV_frmEmpBriefDetail::ShowWeekPanel(QWidget* aDestPanel) {
    // The menu is rebuilt on every show because the data module's active year may have changed
    // since the last one.
    FillWeekMenu();
    placeInto(panWeekChange, aDestPanel, {});
    SetWeekNum(m_dm.Week_Start);
}

void TJOV_frmEmpBriefDetail::SetWeekNum(TDateTime Date) {
    Globals->StopWatch.Restart();
    // The year is set again before each computation so the week is cut to the data module's
    // current active year.
    m_week.SetActiveYear(m_dm.Year_Active_Start, m_dm.Year_Active_End);
    if (!m_week.SetWeekNum(Date))
        return;
    WeekNumber->setText(m_week.Caption());
    FromD->setDate(m_week.FromDate().toDate());
    toD->setDate(m_week.ToDate().toDate());
    Globals->StopWatch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" SetWeekNum "), Globals->StopWatch.ElapsedText());
}

void TJOV_frmEmpBriefDetail::FillWeekMenu() {
    // The old actions belong to the menu and go with it, and their connections go with them.
    WeekMenu->clear();
    m_week.SetActiveYear(m_dm.Year_Active_Start, m_dm.Year_Active_End);
    for (const auto& item : m_week.WeekMenuItems()) {
        QAction* action = WeekMenu->addAction(item.Caption);
        action->setData(item.Tag);
        // The tag is captured by value, so each action reports its own item even after the loop
        // moves on.
        connect(action, &QAction::triggered, this, [this, tag = item.Tag] { WeekMenuClick(tag); });
    }
}

void TJOV_frmEmpBriefDetail::WeekMenuClick(int Tag) {
    SetWeekNum(TDateTime(Tag));
    // Clicking the button sends the chosen week down the same path as a manual change: the dates
    // are stored and the host is told.
    btnChangeWeek->click();
}

// The host reloads even when the week did not move (the first or last week of the year).
void TJOV_frmEmpBriefDetail::spPrevClick() {
    SetWeekNum(m_week.PreviousWeekDate());
    btnChangeWeek->click();
}

void TJOV_frmEmpBriefDetail::spNextClick() {
    SetWeekNum(m_week.NextWeekDate());
    btnChangeWeek->click();
}

// The dates are taken as the user left them.
void TJOV_frmEmpBriefDetail::btnChangeWeekClick() {
    m_dm.Week_Start = TDateTime::fromDate(FromD->date());
    m_dm.Week_End = TDateTime::fromDate(toD->date());
    // Walks up from the navigator to the first ancestor that is an IWeekHost and tells only that
    // one. The walk stops at a window boundary, so a host in another window is never told.
    for (QWidget* holder = panWeekChange->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto* host = dynamic_cast<IWeekHost*>(holder)) {
            host->WeekChanged();
            return;
        }
        if (holder->isWindow())
            return;
    }
}
