/*
 * Points the configuration home and both registry scopes at files in the sandbox's temporary
 * folder, then installs a fixed clock and scripted dialogs. On destruction it uninstalls the
 * dialogs and then the clock, so the kept dialogs pointer is valid only while the sandbox lives.
 */
#include "SettingsSandbox.h"

#include "FixedClock.h"
#include "platform/os/Registry.h"
#include "platform/ui/ScriptedDialogs.h"

SettingsSandbox::SettingsSandbox(TDateTime now) {
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    Registry::setScopeFile(Registry::Scope::LocalMachine, m_config.file("machine.ini"));
    Registry::setScopeFile(Registry::Scope::CurrentUser, m_config.file("user.ini"));
    Clock::install(std::make_unique<FixedClock>(now));
    auto scripted = std::make_unique<ScriptedDialogs>();
    m_dialogs = scripted.get();
    Dialogs::install(std::move(scripted));
}

SettingsSandbox::~SettingsSandbox() {
    Dialogs::install(nullptr);
    Clock::install(nullptr);
}
