/*
 * Checks the profile matrix screen, where each row is a profile and each Boolean field a
 * permission code of the application. The tests tick fields, save with Save_Profile or answer a
 * save question, then read SysSecGroupAccess, SysSecGroups and the audit rows back. permissions
 * lists the Boolean fields in field order, goTo moves to a profile by group code, tick edits and
 * posts one field so the change stays pending, and stored returns the codes a group holds in the
 * store in the same order. The parameterised suite repeats the save-question cases on each server
 * deployment.
 */
#include "admin/JOV_frmSec_User_Profiles_Unit.h"

#include "ScreenOnDeployment.h"
#include "SecurityAdministrator.h"
#include "platform/data/TField.h"

#include <QAction>

#include <functional>

namespace {

// The demo's profiles Administrator (1), Manager (2) and Employee (3) against the application's
// permission codes.
class UserProfiles : public SecurityScreen<TJOV_frmSec_User_Profiles> {
protected:
    TClientDataSet& matrix() const { return screen->Matrix(); }
    QStringList permissions() const {
        QStringList codes;
        // Only Boolean fields are permission codes; the profile's name and code fields are
        // skipped.
        for (const auto& field : matrix().Fields())
            if (field->DataType() == ftBoolean)
                codes << field->FieldName();
        return codes;
    }
    void goTo(int code) { ASSERT_TRUE(matrix().Locate(QStringLiteral("GroupCode"), code)); }
    void tick(const QString& code, bool granted) {
        // Edit only when browsing, so a tick also works on a row already being edited; Post after
        // each tick leaves the change pending until the save.
        if (matrix().State() == dsBrowse)
            matrix().Edit();
        matrix().FieldByName(code)->setAsBoolean(granted);
        matrix().Post();
    }
    QStringList stored(int group) const {
        QStringList codes;
        // Built in permissions order, so it compares directly with a list built the same way.
        for (const QString& code : permissions())
            if (count("select count(*) from SysSecGroupAccess where GroupCode = ? and "
                      "PermissionCode = ?",
                      {group, code}) == 1)
                codes << code;
        return codes;
    }
    QString description(int group) const {
        return db->value("select GroupDescription from SysSecGroups where GroupCode = ?", {group})
            .toString();
    }
    int audits(const char* type, const char* description) const {
        return count("select count(*) from JOV_AUDIT where ATYPE = ? and ADESC = ?",
                     {QString::fromLatin1(type), QString::fromLatin1(description)});
    }
};

// The screen's saves on each deployment.
class UserProfilesSaves : public ScreenOnDeployment<UserProfiles> {};

} // namespace

TEST_F(UserProfiles, TheTicksOfARowAreGrantedAndEveryOtherCodeRevoked) {
    show({1000, 500});
    const QStringList codes = permissions();
    // Three codes at least, so indexes 0 and 2 and the last one exist.
    ASSERT_GE(codes.size(), 3);
    struct Case {
        const char* what;
        QList<int> granted; // indexes into the codes
    };
    const Case cases[] = {
        {"nothing", {}},
        {"two codes", {0, 2}},
        {"every code",
         [&] {
             QList<int> all;
             for (int i = 0; i < codes.size(); ++i)
                 all << i;
             return all;
         }()},
        {"the last code only", {int(codes.size()) - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goTo(2);
        QString grants;
        QString revokes;
        QStringList expected;
        // Every code is set on each pass; granted ones build the grant list, the rest the revoke
        // list, each comma-ended: codes A, B, C with {0, 2} give "A,C," and "B,".
        for (int i = 0; i < codes.size(); ++i) {
            const bool granted = c.granted.contains(i);
            tick(codes[i], granted);
            (granted ? grants : revokes) += codes[i] + ",";
            if (granted)
                expected << codes[i];
        }
        // The lists are checked before the save that sends them.
        EXPECT_EQ(screen->GrantList(), grants);
        EXPECT_EQ(screen->RevokeList(), revokes);
        screen->Save_Profile->trigger();
        EXPECT_EQ(stored(2), expected);
        // No change stays pending after the save.
        EXPECT_EQ(screen->ChangeCount(), 0);
    }
    // One audit row per case saved, four in all.
    EXPECT_EQ(audits("I", "Update Security Group"), int(std::size(cases)));
    saveScreenshot(*screen);
}

TEST_F(UserProfiles, OnlyARenameRenamesAProfile) {
    show();
    const QString loaded = description(2);
    goTo(2);
    tick(permissions().first(), true);
    screen->Save_Profile->trigger();
    // A tick-only save keeps the description the profile was loaded with.
    EXPECT_EQ(description(2), loaded) << "saved under the name it was loaded with";

    goTo(2);
    matrix().Edit();
    matrix().FieldByName(QStringLiteral("GroupName"))->setAsString(QStringLiteral("Managers"));
    matrix().Post();
    screen->Save_Profile->trigger();
    EXPECT_EQ(db->value("select GroupName from SysSecGroups where GroupCode = 2").toString(),
              "Managers");
    // A rename writes the new name and a description beginning with it.
    EXPECT_TRUE(description(2).startsWith("Managers - modified by JOV : "))
        << description(2).toStdString();
}

TEST_F(UserProfiles, ANewProfileIsStoredWithANewCodeAndAnUnsavedOneIsNotDeleted) {
    show();
    const int profiles = count("select count(*) from SysSecGroups");
    // An unsaved new profile is deleted from the matrix only: the store's count is unchanged and
    // no question is asked.
    screen->Add_zrSecGroup->trigger();
    ASSERT_EQ(matrix().State(), dsInsert);
    globals->RecordDeleted = false;
    screen->Delete_zrSecGroup->trigger();
    EXPECT_EQ(count("select count(*) from SysSecGroups"), profiles);
    EXPECT_TRUE(dialogs().asked().isEmpty());

    const QStringList codes = permissions();
    matrix().FieldByName(QStringLiteral("GroupName"))->setAsString(QStringLiteral("Clerks"));
    matrix().FieldByName(codes[0])->setAsBoolean(true);
    matrix().FieldByName(codes[1])->setAsBoolean(true);
    screen->Save_Profile->trigger();
    const int code =
        db->value("select GroupCode from SysSecGroups where GroupName = 'Clerks'").toInt();
    // The new profile gets a code above the demo's three.
    EXPECT_GT(code, 3);
    EXPECT_EQ(stored(code), codes.mid(0, 2));
    EXPECT_TRUE(matrix().Locate(QStringLiteral("GroupCode"), code)) << "shown with its code";

    // A saved profile's delete removes its store row and its matrix row and writes one audit row.
    screen->Delete_zrSecGroup->trigger();
    EXPECT_EQ(count("select count(*) from SysSecGroups where GroupCode = ?", {code}), 0);
    EXPECT_FALSE(matrix().Locate(QStringLiteral("GroupCode"), code));
    EXPECT_EQ(audits("I", "Delete Security Group"), 1);
}

TEST_F(UserProfiles, LeavingARowWithUnsavedTicksAsksAndNoReloadsTheMatrix) {
    show();
    const QString code = permissions().first();
    goTo(3);
    // The code's value before the tick, expected back after the No.
    const bool before = matrix().FieldByName(code)->AsBoolean();
    tick(code, !before);
    dialogs().answerNext(DialogButton::No);
    // Moving to another row with a pending tick asks once; a No drops the change.
    goTo(1);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    // The matrix is reloaded after the No, so the test waits until nothing is pending.
    waitUntil("the matrix is reloaded", [this] { return screen->ChangeCount() == 0; });
    goTo(3);
    EXPECT_EQ(matrix().FieldByName(code)->AsBoolean(), before);
    EXPECT_EQ(stored(3).contains(code), before);

    // "Add Profile" asks for the ticks of the row it leaves as well.
    tick(code, !before);
    // A Yes stores the pending tick before the new row is inserted.
    dialogs().answerNext(DialogButton::Yes);
    screen->Add_zrSecGroup->trigger();
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(stored(3).contains(code), !before);
    EXPECT_EQ(matrix().State(), dsInsert);
}

// The matrix's own keys: Insert starts a profile as "&Add Profile" does, Ctrl+Del takes the
// focused one out of the store after the grid's question; one never saved only leaves the matrix.
TEST_F(UserProfiles, TheMatrixInsertsWithInsertAndDeletesWithCtrlDel) {
    show({1000, 500});
    const int profiles = count("select count(*) from SysSecGroups");
    const int rows = matrix().RecordCount();
    QAbstractItemView& view = *screen->dbUserProfiles2->view();
    view.setFocus();
    // Insert on the focused grid opens an insert in the matrix.
    QTest::keyClick(&view, Qt::Key_Insert);
    ASSERT_EQ(matrix().State(), dsInsert);
    dialogs().answerNext(DialogButton::Yes);
    // Ctrl+Del asks "Delete record?" once; on an unsaved row a Yes only drops it, leaving the row
    // count and the store unchanged.
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Delete record?");
    EXPECT_NE(matrix().State(), dsInsert);
    EXPECT_EQ(matrix().RecordCount(), rows);
    EXPECT_EQ(count("select count(*) from SysSecGroups"), profiles);

    goTo(3);
    // RecNo counts from 1 and the grid's rows from 0, so RecNo - 1 is the row of profile 3.
    view.setCurrentIndex(screen->dbUserProfiles2->cell(int(matrix().RecNo() - 1), "GroupName"));
    view.setFocus();
    dialogs().answerNext(DialogButton::No);
    // A No keeps profile 3; the Yes that follows deletes it from the store and the matrix, with no
    // question beyond the grid's.
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count("select count(*) from SysSecGroups where GroupCode = 3"), 1);
    dialogs().answerNext(DialogButton::Yes);
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs().asked().size(), 3) << "the grid's question only";
    EXPECT_EQ(count("select count(*) from SysSecGroups where GroupCode = 3"), 0);
    EXPECT_FALSE(matrix().Locate(QStringLiteral("GroupCode"), 3));
    EXPECT_EQ(audits("I", "Delete Security Group"), 1);
}

TEST_P(UserProfilesSaves,
       TheSaveQuestionComesAfterTheUsersOwnChangeAndItsAnswerDecidesWhatIsStored) {
    // The ways on from Manager: leaving as the shell asks, a click on Administrator, "&Refresh",
    // "&Add Profile".
    const std::pair<const char*, std::function<void()>> waysOn[] = {
        {"leaving", [this] { screen->CanLeave(); }},
        {"another profile",
         [this] {
             Grid& grid = *screen->dbUserProfiles2;
             clickCell(grid, rowOf(grid, "GroupCode", 1), "GroupName");
         }},
        {"refreshing", [this] { screen->Refresh_ALL->trigger(); }},
        {"adding a profile", [this] { screen->Add_zrSecGroup->trigger(); }},
    };
    enum class Typed { Nothing, Name, Tick };
    struct Case {
        const char* what;
        Typed typed;
        DialogButton answer;
        const char* storedName;
        bool ticked; // the first permission granted to Manager
    };
    // A box closed without an answer is a No, as the real one's Escape.
    const Case cases[] = {
        {"untouched", Typed::Nothing, DialogButton::None, "Manager", false},
        {"a rename, yes", Typed::Name, DialogButton::Yes, "Managers", false},
        {"a rename, no", Typed::Name, DialogButton::No, "Manager", false},
        {"a rename, closed", Typed::Name, DialogButton::Cancel, "Manager", false},
        {"a tick, yes", Typed::Tick, DialogButton::Yes, "Manager", true},
        {"a tick, no", Typed::Tick, DialogButton::No, "Manager", false},
    };
    for (const auto& [way, goOn] : waysOn)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + ", " + c.what);
            TearDown();
            SetUp();
            // Manager's grants are cleared first so the first permission starts unticked and only
            // a saved tick can make its row exist.
            db->exec("delete from SysSecGroupAccess where GroupCode = 2");
            show({1000, 500});
            Grid& grid = *screen->dbUserProfiles2;
            const QString first = permissions().first();
            const int manager = rowOf(grid, "GroupCode", 2);
            if (c.typed == Typed::Name)
                typeInto(grid, manager, "GroupName", QStringLiteral("Managers"));
            if (c.typed == Typed::Tick) {
                // Space on the focused cell toggles the tick, as a user would.
                grid.view()->setCurrentIndex(grid.cell(manager, first));
                grid.view()->setFocus();
                QTest::keyClick(grid.view(), Qt::Key_Space);
            }
            goOnAnswering(c.answer, goOn);
            // Each case checks Manager's stored name and whether the first permission was granted.
            EXPECT_EQ(
                db->value("select GroupName from SysSecGroups where GroupCode = 2").toString(),
                c.storedName);
            EXPECT_EQ(count("select count(*) from SysSecGroupAccess where GroupCode = 2 and "
                            "PermissionCode = ?",
                            {first}),
                      c.ticked ? 1 : 0);
        }
}

TEST_F(UserProfiles, ADeletedProfileLeavesNothingToSave) {
    show();
    goTo(3);
    dialogs().answerNext(DialogButton::Yes);
    screen->Delete_zrSecGroup->trigger();
    ASSERT_EQ(count("select count(*) from SysSecGroups where GroupCode = 3"), 0);
    dialogs().clear();
    // After a deleted profile nothing is pending, so leaving asks nothing.
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Runs UserProfilesSaves once for each server deployment, named by serverDeploymentName.
INSTANTIATE_TEST_SUITE_P(Deployments, UserProfilesSaves, serverDeployments(), serverDeploymentName);
