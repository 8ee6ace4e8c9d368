#include "TppGroup.h"

#include "TppBand.h"
#include "TppDBPipeline.h"
#include "TppReport.h"
#include "TppText.h"

TppGroup::TppGroup(TppReport* report)
    : m_report(report), m_header(new TppBand(report, TppBandKind::GroupHeader, this)),
      m_footer(new TppBand(report, TppBandKind::GroupFooter, this)) {}

TppGroup::~TppGroup() {
    delete m_header;
    delete m_footer;
}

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
