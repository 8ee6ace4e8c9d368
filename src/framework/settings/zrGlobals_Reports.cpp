#include "TppGraphic.h"
#include "TppReport.h"
#include "TppText.h"
#include "zrGlobals.h"

TppVariable* TGlobals::FindReportVariable(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppVariable>(UserName);
}

TppDBText* TGlobals::FindReportDBText(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppDBText>(UserName);
}

TppShape* TGlobals::FindReportShape(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppShape>(UserName);
}
