#pragma once

#include "platform/data/Variant.h"
#include "platform/report/TppComponent.h"

#include <QStringList>
#include <functional>

class TppDBPipeline;
class TppGroup;

// The text of a value as reports print it: numbers and dates in the product's display format when
// one is given.
QString TppFormatValue(const Variant& value, const QString& displayFormat);

// A component that prints one text, which OnGetText may change.
class TppCustomText : public TppComponent {
public:
    using TppComponent::TppComponent;

    TppFont Font;
    TppTextAlignment Alignment = TppTextAlignment::taLeftJustified;
    bool WordWrap = false;
    bool AutoSize = false;
    bool Transparent = true;
    QColor Color = Qt::white;
    std::function<void(TppComponent& Sender, QString& Text)> OnGetText;

    // The text as printed now.
    QString Text();
    double Generate(TppBandImage& image) override;

protected:
    virtual QString ValueText() = 0;
    virtual TppPageText PageText() const { return TppPageText::None; }
    // The number the last ValueText showed and its display format; false when it showed none.
    virtual bool NumberShown(double& number, QString& format) const;

    // The number ValueText shows, with its format, or none.
    struct ShownNumber {
        bool shown = false;
        double number = 0;
        QString format;
    };
    static ShownNumber NumberOf(const Variant& value, const QString& format);
};

class TppLabel : public TppCustomText {
public:
    explicit TppLabel(TppBand* band, const QString& caption = {})
        : TppCustomText(band), Caption(caption) {}
    QString Caption;

protected:
    QString ValueText() override { return Caption; }
};

// The value of a field of a pipeline on the current record; a missing field prints nothing.
class TppDBText : public TppCustomText {
public:
    TppDBText(TppBand* band, TppDBPipeline* pipeline = nullptr, const QString& field = {})
        : TppCustomText(band), DataPipeline(pipeline), DataField(field) {}
    TppDBPipeline* DataPipeline;
    QString DataField;
    QString DisplayFormat;
    // Not printed: a value the report's own code reads.
    QString Caption;
    bool BlankWhenZero = false;
    // Prints only when the value differs from the one printed above it.
    bool SuppressRepeatedValues = false;

    double Generate(TppBandImage& image) override;
    void StartPass() override { m_lastPrinted.clear(); }

protected:
    QString ValueText() override;
    bool NumberShown(double& number, QString& format) const override;

private:
    QString m_lastPrinted;
    ShownNumber m_shown;
};

enum class TppDataType { dtString, dtInteger, dtDouble, dtDateTime, dtBoolean };

// A value the report's code keeps: OnCalc runs on every record, OnReset when its reset group
// starts a new group.
class TppVariable : public TppCustomText {
public:
    explicit TppVariable(TppBand* band, TppDataType type = TppDataType::dtString)
        : TppCustomText(band), DataType(type) {
        Reset();
    }
    TppDataType DataType;
    Variant Value;
    QString DisplayFormat;
    // Not printed: a value the report's own code reads.
    QString Caption;
    TppGroup* ResetGroup = nullptr;
    std::function<void(TppVariable& Sender, Variant& Value)> OnCalc;
    std::function<void(TppVariable& Sender, Variant& Value)> OnReset;

    void Calc();
    void Reset();

protected:
    QString ValueText() override;
    bool NumberShown(double& number, QString& format) const override;
};

enum class TppDBCalcType { dcSum, dcCount, dcMinimum, dcMaximum, dcAverage };

// A running total of a field, started afresh with every group of its reset group.
class TppDBCalc : public TppCustomText {
public:
    TppDBCalc(TppBand* band, TppDBPipeline* pipeline = nullptr, const QString& field = {})
        : TppCustomText(band), DataPipeline(pipeline), DataField(field) {}
    TppDBPipeline* DataPipeline;
    QString DataField;
    TppDBCalcType DBCalcType = TppDBCalcType::dcSum;
    QString DisplayFormat;
    bool BlankWhenZero = false;
    TppGroup* ResetGroup = nullptr;

    void Traverse();
    void Reset();
    double Value() const;

protected:
    QString ValueText() override;
    bool NumberShown(double& number, QString& format) const override;

private:
    double m_sum = 0;
    double m_min = 0;
    double m_max = 0;
    int m_count = 0;
};

enum class TppVarType {
    vtPrintDateTime,
    vtDate,
    vtTime,
    vtPageNo,
    vtPageCount,
    vtPageSetDesc,
    vtPageNoDesc
};

class TppSystemVariable : public TppCustomText {
public:
    explicit TppSystemVariable(TppBand* band, TppVarType type = TppVarType::vtPrintDateTime)
        : TppCustomText(band), VarType(type) {}
    TppVarType VarType;
    QString DisplayFormat;

protected:
    QString ValueText() override;
    TppPageText PageText() const override;
};

// Lines of text, wrapped to the component's width; a stretching memo grows to hold them all.
class TppMemo : public TppCustomText {
public:
    explicit TppMemo(TppBand* band) : TppCustomText(band) { WordWrap = true; }
    QStringList Lines;
    TppDBPipeline* DataPipeline = nullptr;
    QString DataField;

    double Generate(TppBandImage& image) override;

protected:
    QString ValueText() override;
};
