/*
 * Keeps at most one report run in a function-local static: Register replaces it, UnRegister
 * empties it, and Print calls it only when one is set.
 */
#include "zrShell/TzrMasterReport.h"

namespace {
TzrMasterReport::Run& registered() {
    static TzrMasterReport::Run run;
    return run;
}
} // namespace

void TzrMasterReport::Register(Run run) {
    registered() = std::move(run);
}

void TzrMasterReport::UnRegister() {
    registered() = nullptr;
}

bool TzrMasterReport::Print(TDM& DataModule, TDateTime CallerDate, TClientDataSet& Employees) {
    if (!registered())
        return false;
    registered()(DataModule, CallerDate, Employees);
    return true;
}
