/*
 * Implements the three report lookups by passing the user name to the report's FindComponent
 * template, once for each component type. How matches are compared and chosen is left to that
 * template.
 */
#include "framework/settings/zrGlobals.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

TppVariable* TGlobals::FindReportVariable(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppVariable>(UserName);
}

TppDBText* TGlobals::FindReportDBText(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppDBText>(UserName);
}

TppShape* TGlobals::FindReportShape(TppReport& Report, const QString& UserName) {
    return Report.FindComponent<TppShape>(UserName);
}
