/*
 * Turns report values into printed text and draw commands. Each text component supplies its raw
 * string through ValueText; Text and Generate then let OnGetText rewrite it, and Generate packs
 * the result with the font, alignment and box into a draw command, sizing the box for AutoSize and
 * Stretch. Page numbers and counts are marked through PageText and get no text here. NumberShown
 * lets a command also carry the number behind its text; TppDBText answers it from its last
 * ValueText, so it must be asked right after that call.
 */
#include "platform/report/TppText.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "platform/report/TppBand.h"
#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppTextMetrics.h"

#include <algorithm>
#include <limits>

// Integers and doubles both go through the float formats; unassigned and null values print as
// empty text, and any other type prints its own string form.
QString TppFormatValue(const Variant& value, const QString& displayFormat) {
    switch (value.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Double:
        return displayFormat.isEmpty() ? FieldText::FloatToStr(value.toDouble())
                                       : DelphiFormat::FormatFloat(displayFormat, value.toDouble());
    case Variant::Type::DateTime:
        return displayFormat.isEmpty()
                   ? FieldText::DateTimeToStr(value.toDateTime())
                   : DelphiFormat::FormatDateTime(displayFormat, value.toDateTime());
    case Variant::Type::Unassigned:
    case Variant::Type::Null:
        return {};
    default:
        return value.toString();
    }
}

QString TppCustomText::Text() {
    QString text = ValueText();
    if (OnGetText)
        OnGetText(*this, text);
    return text;
}

bool TppCustomText::NumberShown(double&, QString&) const {
    return false;
}

TppCustomText::ShownNumber TppCustomText::NumberOf(const Variant& value, const QString& format) {
    if (value.type() != Variant::Type::Integer && value.type() != Variant::Type::Double)
        return {};
    return {true, value.toDouble(), format};
}

double TppCustomText::Generate(TppBandImage& image) {
    TppDrawCommand c = MakeCommand(TppDrawCommand::Text);
    c.pageText = PageText();
    if (c.pageText == TppPageText::None) {
        // ValueText runs once here, and by the && order NumberShown runs only after it, because
        // TppDBText answers from what that call stored; an empty text is never marked as a number.
        const QString value = ValueText();
        c.text = value;
        if (OnGetText)
            OnGetText(*this, c.text);
        // A text the report's code rewrote (hours, words) is no longer the number.
        c.isNumber = c.text == value && !value.isEmpty() && NumberShown(c.number, c.numberFormat);
    }
    c.font = Font;
    c.alignment = Alignment;
    c.wordWrap = WordWrap;
    c.transparent = Transparent;
    c.brushColor = Color;
    // Page texts skip autosizing because they have no text yet.
    if (AutoSize && !WordWrap && c.pageText == TppPageText::None) {
        c.autoSize = true;
        const double w = TppTextMetrics::WidthOf(c.text, Font);
        // Right-justified text keeps its right edge, so a box from 10 to 50 mm holding a 25 mm
        // text becomes 25 to 50; other alignments keep the left edge and take the text's width.
        if (Alignment == TppTextAlignment::taRightJustified)
            c.rect.setLeft(c.rect.right() - w);
        else
            c.rect.setWidth(w);
    }
    // The height only grows, to the wrapped text's height at the box's width; it never shrinks
    // below the design height.
    if (Stretch && WordWrap)
        c.rect.setHeight(std::max(c.rect.height(),
                                  TppTextMetrics::HeightOf(c.text, Font, c.rect.width(), true)));
    const double bottom = c.rect.bottom();
    image.Commands.append(std::move(c));
    return bottom;
}

QString TppDBText::ValueText() {
    QString text;
    // Cleared first, so a missing pipeline or field reports no number left over from an earlier
    // record.
    m_shown = {};
    if (TField* field = DataPipeline ? DataPipeline->FindField(DataField) : nullptr) {
        const Variant v = field->Value();
        const bool number = v.type() == Variant::Type::Integer || v.type() == Variant::Type::Double;
        // Blanking applies only to numeric zeros, and without a DisplayFormat the field's own
        // display text is used. m_shown is still set for a blanked zero, but Generate marks no
        // number for empty text.
        if (BlankWhenZero && number && v.toDouble() == 0)
            text.clear();
        else if (DisplayFormat.isEmpty())
            text = field->DisplayText();
        else
            text = TppFormatValue(v, DisplayFormat);
        m_shown = NumberOf(v, DisplayFormat);
    }
    if (SuppressRepeatedValues) {
        // A repeat prints as empty and leaves m_lastPrinted unchanged, so for values A, A, B only
        // the first A and the B print.
        if (text == m_lastPrinted)
            return {};
        m_lastPrinted = text;
    }
    return text;
}

bool TppDBText::NumberShown(double& number, QString& format) const {
    number = m_shown.number;
    format = m_shown.format;
    return m_shown.shown;
}

double TppDBText::Generate(TppBandImage& image) {
    const double bottom = TppCustomText::Generate(image);
    // The base Generate has just appended this component's command, so last() is that command, and
    // it takes the last printed value.
    if (SuppressRepeatedValues)
        image.Commands.last().pageTopText = m_lastPrinted;
    return bottom;
}

void TppVariable::Calc() {
    if (OnCalc)
        OnCalc(*this, Value);
}

// Starts at the zero of its data type, and OnReset may then set another start value; the
// constructor calls this before OnReset can be set.
void TppVariable::Reset() {
    switch (DataType) {
    case TppDataType::dtInteger:
        Value = 0;
        break;
    case TppDataType::dtDouble:
        Value = 0.0;
        break;
    case TppDataType::dtDateTime:
        Value = TDateTime();
        break;
    case TppDataType::dtBoolean:
        Value = false;
        break;
    case TppDataType::dtString:
        Value = QString();
        break;
    }
    if (OnReset)
        OnReset(*this, Value);
}

QString TppVariable::ValueText() {
    return TppFormatValue(Value, DisplayFormat);
}

bool TppVariable::NumberShown(double& number, QString& format) const {
    const ShownNumber shown = NumberOf(Value, DisplayFormat);
    number = shown.number;
    format = shown.format;
    return shown.shown;
}

void TppDBCalc::Traverse() {
    if (!DataPipeline)
        return;
    // A missing pipeline, or a value for which hasValue is false, leaves the totals unchanged.
    const Variant v = DataPipeline->FieldValue(DataField);
    if (!v.hasValue())
        return;
    // Counting adds zero, so only m_count matters for dcCount. The first value seeds the minimum
    // and maximum: values 5, 3 and 8 give a minimum of 3, a maximum of 8, a sum of 16 and an
    // average of 16 / 3.
    const double d = DBCalcType == TppDBCalcType::dcCount ? 0 : v.toDouble();
    m_min = m_count ? std::min(m_min, d) : d;
    m_max = m_count ? std::max(m_max, d) : d;
    m_sum += d;
    ++m_count;
}

void TppDBCalc::Reset() {
    m_sum = m_min = m_max = 0;
    m_count = 0;
}

double TppDBCalc::Value() const {
    switch (DBCalcType) {
    case TppDBCalcType::dcSum:
        return m_sum;
    case TppDBCalcType::dcCount:
        return m_count;
    case TppDBCalcType::dcMinimum:
        return m_min;
    case TppDBCalcType::dcMaximum:
        return m_max;
    case TppDBCalcType::dcAverage:
        // With no values counted, the average is zero rather than a division by zero.
        return m_count ? m_sum / m_count : 0;
    }
    return 0;
}

QString TppDBCalc::ValueText() {
    const double v = Value();
    if (BlankWhenZero && v == 0)
        return {};
    return TppFormatValue(v, DisplayFormat);
}

// Always reports a number, even when BlankWhenZero empties the text; Generate then leaves the
// command unmarked.
bool TppDBCalc::NumberShown(double& number, QString& format) const {
    number = Value();
    format = DisplayFormat;
    return true;
}

QString TppSystemVariable::ValueText() {
    const TDateTime now = Report() ? Report()->PrintDateTime : TDateTime();
    switch (VarType) {
    case TppVarType::vtPrintDateTime:
        return DisplayFormat.isEmpty()
                   ? DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), now)
                   : DelphiFormat::FormatDateTime(DisplayFormat, now);
    case TppVarType::vtDate:
        return DelphiFormat::FormatDateTime(
            DisplayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayFormat, now);
    case TppVarType::vtTime:
        return DelphiFormat::FormatDateTime(
            DisplayFormat.isEmpty() ? QStringLiteral("hh:nn") : DisplayFormat, now);
    // The page types give no text here; PageText returns their kind for the command instead.
    default:
        return {};
    }
}

TppPageText TppSystemVariable::PageText() const {
    switch (VarType) {
    case TppVarType::vtPageNo:
        return TppPageText::PageNo;
    case TppVarType::vtPageCount:
        return TppPageText::PageCount;
    case TppVarType::vtPageSetDesc:
        return TppPageText::PageSetDesc;
    case TppVarType::vtPageNoDesc:
        return TppPageText::PageNoDesc;
    default:
        return TppPageText::None;
    }
}

QString TppMemo::ValueText() {
    // A field wins over Lines when both a pipeline and a field name are set; otherwise Lines are
    // joined one per line.
    if (DataPipeline && !DataField.isEmpty())
        return DataPipeline->FieldText(DataField);
    return Lines.join(u'\n');
}

double TppMemo::Generate(TppBandImage& image) {
    return TppCustomText::Generate(image);
}
