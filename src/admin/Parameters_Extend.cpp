/*
 * Fills TParamModuleOptions from ini text. Each key falls back to the member's current value, so
 * absent keys keep the class initialisers. Several keys are read only under conditions set by keys
 * read earlier: ModalMode, the group-header flag and ParameterMode.
 */
#include "admin/Parameters_Extend.h"

#include "platform/os/IniFile.h"

namespace {

// An absent key or a non-integer value gives nullopt, so the window keeps its own value for that
// edge; for example "300" gives 300 and "abc" gives none.
std::optional<int> bound(const IniFile& ini, const char* key) {
    const QString section = QStringLiteral("Options");
    if (!ini.ValueExists(section, QLatin1String(key)))
        return std::nullopt;
    bool ok = false;
    const int value = ini.ReadString(section, QLatin1String(key), QString()).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void TParamModuleOptions::Read(const IniFile& Ini) {
    const QString control = QStringLiteral("Control");
    ModalMode = Ini.ReadBool(control, QStringLiteral("ModalMode"), ModalMode);
    ParamsGroupHeader =
        Ini.ReadBool(control, QStringLiteral("ParamsGroupHeader"), ParamsGroupHeader);
    // A group header leaves every later member at its default.
    if (ParamsGroupHeader)
        return;

    const QString params = QStringLiteral("Params");
    SystemGroup = Ini.ReadString(params, QStringLiteral("SystemGroup"), SystemGroup);
    ParamGroup = Ini.ReadInteger(params, QStringLiteral("ParamGroup"), ParamGroup);
    ParameterName = Ini.ReadString(params, QStringLiteral("ParameterName"), ParameterName);
    ParameterMode = Ini.ReadInteger(params, QStringLiteral("ParameterMode"), ParameterMode);
    // Mode 1 gates ShowModalToolbar, the SingleParameter section and HideNoAccessNodes below.
    const bool single = ParameterMode == 1;

    const QString options = QStringLiteral("Options");
    Caption = Ini.ReadString(options, QStringLiteral("Caption"), Caption);
    // An empty Caption= line counts as no caption, so the window keeps its own title.
    CaptionGiven = !Caption.isEmpty();
    AllowParameterSelect =
        Ini.ReadBool(options, QStringLiteral("AllowParameterSelect"), AllowParameterSelect);
    if (ModalMode) {
        Height = bound(Ini, "Height");
        Width = bound(Ini, "Width");
        Left = bound(Ini, "Left");
        Top = bound(Ini, "Top");
        // When read, the toolbar defaults to shown, unlike the member's initial false, which
        // applies outside modal mode 1.
        if (single)
            ShowModalToolbar = Ini.ReadBool(options, QStringLiteral("ShowModalToolbar"), true);
    }

    AutoEdit = Ini.ReadBool(QStringLiteral("DataOptions"), QStringLiteral("AutoEdit"), AutoEdit);

    if (single) {
        const QString one = QStringLiteral("SingleParameter");
        GridVisible = Ini.ReadBool(one, QStringLiteral("GridVisible"), GridVisible);
        SelectField = Ini.ReadString(one, QStringLiteral("SelectField"), SelectField);
        InitialInsert = Ini.ReadBool(one, QStringLiteral("InitialInsert"), InitialInsert);
    }

    const QString security = QStringLiteral("Security");
    UseSecurity = Ini.ReadBool(security, QStringLiteral("UseSecurity"), UseSecurity);
    // The key is not even read without security or in mode 1; there the flag is false.
    HideNoAccessNodes = UseSecurity && !single &&
                        Ini.ReadBool(security, QStringLiteral("HideNoAccessNodes"), false);
}
