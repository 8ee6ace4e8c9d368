/*
 * Builds a group's header and footer bands and works out the value whose change starts a new
 * group.
 */
#include "platform/report/TppGroup.h"

#include "platform/report/TppBand.h"
#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

TppGroup::TppGroup(TppReport* report)
    : m_report(report), m_header(new TppBand(report, TppBandKind::GroupHeader, this)),
      m_footer(new TppBand(report, TppBandKind::GroupFooter, this)) {}

// The group owns both bands. Copying is deleted so that they are freed only once.
TppGroup::~TppGroup() {
    delete m_header;
    delete m_footer;
}

// With neither a text component nor any pipeline, the value is empty before the callback sees it.
QString TppGroup::BreakValue() {
    QString value;
    if (auto* text = dynamic_cast<TppCustomText*>(BreakComponent))
        value = text->Text();
    else if (TppDBPipeline* pipeline = DataPipeline ? DataPipeline : m_report->DataPipeline)
        value = pipeline->FieldValue(BreakName).toString();
    if (OnGetBreakValue)
        OnGetBreakValue(*this, value);
    return value;
}
