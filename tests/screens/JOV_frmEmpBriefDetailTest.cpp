/*
 * Tests how the employee-brief form lends its pieces to other screens. The brief panels go to a
 * host through ShowPanel and ShowPanel2, and the week navigator goes through ShowWeekPanel. They
 * come back to the form through HidePanel or when the host is destroyed. A test host stands in for
 * a shell screen and records each refresh the navigator asks for, together with the data module's
 * week at that moment. The fixture builds one form per test over the shared data module and fixes
 * the active year, so the week steps run over a year of 53 weeks. The group tree is checked as a
 * drop-down list, with screenshots and label-width checks covering layout.
 */
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "framework/settings/zrLogFile.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/DataSetTreeModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "screens/TEmpBriefPanel.h"
#include "screens/common/TSecGroupTree.h"
#include "zrShell/zrShell_Form.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Builds a date-only TDateTime, so expected week bounds compare equal to the data module's
// Week_Start and Week_End.
TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// A screen with a top panel for the brief panel and a side panel for the week navigator; its
// form-level action counts the refreshes the navigator asks for.
class TTestHost : public TzrShellForm {
public:
    // Gives the shell form no parent and an empty caption. The two areas carry object names that
    // ShowPanel logs, and the debug-log test looks for panEmpBriefDetails there. Assigning
    // actRefresh_ALL to Action is what lets the navigator refresh this host; one test clears
    // Action to show that nothing is triggered without it.
    TTestHost(const QString& name, TDM& DataModule) : TzrShellForm(nullptr, QString(), DataModule) {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        panEmpBriefDetails = new QWidget(this);
        panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
        panWeek = new QFrame(this);
        panWeek->setObjectName(QStringLiteral("panWeek"));
        layout->addWidget(panEmpBriefDetails);
        layout->addWidget(panWeek);
        layout->addStretch();
        actRefresh_ALL = new QAction(this);
        // Copies the week at the moment of the trigger, so each entry holds the bounds the
        // navigator set before it asked; tests read weeks.last() for the week the host would load.
        connect(actRefresh_ALL, &QAction::triggered, this, [this] {
            ++refreshes;
            weeks.append({DM->Week_Start, DM->Week_End});
        });
        Action = actRefresh_ALL;
    }

    QWidget* panEmpBriefDetails;
    QFrame* panWeek;
    QAction* actRefresh_ALL;
    // Counts every trigger, including steps that left the week where it was.
    int refreshes = 0;
    // One pair per refresh, in trigger order: the data module's week start and end.
    QList<std::pair<TDateTime, TDateTime>> weeks;
};

// Gives each test a fresh brief form built on a reference to the data module; TearDown releases
// the form before the base fixture tears down.
class EmpBriefDetail : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Returns early so that a skipped test builds no form and sets no year on the data module.
        if (IsSkipped())
            return;
        form = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        // 2026 starts on a Thursday and has an ISO week 53.
        dm->Year_Active_Start = day(2026, 1, 1);
        dm->Year_Active_End = day(2026, 12, 31);
    }
    void TearDown() override {
        form.reset();
        DataModuleTest::TearDown();
    }

    // Opens the debug log file that TzrLogFile resolves for the current moment. An unreadable file
    // yields an empty string, so a count taken from it is zero.
    QString debugLog() const {
        QFile file(TzrLogFile(TzrLogFile::Kind::Debug, globals->HomeFolder, globals->DebugFile)
                       .PathFor(now()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Looks the DBLabel up by object name, which is the field it shows; every field named must
    // have such a label.
    static QString text(const TEmpBriefPanel& panel, const char* field) {
        return panel.findChild<DBLabel*>(QString::fromLatin1(field))->text();
    }
    // DisplayText is the field's formatted text, so comparing labels with it checks they use the
    // dataset's formatting and not the raw value.
    static QString value(TClientDataSet& dataSet, const char* field) {
        return dataSet.FieldByName(QString::fromLatin1(field))->DisplayText();
    }
    // No caption or value of the widget is cut off.
    static void expectNoLabelCut(QWidget& widget) {
        for (const QLabel* label : widget.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            // A label narrower than its size hint clips its text; the trace names the failing
            // label.
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
    }

    std::unique_ptr<TJOV_frmEmpBriefDetail> form;
};

// Loads employee 9 into the brief dataset and 1 into the view dataset, lends one panel each to the
// host's two areas, then checks that each listed label shows its dataset's display text.
TEST_F(EmpBriefDetail, panEmpBriefDetailsShowTheirEmployees) {
    ASSERT_TRUE(dm->Get_Brief_Emp_Details(9));
    ASSERT_TRUE(dm->Get_Brief_Emp_Details_View(1));
    TTestHost host(QStringLiteral("frmHost"), *dm);
    auto* second = new QWidget(&host);
    host.layout()->addWidget(second);
    form->ShowPanel(host.panEmpBriefDetails);
    form->ShowPanel2(second);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    struct Case {
        TEmpBriefPanel* panel;
        TClientDataSet& dataSet;
        const char* surname;
    };
    // Each panel is bound to its own dataset: the first panel to cDS_Brief_Emp_Details, the second
    // to the view.
    const Case cases[] = {{form->panEmpBriefDetails, dm->cDS_Brief_Emp_Details, "McCarthy"},
                          {form->panEmpBriefDetails2, dm->cDS_Brief_Emp_Details_View, "Murphy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel->objectName().toStdString());
        EXPECT_EQ(text(*c.panel, "SURNAME"), QString::fromLatin1(c.surname));
        for (const char* field :
             {"EMP_NUM", "START_DATE", "SURNAME", "DESCRIPT", "FIRSTNAME", "DEPT_DESC"}) {
            SCOPED_TRACE(field);
            EXPECT_FALSE(text(*c.panel, field).isEmpty());
            EXPECT_EQ(text(*c.panel, field), value(c.dataSet, field));
        }
        EXPECT_TRUE(c.panel->isVisible());
    }
    // Ten characters are a two-digit day and month and a four-digit year with two separators.
    EXPECT_EQ(text(*form->panEmpBriefDetails, "START_DATE").size(), 10) << "dd/mm/yyyy";

    // Another employee: the panel follows its dataset.
    ASSERT_TRUE(dm->Get_Brief_Emp_Details(4));
    EXPECT_EQ(text(*form->panEmpBriefDetails, "SURNAME"), QStringLiteral("Byrne"));
    QCoreApplication::processEvents(); // the layouts follow the new texts
    expectNoLabelCut(host);
    saveScreenshot(host);

    // Closing the dataset empties the labels instead of leaving the last employee on show.
    dm->cDS_Brief_Emp_Details.Close();
    EXPECT_TRUE(text(*form->panEmpBriefDetails, "SURNAME").isEmpty());
}

// The panel is a single widget, so lending it to a second host takes it from the first one.
TEST_F(EmpBriefDetail, panEmpBriefDetailsHasOneHostAtATime) {
    TTestHost first(QStringLiteral("frmFirst"), *dm);
    TTestHost second(QStringLiteral("frmSecond"), *dm);
    TEmpBriefPanel* panel = form->panEmpBriefDetails;
    EXPECT_EQ(panel->parentWidget(), form.get());

    form->ShowPanel(first.panEmpBriefDetails);
    EXPECT_EQ(panel->parentWidget(), first.panEmpBriefDetails);
    // The host area starts with no layout; this check relies on ShowPanel giving it one and
    // putting the panel first, at index 0.
    EXPECT_EQ(first.panEmpBriefDetails->layout()->indexOf(panel), 0);

    form->ShowPanel(second.panEmpBriefDetails);
    EXPECT_EQ(panel->parentWidget(), second.panEmpBriefDetails);
    EXPECT_TRUE(first.panEmpBriefDetails->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(first.panEmpBriefDetails->layout()->count(), 0) << "the first host is empty";

    // Into the panel it already sits in: nothing changes, but the lines are written.
    const int lines = int(debugLog().count(QStringLiteral("ShowPanel")));
    form->ShowPanel(second.panEmpBriefDetails);
    EXPECT_EQ(panel->parentWidget(), second.panEmpBriefDetails);
    EXPECT_EQ(second.panEmpBriefDetails->layout()->count(), 1);
    const QString log = debugLog();
    EXPECT_EQ(log.count(QStringLiteral("ShowPanel")), lines + 1);
    // Both names read panEmpBriefDetails, because the host area and the panel's current parent are
    // the same widget.
    EXPECT_TRUE(log.contains(QStringLiteral("aDestPanel - panEmpBriefDetails")));
    EXPECT_TRUE(log.contains(QStringLiteral("panEmpBriefDetails.parent - panEmpBriefDetails")));

    // Giving back only takes what sits in the panel named.
    form->ShowPanel2(first.panEmpBriefDetails);
    // The first host now holds only the second panel, so HidePanel there returns
    // panEmpBriefDetails2 to the form and leaves the first panel in the second host.
    form->HidePanel(first.panEmpBriefDetails);
    EXPECT_EQ(form->panEmpBriefDetails2->parentWidget(), form.get());
    EXPECT_EQ(panel->parentWidget(), second.panEmpBriefDetails);
    form->HidePanel(second.panEmpBriefDetails);
    EXPECT_EQ(panel->parentWidget(), form.get());
}

// Destroying a host that holds the brief panel and the navigator does not take them with it. Both
// return to the form, and the panel can be lent again.
TEST_F(EmpBriefDetail, AHostThatGoesGivesThePiecesBack) {
    {
        TTestHost host(QStringLiteral("frmGone"), *dm);
        form->ShowPanel(host.panEmpBriefDetails);
        form->ShowWeekPanel(host.panWeek);
    }
    EXPECT_EQ(form->panEmpBriefDetails->parentWidget(), form.get());
    EXPECT_EQ(form->panWeekChange->parentWidget(), form.get());
    TTestHost next(QStringLiteral("frmNext"), *dm);
    form->ShowPanel(next.panEmpBriefDetails);
    EXPECT_EQ(form->panEmpBriefDetails->parentWidget(), next.panEmpBriefDetails);
}

// Steps the navigator through the year's ends. Week 1 is the year's first four days, Thursday to
// Sunday. The next week is Monday to Sunday. Week 53 runs from its Monday to Year_Active_End, four
// days later.
TEST_F(EmpBriefDetail, panWeekChangeMovesTheHostsWeek) {
    TTestHost host(QStringLiteral("frmWeekHost"), *dm);
    dm->Week_Start = day(2026, 1, 1);
    dm->Week_End = day(2026, 1, 4);
    form->ShowWeekPanel(host.panWeek);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(form->panWeekChange->parentWidget(), host.panWeek);
    // The label reads the number then ".week"; the menu's first entry has a leading space that the
    // label lacks.
    EXPECT_EQ(form->WeekNumber->text(), QStringLiteral("1 .week"));
    EXPECT_EQ(form->FromD->date(), QDate(2026, 1, 1));
    EXPECT_EQ(form->toD->date(), QDate(2026, 1, 4));
    // There are 53 entries because the active year starts and ends on a Thursday, so its last four
    // days form a 53rd week.
    EXPECT_EQ(form->WeekMenu->actions().size(), 53);
    EXPECT_EQ(form->WeekMenu->actions().first()->text(), QStringLiteral(" 1 .week"));
    QCoreApplication::processEvents();
    expectNoLabelCut(*form->panWeekChange);
    saveScreenshot(host);

    // No week before the first: the dates stay, yet the host refreshes.
    form->spPrev->click();
    // Even a step that cannot move triggers the host's action once.
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(form->FromD->date(), QDate(2026, 1, 1));
    EXPECT_EQ(host.weeks.last(), std::make_pair(day(2026, 1, 1), day(2026, 1, 4)));

    form->spNext->click();
    // Next from week 1 gives the first full Monday-to-Sunday week.
    EXPECT_EQ(form->WeekNumber->text(), QStringLiteral("2 .week"));
    EXPECT_EQ(host.weeks.last(), std::make_pair(day(2026, 1, 5), day(2026, 1, 11)));

    // The last week from the menu, cut at the year's end.
    form->WeekMenu->actions().last()->trigger();
    EXPECT_EQ(form->WeekNumber->text(), QStringLiteral("53 .week"));
    // The last week ends at Year_Active_End, not on its Sunday.
    EXPECT_EQ(host.weeks.last(), std::make_pair(day(2026, 12, 28), day(2026, 12, 31)));
    form->spNext->click();
    // Four refreshes: Previous, Next, the menu pick, and this Next at the last week, which stays
    // put.
    EXPECT_EQ(host.refreshes, 4);
    EXPECT_EQ(host.weeks.last(), std::make_pair(day(2026, 12, 28), day(2026, 12, 31)));

    // Typed dates go to the data module as they stand.
    form->FromD->setDate(QDate(2026, 7, 9));
    form->toD->setDate(QDate(2026, 7, 2));
    form->btnChangeWeek->click();
    // A From date after the To date is passed on unchanged; the order is neither swapped nor
    // refused.
    EXPECT_EQ(host.weeks.last(), std::make_pair(day(2026, 7, 9), day(2026, 7, 2)));
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" SetWeekNum ")));
}

// Clicks reach only the host that holds the navigator now, and only through that host's Action.
TEST_F(EmpBriefDetail, ChangeWeekRunsTheActionOfItsHostOnly) {
    TTestHost host(QStringLiteral("frmWeekHost"), *dm);
    // On the brief form itself there is no host to tell.
    form->FromD->setDate(QDate(2026, 3, 2));
    form->btnChangeWeek->click();
    // With no host, the typed From date still becomes the data module's week start.
    EXPECT_EQ(dm->Week_Start, day(2026, 3, 2));

    form->ShowWeekPanel(host.panWeek);
    // A screen without a form-level action refreshes nothing either.
    host.Action = nullptr;
    form->btnChangeWeek->click();
    EXPECT_EQ(host.refreshes, 0);
    host.Action = host.actRefresh_ALL;

    form->ShowWeekPanel(host.panWeek);
    form->btnChangeWeek->click();
    EXPECT_EQ(host.refreshes, 1);
    // Another host takes the navigator: the first no longer hears of changes.
    TTestHost other(QStringLiteral("frmOther"), *dm);
    form->ShowWeekPanel(other.panWeek);
    form->btnChangeWeek->click();
    // The first host stays at one refresh: the click went to the host that took the navigator.
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(other.refreshes, 1);
}

// The tree gets no rows until it is given dsSecGroup. Then it nests groups under their parents:
// two top offices, the first with three children, the second of which holds IT.
TEST_F(EmpBriefDetail, cxDBTreeList_Group_IDIsAGroupEditorsDropDown) {
    ASSERT_TRUE(dm->Get_Sec_Group_List());
    TSecGroupTree* tree = form->cxDBTreeList_Group_ID;
    EXPECT_EQ(tree->model()->rowCount(), 0) << "no data source of its own";
    tree->setDataSource(&dm->dsSecGroup);

    const auto* model = tree->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Head Office"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Cork Office"));
    const QModelIndex head = model->index(0, 0);
    ASSERT_EQ(model->rowCount(head), 3);
    const QModelIndex operations = model->index(1, 0, head);
    EXPECT_EQ(operations.data().toString(), QStringLiteral("Operations"));
    EXPECT_EQ(model->index(0, 0, operations).data().toString(), QStringLiteral("IT"));

    // The drop-down of a pop-up editor: Enter and a double-click close it.
    QWidget editor;
    editor.setObjectName(QStringLiteral("cxGroup_ID"));
    // A Qt::Popup frame whose parent is named cxGroup_ID stands in for the group editor's
    // drop-down.
    QFrame popup(&editor, Qt::Popup);
    auto* layout = new QVBoxLayout(&popup);
    layout->addWidget(tree);
    editor.show();
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // Focusing group ID 5 selects IT; Down then moves to the row whose ID is 4 and leaves the
    // pop-up open.
    tree->setFocusedGroupID(5);
    EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("IT"));
    saveScreenshot(popup);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_TRUE(popup.isVisible()) << "other keys move in the tree";
    EXPECT_EQ(tree->FocusedGroupID().toInt(), 4);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(popup.isVisible());

    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    const QRect item = tree->visualRect(tree->currentIndex());
    // A double-click as the mouse gives it: the first click, then the second one's events.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_FALSE(popup.isVisible());

    // Outside a pop-up window Enter is the tree's own; a host that goes gives the tree back.
    {
        QWidget plain;
        auto* plainLayout = new QVBoxLayout(&plain);
        plainLayout->addWidget(tree);
        plain.show();
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_TRUE(plain.isVisible());
    }
    // Destroying the plain widget hands the tree back to the form instead of deleting it.
    EXPECT_EQ(tree->parentWidget(), form.get());

    // The tree follows its list.
    dm->cDS_SecGroup.First();
    dm->cDS_SecGroup.Delete();
    // Deleting the first top row leaves its three children and the other office as four top nodes.
    EXPECT_EQ(model->rowCount(), 4) << "Head Office's groups become top nodes";
}

} // namespace
