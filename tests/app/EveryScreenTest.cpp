#include "GridClicks.h"
#include "Screenshot.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "ShownNodes.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "admin/Parameters_Main.h"
#include "admin/Schedule_Resource_Configuration.h"
#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "db/DemoLogins.h"
#include "framework/server/TerminateRequest.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/DbConnection.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ScriptedDialogs.h"
#include "screens/JOV_frmPersons_Unit.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/zrShell_Main.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The text as it shows: a mnemonic's "&" takes no room.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString nameOf(const QWidget& widget) {
    return QString::fromLatin1(widget.metaObject()->className()) + u' ' +
           (widget.objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget.objectName());
}

// What of a window is cut: a header section, label, line edit (spin boxes and dates included) or
// list box shown whose text is wider than its room, each as "widget 'text' needs N, has M".
QStringList cutTexts(QWidget& window) {
    QStringList cut;
    const auto note = [&cut](const QWidget& widget, const QString& text, int needed, int room) {
        if (needed > room)
            cut << QStringLiteral("%1 '%2' needs %3, has %4")
                       .arg(nameOf(widget), text)
                       .arg(needed)
                       .arg(room);
    };
    for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int logical = 0; logical < header->count(); ++logical)
            if (!header->isSectionHidden(logical) && header->sectionSize(logical) > 0)
                note(*header, header->model()->headerData(logical, Qt::Horizontal).toString(),
                     header->sectionSizeHint(logical), header->sectionSize(logical));
    }
    // The values of the rows a grid shows, as its delegate measures them.
    for (QTreeView* rows : window.findChildren<QTreeView*>()) {
        if (!rows->isVisible() || !rows->model())
            continue;
        const QRect shown = rows->viewport()->rect();
        for (QModelIndex row = rows->indexAt(QPoint(1, 1)); row.isValid();
             row = rows->indexBelow(row)) {
            if (rows->visualRect(row).top() > shown.bottom())
                break;
            if (rows->isFirstColumnSpanned(row.row(), row.parent()))
                continue;
            for (int column = 0; column < rows->model()->columnCount(row.parent()); ++column) {
                const QModelIndex cell = row.siblingAtColumn(column);
                const QRect room = rows->visualRect(cell);
                if (rows->isColumnHidden(column) || room.width() <= 0 ||
                    cell.data().toString().isEmpty())
                    continue;
                QStyleOptionViewItem option;
                option.initFrom(rows->viewport());
                option.font = rows->font();
                option.fontMetrics = rows->fontMetrics();
                note(*rows, cell.data().toString(),
                     rows->itemDelegateForIndex(cell)->sizeHint(option, cell).width(),
                     room.width());
            }
        }
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
            Qt::mightBeRichText(label->text()))
            continue;
        const QString text =
            label->textFormat() == Qt::PlainText ? label->text() : shownText(label->text());
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int indent = label->indent() < 0 ? 0 : label->indent();
        note(*label, text, widest + indent, label->contentsRect().width() - 2 * label->margin());
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->displayText().isEmpty())
            continue;
        const QMargins margins = edit->textMargins();
        const int frame =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        // The buttons of the edit's own actions (QLineEdit::addAction) stand beside its text.
        QRect text = edit->contentsRect();
        for (const QToolButton* button :
             edit->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (button->isVisible() &&
                qstrcmp(button->metaObject()->className(), "QLineEditIconButton") == 0) {
                if (button->geometry().center().x() > text.center().x())
                    text.setRight(std::min(text.right(), button->geometry().left() - 1));
                else
                    text.setLeft(std::max(text.left(), button->geometry().right() + 1));
            }
        // QLineEdit keeps two pixels on either side of its text and one for the cursor.
        note(*edit, edit->displayText(),
             edit->fontMetrics().horizontalAdvance(edit->displayText()) + 1,
             text.width() - margins.left() - margins.right() - 2 * frame - 4);
    }
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (!box->isVisible() || box->isEditable() || box->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        option.currentText = box->currentText();
        option.subControls = QStyle::SC_All;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        const int icon =
            box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4;
        note(*box, box->currentText(),
             box->fontMetrics().horizontalAdvance(box->currentText()) + icon, field.width() - 2);
    }
    return cut;
}

// A view of a screen that only an action of its bars shows.
struct ActionView {
    const char* node;
    const char* action;
    DialogButton answer = DialogButton::No; // to a question the action asks
};

} // namespace

// The real program in process over the demo database, as each demo log-in opens it.
class EveryScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = (RegisterScreenClasses(), true);
        (void)registered;
    }
    void SetUp() override {
        sandbox = std::make_unique<SettingsSandbox>(today);
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        ServerLogon::createAdministrator(db->location());
        {
            DbConnection connection(db->location());
            DemoLogins::registerAll(connection, ServerLogon::AdminUser, ServerLogon::AdminPassword);
        }
        home.write(QStringLiteral("zrmb.ini"),
                   "[AppServer_Settings]\nConnectionType=dcom\n[DCOM_Configuration]\nDatabase=" +
                       db->location().text().toUtf8() + "\n[Razavoda]\na=Main\n");
        Application::setTag(0);
        TerminateRequest::Clear();
    }
    void TearDown() override {
        db.reset();
        sandbox.reset();
        Application::setTag(0);
        TerminateRequest::Clear();
    }

    int run(const QString& user, const std::function<void()>& inLoop) {
        TzrStartup::Hooks hooks;
        hooks.createGlobals = [this] { return std::make_unique<TGlobals>(home.path()); };
        hooks.createScheduler = [this] { return std::make_unique<TzrScheduler>(schedulerFolder); };
        hooks.createDataModule = [](QObject* owner, TdmZRMB& module) {
            return new TDM(owner, module, QStringLiteral(JOV_PROGRAM_FOLDER));
        };
        hooks.runMessageLoop = [&inLoop] {
            frmzrShell_Main->resize(1280, 800);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frmzrShell_Main));
            inLoop();
            return 7;
        };
        return TzrStartup(qApp,
                          TzrCommandLine::parse({"-login", user, ServerLogon::AdminPassword}, {}),
                          hooks)
            .Run();
    }

    // Lets the grids widen their columns to what they show now.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Opens the node as a click on the tree does; false when its screen does not show.
    static bool open(const QModelIndex& index) {
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        const int id = frmzrShell_Main->RazaVoda->idOf(index);
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        const bool shown = waitUntil("the node's screen", [&] {
            return frmzrShell_Main->Screen(id) != nullptr && frmzrShell_Main->CurrentNodeID() == id;
        });
        // The details a screen's timers show a moment after a row is focused, then the grids
        // widening their columns once the rows are in.
        if (auto* screen = dynamic_cast<QWidget*>(frmzrShell_Main->Screen(id)))
            waitUntil("the screen's details", [screen] {
                const QList<QTimer*> timers = screen->findChildren<QTimer*>();
                return std::none_of(timers.begin(), timers.end(), [](const QTimer* timer) {
                    return timer->isSingleShot() && timer->isActive();
                });
            });
        settle();
        return shown;
    }

    // The screen of the node of that name, opened as a click on the tree does.
    template <typename TScreen> static TScreen* openNode(const QString& name) {
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        tree.expandAll();
        for (const QModelIndex& index : shownNodes(tree))
            if (index.data().toString() == name && open(index))
                return dynamic_cast<TScreen*>(
                    frmzrShell_Main->Screen(frmzrShell_Main->CurrentNodeID()));
        ADD_FAILURE() << "no node " << name.toStdString();
        return nullptr;
    }
    // The list item of a cell picked as the user picks it: a double-click opens the cell's list,
    // the item's first letters choose it and Enter takes it.
    static void pick(Grid& grid, int row, const char* field, const QString& item) {
        const QModelIndex cell = grid.cell(row, QString::fromLatin1(field));
        clickCell(grid, row, field);
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {},
                           grid.view()->visualRect(cell).center());
        auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr) << "the cell's list is open";
        QTest::keyClicks(list, item.left(2));
        ASSERT_EQ(list->currentText(), item);
        QTest::keyClick(list, Qt::Key_Return);
    }

    // The screen shown, checked and pictured as `picture`.
    void check(const QString& picture) {
        saveScreenshotUnder(*frmzrShell_Main, QStringLiteral("captions"), picture);
        EXPECT_EQ(cutTexts(*frmzrShell_Main), QStringList()) << picture.toStdString();
    }

    const TDateTime today = TDateTime::encodeDate(2026, 12, 16) + 0.4;
    TempFolder home;
    // Where the scheduler reads its settings from.
    QString schedulerFolder = QStringLiteral(JOV_PROGRAM_FOLDER);
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<ServerTestDatabase> db;
};

// Every screen each demo log-in opens, and the views its bars switch to, shows every caption,
// header and value whole.
TEST_F(EveryScreen, ShowsItsCaptionsHeadersAndValuesWhole) {
    const ActionView views[] = {
        {"Audit", "FULL_AUDIT"},
        {"Approve Absence", "act_DAYS_HOURS"},
        {"Employees", "DELETE_EMPLOYEE_DETAIL"},
    };
    sandbox->dialogs().answerAlways(QStringLiteral("Would you like to save changes?"),
                                    DialogButton::No);
    for (const char* user : {"mmurphy", "skelly"}) {
        SCOPED_TRACE(user);
        int checked = 0;
        const int exitCode = run(QString::fromLatin1(user), [&] {
            QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
            tree.expandAll();
            for (const QModelIndex& index : shownNodes(tree)) {
                const QString node = index.data().toString();
                SCOPED_TRACE(node.toStdString());
                if (!open(index))
                    continue;
                check(QString::fromLatin1(user) + u'.' + node);
                ++checked;
                QWidget* screen = dynamic_cast<QWidget*>(
                    frmzrShell_Main->Screen(frmzrShell_Main->CurrentNodeID()));
                for (const ActionView& view : views) {
                    if (node != QLatin1String(view.node) || !screen)
                        continue;
                    auto* action = screen->findChild<QAction*>(QString::fromLatin1(view.action));
                    if (!action || !action->isEnabled())
                        continue;
                    sandbox->dialogs().answerNext(view.answer);
                    action->trigger();
                    QCoreApplication::processEvents();
                    QCoreApplication::processEvents();
                    check(QString::fromLatin1(user) + u'.' + node + u'.' +
                          QString::fromLatin1(view.action));
                }
            }
        });
        EXPECT_EQ(exitCode, 7);
        EXPECT_GT(checked, 5);
    }
}

// Someone who only looks around is asked nothing: no screen of any demo log-in, left untouched for
// the next node, asks to save.
TEST_F(EveryScreen, LeftUntouchedAsksNothing) {
    for (const char* user : {"admin", "mmurphy", "swalsh", "bmccarthy", "skelly"}) {
        SCOPED_TRACE(user);
        QStringList asked;
        const int exitCode = run(QString::fromLatin1(user), [&] {
            QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
            tree.expandAll();
            const QList<QModelIndex> nodes = shownNodes(tree);
            // Each node, then the first again, so that the last one is left too.
            for (const QModelIndex& index : nodes + nodes.mid(0, 1)) {
                const qsizetype before = sandbox->dialogs().asked().size();
                open(index);
                for (qsizetype i = before; i < sandbox->dialogs().asked().size(); ++i)
                    asked << index.data().toString() + QStringLiteral(": ") +
                                 sandbox->dialogs().asked()[i].text;
            }
        });
        EXPECT_EQ(exitCode, 7);
        EXPECT_EQ(asked, QStringList());
    }
}

// The week view of a resource of the demo, its time slots set and a kind picked in a cell of
// each day as the user picks it, saved, and shown again after another resource: every kind shows
// whole, also under a weekday narrower than it.
TEST_F(EveryScreen, TheResourceWeekViewShowsThePickedKindsWhole) {
    // The demo's resources are the application's.
    TempFolder scheduler;
    scheduler.write(QStringLiteral("zrSchedule.ini"), "[zrSchedule_Data]\nContext=JOV\n");
    schedulerFolder = scheduler.path();
    const int exitCode = run(QStringLiteral("mmurphy"), [&] {
        auto* screen = openNode<TfrmSchedule_Resource_Configuration>(QStringLiteral("Resources"));
        ASSERT_NE(screen, nullptr);
        ASSERT_GT(screen->FocusedResourceID(), 0);
        screen->Action_SetTimeSlots->trigger();
        for (int day = 1; day <= 7; ++day)
            if (Grid* week = screen->WeekGrid(day); week->model()->rowCount() > 0)
                pick(*week, 0, "TimeMaskTypeID", QStringLiteral("Available"));
        settle();
        check(QStringLiteral("Resources.kinds picked"));
        // Each day changed is asked about, and saved.
        screen->Action_SaveTimeSlotChanges->trigger();
        settle();
        check(QStringLiteral("Resources.kinds saved"));
        Grid& resources = *screen->dxResources;
        const int shown = resources.model()->currentRow();
        for (const int row : {shown + 1, shown}) {
            clickCell(resources, row, "ResourceName");
            settle();
        }
        check(QStringLiteral("Resources.shown again"));
    });
    EXPECT_EQ(exitCode, 7);
}

// "&Delete" on an employee, answered Yes, reads the list again: its headers show whole.
TEST_F(EveryScreen, ParametersShowARowAddedWhole) {
    const int exitCode = run(QStringLiteral("admin"), [&] {
        auto* screen = openNode<TfrmParameters_Main>(QStringLiteral("Parameters"));
        ASSERT_NE(screen, nullptr);
        QTreeView& catalogue = *screen->cxTreeViewSideMenu;
        catalogue.expandAll();
        const QModelIndexList departments = catalogue.model()->match(
            catalogue.model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Departments"), 1,
            Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(departments.size(), 1);
        QTest::mouseClick(catalogue.viewport(), Qt::LeftButton, {},
                          catalogue.visualRect(departments.first()).center());
        screen->actAddParam->trigger();
        settle();
        check(QStringLiteral("Parameters.after Add"));
    });
    EXPECT_EQ(exitCode, 7);
}

TEST_F(EveryScreen, EmployeesShowTheirListWholeAfterADelete) {
    const int exitCode = run(QStringLiteral("mmurphy"), [&] {
        auto* screen = openNode<TJOV_frmPersons>(QStringLiteral("Employees"));
        ASSERT_NE(screen, nullptr);
        Grid& list = *screen->cxEmp_List;
        clickCell(list, list.model()->rowCount() - 1, "EMP_NUM");
        const int employees = list.model()->rowCount();
        sandbox->dialogs().answerNext(DialogButton::Yes);
        screen->DELETE_EMPLOYEE_DETAIL->trigger();
        ASSERT_EQ(list.model()->rowCount(), employees - 1);
        ASSERT_TRUE(waitUntil("the next employee's details",
                              [screen] { return !screen->Timer->isActive(); }));
        settle();
        check(QStringLiteral("Employees.after a delete"));
    });
    EXPECT_EQ(exitCode, 7);
}
