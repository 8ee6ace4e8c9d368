#pragma once

#include "DataModuleFixture.h"
#include "SmtpSink.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TDateTime.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include <QSize>
#include <QTest>
#include <memory>

inline TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// An absence screen over the demo database, with cached balances on, no e-mail, and the brief
// form as the program has it.
template <class Screen> class AbsenceScreens : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        globals->Allow_cached_ABS = true;
        globals->SMTPEnabled = false;
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
    }
    // The screen goes first: it gives back what it borrowed.
    void TearDown() override {
        screen.reset();
        brief.reset();
        DataModuleTest::TearDown();
    }
    // The screen shown at Size to the user logged on (with none, to the settings as they are).
    void showTo(const char* user, QSize size) {
        if (user)
            dm->SetGlobalUserSettingByUser(QString::fromLatin1(user));
        screen = std::make_unique<Screen>(nullptr, QString(), *dm);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Notices go, without a question, to Sink, a real SMTP server on loopback: false when it does
    // not run.
    bool mailTo(const SmtpSink& Sink) {
        if (!Sink.isRunning())
            return false;
        globals->SMTPHost = QStringLiteral("127.0.0.1");
        globals->SMTPPort = Sink.port();
        globals->HeloName = QStringLiteral("JOV");
        globals->SMTPEnabled = true;
        globals->SMTPConfirmBeforeSending = false;
        return true;
    }

    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<Screen> screen;
};
