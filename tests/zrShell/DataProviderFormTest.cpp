/*
 * Tests the parameter dialog and the data provider form on the data module fixture. The form tests
 * cover definitions bound into the inspector, runs of a command, a relation or a script on the
 * quick view page, applying edits, and saving results. Each form test registers a scriptable
 * object before the form is built and unregisters it after the form is destroyed. Dialogs are
 * scripted: answerParameters queues the answer to the next parameter dialog, and the recorders
 * show what was asked. Switching to the quick view page runs the definition, and returning to the
 * source page drops the result.
 */
#include "zrShell/DataProviderFormUnit.h"

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "platform/data/TField.h"
#include "platform/os/ComObjectRegistry.h"
#include "platform/os/IniFile.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Inspector.h"
#include "zrShell/ParamDLGUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

// What a test script calls: the length of a text.
class LengthTarget : public QObject {
    Q_OBJECT
public:
    // The script test passes a seven-letter word and expects 7 back as an integer value.
    Q_INVOKABLE int Length(const QString& text) { return int(text.size()); }
};

// Registered in SetUp under this name; the script test also uses it as the channel name so the
// script's calls reach LengthTarget.
constexpr const char* TestProgID = "jov.LengthTarget";

class ParamDLG : public DataModuleTest {
protected:
    // Reads what the parameter dialog stored for a key in the "test_sql" section of its ini file,
    // or an empty string when it is missing.
    QString remembered(const QString& key) const {
        return IniFile(TParamDLG::IniFileName()).ReadString(QStringLiteral("test_sql"), key, {});
    }
};

class DataProviderForm : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // A skipped base fixture leaves no module, so no form is built.
        if (IsSkipped())
            return;
        ComObjectRegistry::Register(QString::fromLatin1(TestProgID),
                                    [] { return std::make_unique<LengthTarget>(); });
        // Built after the registration so a script run can create the target object; the channel
        // name starts as the module's connection name.
        form = std::make_unique<TDataProviderForm>(nullptr, *module);
        form->SetDefinition(QStringLiteral("CHANNELNAME"), globals->ConnectionName);
        form->resize(900, 500);
    }
    void TearDown() override {
        // The form goes first, before the registration and the module it was built on.
        form.reset();
        ComObjectRegistry::Unregister(QString::fromLatin1(TestProgID));
        DataModuleTest::TearDown();
    }
    // Answers the next parameter dialog with these texts, in its rows' order.
    void answerParameters(const QStringList& texts, bool accept = true) {
        // Fills the dialog's edits in row order and ignores any extra texts; it then either
        // rejects or runs the OK handler, returning the modal result as an int.
        dialogs().answerModalNext([texts, accept](QObject& form) {
            auto& dialog = dynamic_cast<TParamDLG&>(form);
            for (int row = 0; row < texts.size() && row < dialog.Edits.size(); ++row)
                dialog.Edits[row]->setText(texts[row]);
            if (!accept)
                return int(QDialog::Rejected);
            dialog.BitBtn2Click();
            return int(QDialog::Accepted);
        });
    }
    // Moves the result to its first record, then `row` steps forward, and returns the field as
    // text; the current record is left there.
    QString value(int row, const char* field) const {
        TClientDataSet* result = form->Result();
        result->First();
        for (int step = 0; step < row; ++step)
            result->Next();
        return result->FieldByName(QString::fromLatin1(field))->AsString();
    }
    std::unique_ptr<TDataProviderForm> form;
};

} // namespace

// The ini value is written before the dialog opens, so the first edit is offered from it.
TEST_F(ParamDLG, NullIsSentAsNullAndTextsAreRemembered) {
    {
        IniFile ini(TParamDLG::IniFileName());
        ini.WriteString(QStringLiteral("test_sql"), QStringLiteral("FROM_CODE"),
                        QStringLiteral("7"));
        ini.Save();
    }
    TClientDataSet dataSet(nullptr, QStringLiteral("cdsTest"));
    dataSet.Params().CreateParam(ftString, QStringLiteral("FROM_CODE"));
    dataSet.Params().CreateParam(ftString, QStringLiteral("NAME"));
    TParamDLG dialog(nullptr, QStringLiteral("test_sql"), &dataSet);
    ASSERT_EQ(dialog.Edits.size(), 2);
    EXPECT_EQ(dialog.Edits[0]->text(), "7"); // offered from the ini file
    dialog.show();
    saveScreenshot(dialog);
    // With its null box checked, the first parameter goes out as null even though "99" was typed.
    dialog.NullBoxes[0]->setChecked(true);
    dialog.Edits[0]->setText(QStringLiteral("99"));
    dialog.Edits[1]->setText(QStringLiteral("Smith"));
    dialog.BitBtn2->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dataSet.Params()[0].IsNull());
    EXPECT_EQ(dataSet.Params()[1].Value().toString(), "Smith");
    // The first key keeps its earlier ini value because its text went out as null; the second
    // stores what was typed.
    EXPECT_EQ(remembered(QStringLiteral("FROM_CODE")), "7");
    EXPECT_EQ(remembered(QStringLiteral("NAME")), "Smith");
}

TEST_F(DataProviderForm, OpensCentredOnTheScreenWithTheDefinitionBound) {
    form->show();
    const QRect screen = form->screen()->availableGeometry();
    // Centred within two pixels, measured between the frame's centre and the screen's available
    // area.
    EXPECT_LE((form->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(form->dxInspector->rowOf(QStringLiteral("NAME"))->text(), "test_sql");
    EXPECT_EQ(form->MemoEdit->toPlainText(), form->Definition(QStringLiteral("CHANNELCOMMAND")));
    // After the name changes and the refresh action runs, the data source is enabled and the
    // inspector shows the new name.
    form->SetDefinition(QStringLiteral("NAME"), QStringLiteral("absences"));
    form->Refresh_ALL->trigger();
    EXPECT_TRUE(form->dsDataProviders->Enabled());
    EXPECT_EQ(form->dxInspector->rowOf(QStringLiteral("NAME"))->text(), "absences");
}

TEST_F(DataProviderForm, AValueTypedIntoADefinitionRowStaysWhenTheRowIsLeft) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    struct Case {
        const char* left;
        const char* typed;
        bool byTab;
    };
    // Each case types over the relation name row and leaves it a different way; the value must
    // reach both the definition and the row's text.
    for (const Case& c :
         {Case{"by Tab", "rel_tab", true}, Case{"by a click", "rel_click", false}}) {
        SCOPED_TRACE(c.left);
        const QString typed = QString::fromLatin1(c.typed);
        QWidget* editor = form->dxInspector->rowOf(QStringLiteral("CHANNELRELNAME"))->editor();
        QTest::mouseClick(editor, Qt::LeftButton);
        // The keystrokes below only edit the row if this click gave the editor focus.
        ASSERT_EQ(QApplication::focusWidget(), editor);
        // Selecting all first makes the second case replace the first case's text instead of
        // appending to it.
        static_cast<QLineEdit*>(editor)->selectAll();
        QTest::keyClicks(editor, typed);
        if (c.byTab)
            QTest::keyClick(editor, Qt::Key_Tab);
        else
            QTest::mouseClick(form->dxInspector->rowOf(QStringLiteral("NAME"))->editor(),
                              Qt::LeftButton);
        EXPECT_NE(form->dxInspector->focusedRow()->fieldName(), "CHANNELRELNAME");
        EXPECT_EQ(form->Definition(QStringLiteral("CHANNELRELNAME")), typed);
        EXPECT_EQ(form->dxInspector->rowOf(QStringLiteral("CHANNELRELNAME"))->text(), typed);
    }
}

TEST_F(DataProviderForm, ExecuteShowsTheWindowModallyUnderItsOwnerAndFreesIt) {
    QWidget startPage;
    QPointer<QObject> shown;
    // While the window is modal, checks that it is a provider form parented to the given page;
    // afterwards the guarded pointer is null, showing Execute deleted the window.
    dialogs().answerModalNext([&](QObject& window) {
        shown = &window;
        EXPECT_NE(dynamic_cast<TDataProviderForm*>(&window), nullptr);
        EXPECT_EQ(window.parent(), &startPage);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(TDataProviderForm::Execute(&startPage, *module), QDialog::Accepted);
    EXPECT_EQ(dialogs().modalsShown().size(), 1);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(DataProviderForm, TheNavigatorMovesAndAppendsTheResultRowsUntilTheSourcePageReleasesThem) {
    // An empty command with a relation name runs the relation.
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"), QString());
    form->SetDefinition(QStringLiteral("CHANNELRELNAME"), QStringLiteral("ADDRESS_TYPE"));
    form->show();
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    TClientDataSet& result = *form->Result();
    const int rows = result.RecordCount();
    ASSERT_GT(rows, 1);
    DBNavigator& navigator = *form->ResultNavigator;
    // RecNo counts from 1 and grid rows from 0, so the second record is grid row 1.
    navigator.action(DBNavigator::nbNext)->trigger();
    EXPECT_EQ(result.RecNo(), 2);
    EXPECT_EQ(form->cxResultGrid->view()->currentIndex().row(), 1);
    navigator.action(DBNavigator::nbLast)->trigger();
    // After Last, the info reads "Record N of N", where N is the record count.
    EXPECT_EQ(navigator.recordInfo(), QStringLiteral("Record %1 of %1").arg(rows));
    saveScreenshot(*form);

    // The appended row is posted and applied; no reconcile error and one row with that code in the
    // database show it reached the table.
    navigator.action(DBNavigator::nbInsert)->trigger();
    result.FieldByName(QStringLiteral("ADDR_CODE"))->setAsInteger(990);
    result.FieldByName(QStringLiteral("ADDR_DESC"))->setAsString(QStringLiteral("Holiday home"));
    navigator.action(DBNavigator::nbPost)->trigger();
    form->ApplyClick();
    EXPECT_EQ(dialogs().reconcileErrorsShown().size(), 0);
    EXPECT_EQ(count("select count(*) from JOV_ADDRESS where ADDR_CODE = 990"), 1);

    // On the source page the navigator has no data set, so its actions are disabled and the record
    // info is empty.
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::SourcePage));
    EXPECT_FALSE(navigator.action(DBNavigator::nbFirst)->isEnabled());
    EXPECT_FALSE(navigator.action(DBNavigator::nbInsert)->isEnabled());
    EXPECT_TRUE(navigator.recordInfo().isEmpty());
}

TEST_F(DataProviderForm, SqlWithAParameterRunsOnTheProviderPathWhateverTheModuleCase) {
    // The module name is spelled in lower case here and in mixed case in the script test, and both
    // spellings must run.
    form->SetDefinition(QStringLiteral("MODULENAME"), QStringLiteral("zrdirectcom"));
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"),
                        QStringLiteral("select YEAR_CODE, DESCRIPT from JOV_YEARS where "
                                       "YEAR_CODE = :YEAR_CODE"));
    const QString year = db->value("select min(YEAR_CODE) from JOV_YEARS").toString();
    // Queued before the switch to quick view, which runs the command and opens the parameter
    // dialog.
    answerParameters({year});
    form->show();
    saveScreenshot(*form, "Source");
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    EXPECT_EQ(form->MainPageControl->currentIndex(), TDataProviderForm::QuickViewPage);
    ASSERT_NE(form->Result(), nullptr);
    EXPECT_EQ(form->Result()->RecordCount(), 1);
    EXPECT_EQ(value(0, "YEAR_CODE"), year);
    saveScreenshot(*form, "QuickView");
    EXPECT_TRUE(form->ShowPage(TDataProviderForm::SourcePage));
    // Leaving the quick view page releases the result.
    EXPECT_EQ(form->Result(), nullptr);
}

TEST_F(DataProviderForm, ARelationWithoutCommandRuns) {
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"), QString());
    form->SetDefinition(QStringLiteral("CHANNELRELNAME"), QStringLiteral("ADDRESS_TYPE"));
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    // Without a command the whole relation is read, so the row count matches the table's.
    EXPECT_EQ(form->Result()->RecordCount(), count("select count(*) from JOV_ADDRESS"));
}

TEST_F(DataProviderForm, AScriptReturningAnIntegerGivesOneTypedRow) {
    form->SetDefinition(QStringLiteral("MODULENAME"), QStringLiteral("zrDirectCom"));
    // The channel becomes the registered test object, so Length is called on LengthTarget.
    form->SetDefinition(QStringLiteral("CHANNELNAME"), QString::fromLatin1(TestProgID));
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"), QStringLiteral("Length(:Word);"));
    answerParameters({QStringLiteral("absence")});
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    ASSERT_EQ(form->Result()->RecordCount(), 1);
    // The result is one row: UID -1, the returned value as text, and the name of the integer field
    // type.
    EXPECT_EQ(value(0, "UID"), "-1");
    EXPECT_EQ(value(0, "VALUE"), "7");
    EXPECT_EQ(value(0, "TYPE"), "ftInteger");
}

TEST_F(DataProviderForm, AFailedOrCancelledRunKeepsTheSourcePage) {
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"),
                        QStringLiteral("select * from NO_SUCH_TABLE"));
    // Setting the page index directly triggers the run; on failure the page goes back to source
    // and one problem message is asked.
    form->MainPageControl->setCurrentIndex(TDataProviderForm::QuickViewPage);
    EXPECT_EQ(form->MainPageControl->currentIndex(), TDataProviderForm::SourcePage);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked().front().text.startsWith("Designer detected a problem.\r\n"));
    EXPECT_TRUE(dialogs().asked().front().text.contains("(for additional information see "));

    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"),
                        QStringLiteral("select * from JOV_YEARS where YEAR_CODE = :YEAR_CODE"));
    // Cancelling the parameter dialog makes ShowPage return false and keeps the source page.
    answerParameters({QStringLiteral("1")}, false);
    EXPECT_FALSE(form->ShowPage(TDataProviderForm::QuickViewPage));
    EXPECT_EQ(form->MainPageControl->currentIndex(), TDataProviderForm::SourcePage);
}

TEST_F(DataProviderForm, ARefusedApplyShowsTheUpdateErrorAndStaysPending) {
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"), QString());
    form->SetDefinition(QStringLiteral("CHANNELRELNAME"), QStringLiteral("ADDRESS_TYPE"));
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    TClientDataSet& result = *form->Result();
    result.First();
    const int code = result.FieldByName(QStringLiteral("ADDR_CODE"))->AsInteger();
    result.Edit();
    result.FieldByName(QStringLiteral("ADDR_DESC"))->setAsString(QStringLiteral("Renamed"));
    result.Post();
    // Someone else removed the row meanwhile.
    db->exec("delete from JOV_ADDRESS where ADDR_CODE = ?", {code});
    // The update finds no row, so one reconcile error is shown and the edit stays in the change
    // log.
    form->ApplyClick();
    EXPECT_EQ(dialogs().reconcileErrorsShown().size(), 1);
    EXPECT_GT(result.ChangeCount(), 0);
}

TEST_F(DataProviderForm, SaveResultProposesTheDocumentsFolderAndWritesTheChosenFormat) {
    form->SetDefinition(QStringLiteral("CHANNELCOMMAND"), QString());
    form->SetDefinition(QStringLiteral("CHANNELRELNAME"), QStringLiteral("ADDRESS_TYPE"));
    ASSERT_TRUE(form->ShowPage(TDataProviderForm::QuickViewPage));
    const QString target = home.file(QStringLiteral("out.xlsx"));
    // The save dialog's answer is queued: accepted, a target in the fixture's home folder, and the
    // Excel filter.
    dialogs().answerSaveFileNext({true, target, GridExport::filterIndex(GridExportFormat::Excel)});
    form->SaveResult(GridExportFormat::Excel);
    ASSERT_EQ(dialogs().saveFilesAsked().size(), 1);
    const FileSaveRequest& asked = dialogs().saveFilesAsked().front();
    EXPECT_EQ(asked.title, "Save Results As");
    // The proposed name is results.xlsx in the documents folder, while the file is written to the
    // target that was chosen.
    EXPECT_EQ(QFileInfo(asked.fileName).fileName(), "results.xlsx");
    EXPECT_EQ(QFileInfo(asked.fileName).absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(asked.filterIndex, GridExport::filterIndex(GridExportFormat::Excel));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK"); // a zip container, as .xlsx files are
}

#include "DataProviderFormTest.moc"
