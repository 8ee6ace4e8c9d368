#include "DbConnection.h"
#include "DemoLogins.h"
#include "JOV_DataModule_Unit.h"
#include "RegisterScreenClasses.h"
#include "Schedule_Intf.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "ShownNodes.h"
#include "TShellNodeTable.h"
#include "TempFolder.h"
#include "TerminateRequest.h"
#include "TzrCommandLine.h"
#include "TzrStartup.h"
#include "WaitUntil.h"
#include "zrApplicationTag.h"
#include "zrGlobals.h"
#include "zrShell_Main.h"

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
#include <QTreeView>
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
        // QLineEdit keeps two pixels on either side of its text and one for the cursor.
        note(*edit, edit->displayText(),
             edit->fontMetrics().horizontalAdvance(edit->displayText()) + 1,
             edit->contentsRect().width() - margins.left() - margins.right() - 2 * frame - 4);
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
        hooks.createScheduler = [] {
            return std::make_unique<TzrScheduler>(QStringLiteral(JOV_PROGRAM_FOLDER));
        };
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

    // Opens the node as a click on the tree does; false when its screen does not show.
    static bool open(const QModelIndex& index) {
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        const int id = frmzrShell_Main->RazaVoda->idOf(index);
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        const bool shown = waitUntil("the node's screen", [&] {
            return frmzrShell_Main->Screen(id) != nullptr && frmzrShell_Main->CurrentNodeID() == id;
        });
        // The grids widen their columns once the rows are in.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return shown;
    }

    // The screen shown, checked and pictured as `picture`.
    void check(const QString& picture) {
        saveScreenshotUnder(*frmzrShell_Main, QStringLiteral("captions"), picture);
        EXPECT_EQ(cutTexts(*frmzrShell_Main), QStringList()) << picture.toStdString();
    }

    const TDateTime today = TDateTime::encodeDate(2026, 12, 16) + 0.4;
    TempFolder home;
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
