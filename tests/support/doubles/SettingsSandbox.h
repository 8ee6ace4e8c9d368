#pragma once

#include "TempFolder.h"
#include "platform/data/TDateTime.h"

class ScriptedDialogs;

// What code that reads settings needs in a test, for the life of the object: a private
// configuration folder (the secret key, both registry scopes), a clock fixed at `now` and scripted
// dialogs. Everything goes back to the process's defaults when it ends.
class SettingsSandbox {
public:
    explicit SettingsSandbox(TDateTime now);
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    ScriptedDialogs& dialogs() const { return *m_dialogs; }
    const TempFolder& config() const { return m_config; }

private:
    TempFolder m_config;
    ScriptedDialogs* m_dialogs = nullptr;
};
