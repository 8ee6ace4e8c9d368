#pragma once

#include <QString>
#include <optional>

class IniFile;

// What one parameters screen lists and how it behaves, read from its node's argument lines (or
// the text a modal pick-up builds). Booleans are 0 and 1; any non-zero integer is true.
class TParamModuleOptions {
public:
    // Control
    bool ModalMode = false;
    bool ParamsGroupHeader = false;
    // Params
    QString SystemGroup;
    int ParamGroup = -1;
    QString ParameterName;
    int ParameterMode = 0;
    // Options
    QString Caption;
    bool CaptionGiven = false;
    bool AllowParameterSelect = true;
    // Only with ModalMode; none: the window's own.
    std::optional<int> Height, Width, Left, Top;
    // Only in mode 1 with ModalMode.
    bool ShowModalToolbar = false;
    // DataOptions
    bool AutoEdit = false;
    // SingleParameter: only in mode 1.
    bool GridVisible = true;
    QString SelectField;
    bool InitialInsert = false;
    // Security; HideNoAccessNodes only with UseSecurity and a mode other than 1.
    bool UseSecurity = false;
    bool HideNoAccessNodes = false;

    // Section Control first; a group header reads nothing more.
    void Read(const IniFile& Ini);
};
