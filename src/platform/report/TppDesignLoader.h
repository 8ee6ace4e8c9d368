#pragma once

#include "platform/data/Exception.h"
#include "platform/data/Variant.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

class TppBand;
class TppComponent;
class TppDBPipeline;
class TppGroup;
class TppReport;
class TppVariable;

// A design that cannot be read; the message names its file.
class ETppDesignError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "ETppDesignError"; }
};

// What a design's names refer to: the pipelines it prints and the event code of its owner.
struct TppDesignBindings {
    QHash<QString, TppDBPipeline*> Pipelines;
    QHash<QString, std::function<void(TppComponent& Sender, QString& Text)>> GetText;
    QHash<QString, std::function<void(TppVariable& Sender, Variant& Value)>> Calc;
    QHash<QString, std::function<void(TppBand& Sender)>> BandEvents;
    QHash<QString, std::function<void(TppGroup& Sender, QString& BreakValue)>> BreakValues;
    QHash<QString, std::function<void(TppReport& Sender)>> ReportEvents;
};

// Lays a report out from its JSON design: page set-up, passes, bands, groups, sub-reports and
// components with their geometry, fields, formats and handlers. Anything it does not know (a
// kind, a property, a handler or pipeline name) is an error rather than a silent gap.
namespace TppDesignLoader {
void Load(const QByteArray& json, const QString& fileName, TppReport& report,
          const TppDesignBindings& bindings);
// Reads the file (a resource path will do) and loads it.
void LoadFile(const QString& fileName, TppReport& report, const TppDesignBindings& bindings);
} // namespace TppDesignLoader
