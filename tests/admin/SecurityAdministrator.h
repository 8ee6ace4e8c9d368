#pragma once

#include "SetupScreens.h"
#include "db/AppServerEngineFactory.h"
#include "platform/appserver/AppServerEngine.h"

// A security screen as an administrator uses it: only an administrator's session changes the
// security store.
template <typename TScreen> class SecurityScreen : public SetupScreen<TScreen> {
protected:
    static inline const QString AdminPassword = QStringLiteral("Adm1n-Secret");

    void SetUp() override {
        SetupScreen<TScreen>::SetUp();
        if (this->IsSkipped())
            return;
        // Over TCP the module logged on as him already.
        if (this->count(
                QStringLiteral("select count(*) from SysSecUsers where UserID = 'admin'")) == 0)
            AppServerEngineFactory::create(this->db->location())
                ->createAdministrator(QStringLiteral("admin"), AdminPassword);
        ASSERT_TRUE(this->module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("admin"),
                                                   AdminPassword, false));
        this->dm->Current_FullName = QStringLiteral("Admin Istrator");
    }
};
