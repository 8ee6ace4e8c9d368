// A second desktop for the tests of the program over TCP: the real program, started in a process
// of its own from a client folder, logs in and approves one waiting absence request on "Approve
// Absence" as its approver would, then ends. Exit code 0 once the request is approved; else 1,
// with the reason on standard error.
//
//   program_second_desktop CLIENT_FOLDER USER PASSWORD TRANS_HID PROGRAM_FOLDER

#include "SettingsSandbox.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "app/zrApplication.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/Grid.h"
#include "screens/JOV_frmApprove_Absence_Unit.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/zrShell_Main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <memory>

namespace {

bool fail(const QString& reason) {
    std::fprintf(stderr, "second desktop: %s\n", qPrintable(reason));
    return false;
}

bool approve(int request) {
    QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
    const auto* node = frmzrShell_Main->RazaVoda->findByName(QStringLiteral("Approve Absence"));
    if (!node)
        return fail(QStringLiteral("no node \"Approve Absence\""));
    const QModelIndex index = frmzrShell_Main->RazaVoda->indexOf(node->UniqueID);
    tree.scrollTo(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
    TJOV_frmApprove_Absence* screen = nullptr;
    TClientDataSet& list = DM->cDS_Approve_Req_ABS_List;
    if (!waitUntil("the approval screen and its requests", [&] {
            screen =
                dynamic_cast<TJOV_frmApprove_Absence*>(frmzrShell_Main->Screen(node->UniqueID));
            return screen && list.Active();
        }))
        return fail(QStringLiteral("the approval screen did not open"));
    const TField* key = list.FieldByName(QStringLiteral("TRANS_HID"));
    int row = -1;
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.valueAt(r, *key).toInt() == request)
            row = r;
    if (row < 0)
        return fail(QStringLiteral("request %1 is not among the waiting ones").arg(request));
    const QModelIndex cell = screen->cxRequest->cell(row, QStringLiteral("START_DATE"));
    screen->cxRequest->view()->scrollTo(cell);
    const QRect place = screen->cxRequest->view()->visualRect(cell);
    QTest::mouseClick(screen->cxRequest->view()->viewport(), Qt::LeftButton, {}, place.center());
    if (!waitUntil("the request's detail", [&] {
            return screen->Approve->isEnabled() &&
                   screen->cDS_TRANSACT.FieldByName(QStringLiteral("TRANS_HID"))->AsInteger() ==
                       request;
        }))
        return fail(QStringLiteral("request %1 never showed its detail").arg(request));
    screen->Approve->trigger();
    // The list was read again, with fields of its own.
    const TField* keyAfter = list.FieldByName(QStringLiteral("TRANS_HID"));
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.valueAt(r, *keyAfter).toInt() == request)
            return fail(QStringLiteral("request %1 still waits after Approve").arg(request));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TzrApplication app(argc, argv);
    const QStringList arguments = TzrApplication::arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: %s CLIENT_FOLDER USER PASSWORD TRANS_HID PROGRAM_FOLDER\n",
                     argv[0]);
        return 2;
    }
    // A desktop of its own: the connection settings of the one given, its own settings and logs.
    const QTemporaryDir own;
    const QString clientFolder = own.path();
    QFile::copy(QDir(arguments[1]).filePath(QStringLiteral("zrmb.ini")),
                QDir(clientFolder).filePath(QStringLiteral("zrmb.ini")));
    const int request = arguments[4].toInt();
    const QString programFolder = arguments[5];
    // Questions are answered as they come, with each box's default.
    const SettingsSandbox sandbox(TDateTime::encodeDate(2026, 12, 16) + 0.4);
    RegisterScreenClasses();

    bool approved = false;
    TzrStartup::Hooks hooks;
    hooks.createGlobals = [&] { return std::make_unique<TGlobals>(clientFolder); };
    hooks.createScheduler = [&] { return std::make_unique<TzrScheduler>(programFolder); };
    hooks.createDataModule = [&](QObject* owner, TdmZRMB& module) {
        return new TDM(owner, module, programFolder);
    };
    hooks.runMessageLoop = [&] {
        frmzrShell_Main->resize(1280, 800);
        approved = QTest::qWaitForWindowExposed(frmzrShell_Main)
                       ? approve(request)
                       : fail(QStringLiteral("the main window never showed"));
        return 0;
    };
    bool loggedIn = false;
    hooks.runMessageLoop = [&, approveIn = hooks.runMessageLoop] {
        loggedIn = true;
        return approveIn();
    };
    TzrStartup(&app, TzrCommandLine::parse({"-login", arguments[2], arguments[3]}, {}), hooks)
        .Run();
    if (!loggedIn) {
        fail(QStringLiteral("no main window; the logs in %1 say:").arg(clientFolder));
        for (const QFileInfo& log : QDir(clientFolder).entryInfoList({QStringLiteral("*.log")})) {
            QFile file(log.filePath());
            if (file.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "%s\n", file.readAll().constData());
        }
    }
    return approved ? 0 : 1;
}
