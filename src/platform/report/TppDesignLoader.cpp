/*
 * Turns a JSON report design into a laid-out TppReport, and throws ETppDesignError with the file
 * name in front on the first thing it cannot place. Load parses the document, clears the report's
 * layout and hands the top object to a Reader. The Reader walks report, paper, groups, bands and
 * components in that order, looking names up in the static string tables and in the caller's
 * bindings. Across that walk it keeps two pieces of state: the named groups of the report being
 * read, and the group break components not yet matched to a component. A sub-report saves both,
 * reads its own report with fresh ones and then restores them; at the top level, every pending
 * break must be matched once all bands are read.
 */
#include "platform/report/TppDesignLoader.h"

#include "platform/report/TppBand.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppSubReport.h"
#include "platform/report/TppText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace {

// Pairs a design's spelling of an enumerated value with the value itself; pick compares exactly,
// so case matters ("Left" is an error).
template <class T> struct Named {
    const char* name;
    T value;
};

const Named<TppVarType> kVarTypes[] = {
    {"printDateTime", TppVarType::vtPrintDateTime},
    {"date", TppVarType::vtDate},
    {"time", TppVarType::vtTime},
    {"pageNo", TppVarType::vtPageNo},
    {"pageCount", TppVarType::vtPageCount},
    {"pageSetDesc", TppVarType::vtPageSetDesc},
    {"pageNoDesc", TppVarType::vtPageNoDesc},
};
const Named<TppDBCalcType> kCalcTypes[] = {
    {"sum", TppDBCalcType::dcSum},         {"count", TppDBCalcType::dcCount},
    {"minimum", TppDBCalcType::dcMinimum}, {"maximum", TppDBCalcType::dcMaximum},
    {"average", TppDBCalcType::dcAverage},
};
const Named<TppDataType> kDataTypes[] = {
    {"string", TppDataType::dtString},   {"integer", TppDataType::dtInteger},
    {"double", TppDataType::dtDouble},   {"dateTime", TppDataType::dtDateTime},
    {"boolean", TppDataType::dtBoolean},
};
const Named<TppTextAlignment> kAlignments[] = {
    {"left", TppTextAlignment::taLeftJustified},
    {"center", TppTextAlignment::taCentered},
    {"right", TppTextAlignment::taRightJustified},
};
const Named<TppLinePosition> kLinePositions[] = {
    {"top", TppLinePosition::lpTop},
    {"bottom", TppLinePosition::lpBottom},
    {"left", TppLinePosition::lpLeft},
    {"right", TppLinePosition::lpRight},
};
// Shared by shape outlines and line styles.
const Named<Qt::PenStyle> kPenStyles[] = {
    {"solid", Qt::SolidLine}, {"dot", Qt::DotLine}, {"dash", Qt::DashLine}, {"none", Qt::NoPen}};
const Named<Qt::BrushStyle> kBrushStyles[] = {
    {"solid", Qt::SolidPattern}, {"backwardDiagonal", Qt::BDiagPattern}, {"clear", Qt::NoBrush}};
const Named<TppShapeType> kShapes[] = {{"rectangle", TppShapeType::stRectangle},
                                       {"ellipse", TppShapeType::stEllipse},
                                       {"roundRect", TppShapeType::stRoundRect}};

// Every component kind accepts these keys; kTextKeys are added only for the kinds that draw text,
// so a shape or line given a font is rejected.
const QStringList kPlaceKeys = {"kind",  "name",   "tag",     "left",   "top",
                                "width", "height", "visible", "stretch"};
const QStringList kTextKeys = {"font",        "alignment", "wordWrap", "autoSize",
                               "transparent", "color",     "onGetText"};

// m_bindings is held by reference, so the bindings must outlive the Reader; Load keeps both in one
// stack frame.
class Reader {
public:
    Reader(QString fileName, const TppDesignBindings& bindings)
        : m_file(std::move(fileName)), m_bindings(bindings) {}

    // Every error passes through here, so each message starts with the file name, e.g.
    // "sales.json: unknown band \"detial\"".
    [[noreturn]] void fail(const QString& what) const {
        throw ETppDesignError(QStringLiteral("%1: %2").arg(m_file, what));
    }

    // page is true only for the top-level report; a sub-report's object may not carry name, units,
    // paper or the pass events, and expectKeys rejects them.
    void readReport(const QJsonObject& o, TppReport& report, bool page) {
        QStringList keys = {"pipeline", "passes", "bands", "groups", "noData"};
        if (page)
            keys << "name"
                 << "units"
                 << "paper"
                 << "onStartSecondPass"
                 << "onStartFirstPass";
        expectKeys(o, keys, QStringLiteral("report"));
        if (page) {
            // A missing name keeps the report's current one, because toString takes it as the
            // default.
            report.UserName = o.value("name").toString(report.UserName);
            // Only "in" changes Units; "mm", which is also the default, leaves them as they stand,
            // and anything else fails.
            const QString units = o.value("units").toString("mm");
            if (units == QLatin1String("in"))
                report.Units = TppUnits::utInches;
            else if (units != QLatin1String("mm"))
                fail(QStringLiteral("unknown units \"%1\"").arg(units));
            if (o.contains("paper"))
                readPaper(o.value("paper").toObject(), report.PrinterSetup);
            report.OnStartFirstPass = handler(m_bindings.ReportEvents, o, "onStartFirstPass");
            report.OnStartSecondPass = handler(m_bindings.ReportEvents, o, "onStartSecondPass");
        }
        // A missing passes means one pass; a value that is not a whole number also reads as 1
        // through toInt's default.
        const int passes = o.value("passes").toInt(1);
        if (passes != 1 && passes != 2)
            fail(QStringLiteral("passes must be 1 or 2"));
        report.PassSetting = passes == 2 ? TppPassSetting::psTwoPass : TppPassSetting::psOnePass;
        // Set before any band is read: a dbText, dbCalc or memo with no pipeline of its own takes
        // the report's through fieldPipeline, and would get whatever was there before if this came
        // later.
        if (o.contains("pipeline"))
            report.DataPipeline = pipeline(o.value("pipeline").toString());
        if (o.contains("noData")) {
            const QString b = o.value("noData").toString();
            if (b == QLatin1String("blankPage"))
                report.NoDataBehaviors = ndBlankPage;
            else if (b == QLatin1String("message"))
                report.NoDataBehaviors = ndMessageOnPage;
            else
                fail(QStringLiteral("unknown noData \"%1\"").arg(b));
        }
        // Groups first: bands and components refer to them by name.
        m_groups.clear();
        const QJsonArray groups = o.value("groups").toArray();
        // Two passes: every group is created and named before any is read, so a variable in one
        // group's header can name, as its resetGroup, a group declared after it. Unnamed groups
        // are never registered and cannot be referred to; of two groups with the same name, the
        // later one is registered.
        QList<std::pair<TppGroup*, QJsonObject>> groupObjects;
        for (const QJsonValue& g : groups) {
            const QJsonObject go = g.toObject();
            TppGroup* group = report.AddGroup();
            group->UserName = go.value("name").toString();
            if (!group->UserName.isEmpty())
                m_groups.insert(group->UserName, group);
            groupObjects.append({group, go});
        }
        for (const auto& [group, go] : groupObjects)
            readGroup(go, *group);
        // Bands are read in array order, and each kind maps to one band of the report, so a second
        // object of the same kind reads into the same band again.
        for (const QJsonValue& b : o.value("bands").toArray())
            readBandByKind(b.toObject(), report);
    }

private:
    // Only rejects unknown keys; no key is required, and each reader supplies defaults for what is
    // missing.
    void expectKeys(const QJsonObject& o, const QStringList& allowed, const QString& where) const {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("unknown property \"%1\" of %2").arg(it.key(), where));
    }

    // When no entry matches, control falls through to fail, which never returns; e.g. "center" in
    // kAlignments gives taCentered, while "centre" throws.
    template <class T, std::size_t N>
    T pick(const Named<T> (&table)[N], const QString& name, const char* what) const {
        for (const Named<T>& n : table)
            if (name == QLatin1String(n.name))
                return n.value;
        fail(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), name));
    }

    // A missing or empty name yields an empty function, meaning no handler; a name that is absent
    // from the bindings table throws.
    template <class F>
    F handler(const QHash<QString, F>& table, const QJsonObject& o, const char* key) const {
        const QString name = o.value(QLatin1String(key)).toString();
        if (name.isEmpty())
            return {};
        const auto it = table.constFind(name);
        if (it == table.constEnd())
            fail(QStringLiteral("unknown handler \"%1\"").arg(name));
        return *it;
    }

    // Pipelines only come from the caller's bindings and are never created here.
    TppDBPipeline* pipeline(const QString& name) const {
        const auto it = m_bindings.Pipelines.constFind(name);
        if (it == m_bindings.Pipelines.constEnd())
            fail(QStringLiteral("unknown pipeline \"%1\"").arg(name));
        return *it;
    }

    // Sees only the groups of the report currently being read, because readReport clears m_groups
    // and a sub-report restores the outer ones afterwards.
    TppGroup* group(const QString& name) const {
        const auto it = m_groups.constFind(name);
        if (it == m_groups.constEnd())
            fail(QStringLiteral("unknown group \"%1\"").arg(name));
        return *it;
    }

    // Accepts whatever QColor::fromString parses, such as "#ff0000" or "red"; an unparsable
    // string, or a non-string value (read as empty), throws.
    QColor color(const QJsonValue& v) const {
        const QColor c = QColor::fromString(v.toString());
        if (!c.isValid())
            fail(QStringLiteral("unknown colour \"%1\"").arg(v.toString()));
        return c;
    }

    // Each missing value keeps what setup already holds; portrait, the default, leaves Orientation
    // untouched.
    void readPaper(const QJsonObject& o, TppPrinterSetup& setup) const {
        expectKeys(o, {"name", "width", "height", "orientation", "margins", "documentName"},
                   QStringLiteral("paper"));
        setup.PaperName = o.value("name").toString(setup.PaperName);
        setup.PaperWidth = o.value("width").toDouble(setup.PaperWidth);
        setup.PaperHeight = o.value("height").toDouble(setup.PaperHeight);
        const QString orientation = o.value("orientation").toString("portrait");
        if (orientation == QLatin1String("landscape"))
            setup.Orientation = TppOrientation::poLandscape;
        else if (orientation != QLatin1String("portrait"))
            fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        // A missing margins reads as an empty object, which passes the key check and keeps every
        // margin.
        const QJsonObject m = o.value("margins").toObject();
        expectKeys(m, {"top", "bottom", "left", "right"}, QStringLiteral("margins"));
        setup.MarginTop = m.value("top").toDouble(setup.MarginTop);
        setup.MarginBottom = m.value("bottom").toDouble(setup.MarginBottom);
        setup.MarginLeft = m.value("left").toDouble(setup.MarginLeft);
        setup.MarginRight = m.value("right").toDouble(setup.MarginRight);
        setup.DocumentName = o.value("documentName").toString(setup.DocumentName);
    }

    // The group's own pipeline is set only when one is named; components in its header and footer
    // can already name any group, because all groups were registered first.
    void readGroup(const QJsonObject& o, TppGroup& group) {
        expectKeys(o,
                   {"name", "breakField", "breakComponent", "pipeline", "newPage", "keepTogether",
                    "onGetBreakValue", "header", "footer"},
                   QStringLiteral("group"));
        group.BreakName = o.value("breakField").toString();
        group.NewPage = o.value("newPage").toBool();
        group.KeepTogether = o.value("keepTogether").toBool();
        if (o.contains("pipeline"))
            group.DataPipeline = pipeline(o.value("pipeline").toString());
        group.OnGetBreakValue = handler(m_bindings.BreakValues, o, "onGetBreakValue");
        if (o.contains("header"))
            readBand(o.value("header").toObject(), *group.HeaderBand(), {});
        if (o.contains("footer"))
            readBand(o.value("footer").toObject(), *group.FooterBand(), {});
        // The break component may sit in a band that has not been read yet, so it is queued and
        // matched by resolveBreaks after each band of the report.
        if (o.contains("breakComponent")) {
            const QString name = o.value("breakComponent").toString();
            m_pendingBreaks.append({&group, name});
        }
    }

    // The band object names its kind under "band", which is why readBand is told to allow that
    // key.
    void readBandByKind(const QJsonObject& o, TppReport& report) {
        static const QHash<QString, int> kinds = {{"title", 0},  {"header", 1},  {"detail", 2},
                                                  {"footer", 3}, {"summary", 4}, {"pageStyle", 5}};
        const QString kind = o.value("band").toString();
        const auto it = kinds.constFind(kind);
        if (it == kinds.constEnd())
            fail(QStringLiteral("unknown band \"%1\"").arg(kind));
        TppBand* band = nullptr;
        switch (*it) {
        case 0:
            band = report.TitleBand();
            break;
        case 1:
            band = report.HeaderBand();
            break;
        case 2:
            band = report.DetailBand();
            break;
        case 3:
            band = report.FooterBand();
            break;
        case 4:
            band = report.SummaryBand();
            break;
        default:
            band = report.PageStyleBand();
            break;
        }
        readBand(o, *band, {"band"});
        // Runs after every band, so each queued break is matched as soon as its component exists.
        resolveBreaks(report);
    }

    // Scans every component of the report for each pending name; when several share a name, the
    // last one in AllComponents is taken. Matched entries are removed, and unmatched ones stay for
    // later bands or for checkResolved.
    void resolveBreaks(TppReport& report) {
        for (auto it = m_pendingBreaks.begin(); it != m_pendingBreaks.end();) {
            TppComponent* found = nullptr;
            for (TppComponent* c : report.AllComponents())
                if (c->UserName == it->second)
                    found = c;
            if (found) {
                it->first->BreakComponent = found;
                it = m_pendingBreaks.erase(it);
            } else {
                ++it;
            }
        }
    }

public:
    // Names only the first unmatched break, though several may remain.
    void checkResolved() const {
        if (!m_pendingBreaks.isEmpty())
            fail(QStringLiteral("unknown break component \"%1\"").arg(m_pendingBreaks[0].second));
    }

private:
    // extra is taken by value so the band keys can be appended; a missing height reads as 0 and a
    // missing visible as true, and stretch chooses dynamic over static print height.
    void readBand(const QJsonObject& o, TppBand& band, QStringList extra) {
        extra << "name"
              << "height"
              << "stretch"
              << "visible"
              << "beforePrint"
              << "afterPrint"
              << "components";
        expectKeys(o, extra, QStringLiteral("band"));
        band.UserName = o.value("name").toString();
        band.Height = o.value("height").toDouble();
        band.Visible = o.value("visible").toBool(true);
        band.PrintHeight =
            o.value("stretch").toBool() ? TppPrintHeight::phDynamic : TppPrintHeight::phStatic;
        band.BeforePrint = handler(m_bindings.BandEvents, o, "beforePrint");
        band.AfterPrint = handler(m_bindings.BandEvents, o, "afterPrint");
        for (const QJsonValue& c : o.value("components").toArray())
            readComponent(c.toObject(), band);
    }

    // Every kind reads its placement the same way; an absent stretch keeps the component's own
    // default.
    void readPlace(const QJsonObject& o, TppComponent& c) const {
        c.UserName = o.value("name").toString();
        c.Tag = o.value("tag").toInt();
        c.Left = o.value("left").toDouble();
        c.Top = o.value("top").toDouble();
        c.Width = o.value("width").toDouble();
        c.Height = o.value("height").toDouble();
        c.Visible = o.value("visible").toBool(true);
        c.Stretch = o.value("stretch").toBool(c.Stretch);
    }

    // Whenever a font object is given, bold, italic and underline default to false, so a font that
    // sets only bold clears any italic; without a font object the component's font is left as it
    // is.
    void readText(const QJsonObject& o, TppCustomText& t) const {
        if (o.contains("font")) {
            const QJsonObject f = o.value("font").toObject();
            expectKeys(f, {"name", "size", "bold", "italic", "underline", "color"},
                       QStringLiteral("font"));
            t.Font.Name = f.value("name").toString(t.Font.Name);
            t.Font.Size = f.value("size").toDouble(t.Font.Size);
            t.Font.Bold = f.value("bold").toBool();
            t.Font.Italic = f.value("italic").toBool();
            t.Font.Underline = f.value("underline").toBool();
            if (f.contains("color"))
                t.Font.Color = color(f.value("color"));
        }
        if (o.contains("alignment"))
            t.Alignment = pick(kAlignments, o.value("alignment").toString(), "alignment");
        t.WordWrap = o.value("wordWrap").toBool(t.WordWrap);
        t.AutoSize = o.value("autoSize").toBool(t.AutoSize);
        t.Transparent = o.value("transparent").toBool(t.Transparent);
        if (o.contains("color"))
            t.Color = color(o.value("color"));
        t.OnGetText = handler(m_bindings.GetText, o, "onGetText");
    }

    // A pipeline named on the component takes precedence over the report's; the report's is
    // whatever readReport set, and may be null.
    TppDBPipeline* fieldPipeline(const QJsonObject& o, TppBand& band) const {
        if (o.contains("pipeline"))
            return pipeline(o.value("pipeline").toString());
        return band.Report()->DataPipeline;
    }

    // Each kind checks its own key set, then creates the component on the band through Make and
    // fills it in; where labels the error messages, e.g. a dbText named Total gives dbText
    // "Total".
    void readComponent(const QJsonObject& o, TppBand& band) {
        const QString kind = o.value("kind").toString();
        QStringList keys = kPlaceKeys;
        auto where = QStringLiteral("%1 \"%2\"").arg(kind, o.value("name").toString());
        if (kind == QLatin1String("label")) {
            expectKeys(o, keys + kTextKeys + QStringList{"caption"}, where);
            auto* c = band.Make<TppLabel>(o.value("caption").toString());
            readPlace(o, *c);
            readText(o, *c);
        } else if (kind == QLatin1String("dbText")) {
            expectKeys(
                o,
                keys + kTextKeys +
                    QStringList{"pipeline", "field", "format", "blankWhenZero", "suppressRepeated"},
                where);
            // The pipeline and field go to the constructor, so they are fixed before the shared
            // readers run.
            auto* c = band.Make<TppDBText>(fieldPipeline(o, band), o.value("field").toString());
            readPlace(o, *c);
            readText(o, *c);
            c->DisplayFormat = o.value("format").toString();
            c->BlankWhenZero = o.value("blankWhenZero").toBool();
            c->SuppressRepeatedValues = o.value("suppressRepeated").toBool();
        } else if (kind == QLatin1String("variable")) {
            expectKeys(o,
                       keys + kTextKeys +
                           QStringList{"dataType", "format", "resetGroup", "onCalc", "onReset"},
                       where);
            // dataType defaults to string and is passed to Make, so the type is settled before the
            // text properties are read.
            auto* c = band.Make<TppVariable>(
                pick(kDataTypes, o.value("dataType").toString("string"), "data type"));
            readPlace(o, *c);
            readText(o, *c);
            c->DisplayFormat = o.value("format").toString();
            // resetGroup must name a group of this same report, as registered by readReport.
            if (o.contains("resetGroup"))
                c->ResetGroup = group(o.value("resetGroup").toString());
            c->OnCalc = handler(m_bindings.Calc, o, "onCalc");
            c->OnReset = handler(m_bindings.Calc, o, "onReset");
        } else if (kind == QLatin1String("dbCalc")) {
            expectKeys(o,
                       keys + kTextKeys +
                           QStringList{"pipeline", "field", "calc", "format", "blankWhenZero",
                                       "resetGroup"},
                       where);
            auto* c = band.Make<TppDBCalc>(fieldPipeline(o, band), o.value("field").toString());
            readPlace(o, *c);
            readText(o, *c);
            // calc defaults to sum.
            c->DBCalcType = pick(kCalcTypes, o.value("calc").toString("sum"), "calculation");
            c->DisplayFormat = o.value("format").toString();
            c->BlankWhenZero = o.value("blankWhenZero").toBool();
            if (o.contains("resetGroup"))
                c->ResetGroup = group(o.value("resetGroup").toString());
        } else if (kind == QLatin1String("systemVariable")) {
            expectKeys(o, keys + kTextKeys + QStringList{"varType", "format"}, where);
            // varType has no default: a missing one reads as empty and fails in pick.
            auto* c = band.Make<TppSystemVariable>(
                pick(kVarTypes, o.value("varType").toString(), "system variable"));
            readPlace(o, *c);
            readText(o, *c);
            c->DisplayFormat = o.value("format").toString();
        } else if (kind == QLatin1String("memo")) {
            expectKeys(o, keys + kTextKeys + QStringList{"lines", "pipeline", "field"}, where);
            auto* c = band.Make<TppMemo>();
            readPlace(o, *c);
            readText(o, *c);
            for (const QJsonValue& l : o.value("lines").toArray())
                c->Lines.append(l.toString());
            // The pipeline is resolved only when a field is given, so a pipeline given without a
            // field is accepted but not applied.
            if (o.contains("field")) {
                c->DataPipeline = fieldPipeline(o, band);
                c->DataField = o.value("field").toString();
            }
        } else if (kind == QLatin1String("shape")) {
            expectKeys(o,
                       keys + QStringList{"shape", "brushColor", "brushStyle", "penColor",
                                          "penStyle", "penWidth"},
                       where);
            auto* c = band.Make<TppShape>();
            readPlace(o, *c);
            // Shape, brush style and pen style default to rectangle and solid; colours and pen
            // width keep the component's own values when absent.
            c->Shape = pick(kShapes, o.value("shape").toString("rectangle"), "shape");
            if (o.contains("brushColor"))
                c->BrushColor = color(o.value("brushColor"));
            c->BrushStyle = pick(kBrushStyles, o.value("brushStyle").toString("solid"), "brush");
            if (o.contains("penColor"))
                c->PenColor = color(o.value("penColor"));
            c->PenStyle = pick(kPenStyles, o.value("penStyle").toString("solid"), "pen");
            c->PenWidth = o.value("penWidth").toDouble(c->PenWidth);
        } else if (kind == QLatin1String("line")) {
            expectKeys(o, keys + QStringList{"position", "weight", "style", "color"}, where);
            auto* c = band.Make<TppLine>();
            readPlace(o, *c);
            // position defaults to top and style to solid; weight and colour keep the line's own
            // values when absent.
            c->Position = pick(kLinePositions, o.value("position").toString("top"), "position");
            c->Weight = o.value("weight").toDouble(c->Weight);
            c->Style = pick(kPenStyles, o.value("style").toString("solid"), "pen");
            if (o.contains("color"))
                c->Color = color(o.value("color"));
        } else if (kind == QLatin1String("subReport")) {
            expectKeys(o, keys + QStringList{"report"}, where);
            auto* c = band.Make<TppSubReport>();
            readPlace(o, *c);
            // Read again after readPlace, this time with true as the default, so a sub-report
            // stretches unless the design says otherwise.
            c->Stretch = o.value("stretch").toBool(true);
            // The child reads no units of its own (page is false), so it takes the enclosing
            // report's before its components are read.
            c->ChildReport()->Units = band.Report()->Units;
            // The child's groups and breaks are kept apart from the outer ones: readReport clears
            // m_groups, and the outer pending breaks are moved aside so that checkResolved judges
            // only the child's. Both are put back for the rest of the enclosing band.
            const auto outerGroups = m_groups;
            const auto outerBreaks = std::exchange(m_pendingBreaks, {});
            readReport(o.value("report").toObject(), *c->ChildReport(), false);
            checkResolved();
            m_groups = outerGroups;
            m_pendingBreaks = outerBreaks;
        } else {
            fail(QStringLiteral("unknown component kind \"%1\"").arg(kind));
        }
    }

    QString m_file;
    const TppDesignBindings& m_bindings;
    QHash<QString, TppGroup*> m_groups;
    QList<std::pair<TppGroup*, QString>> m_pendingBreaks;
};

} // namespace

// A parse error and a top level that is not an object both fail with the parser's message; only
// after that is the layout cleared, so an unparsable design leaves the report as it was.
void TppDesignLoader::Load(const QByteArray& json, const QString& fileName, TppReport& report,
                           const TppDesignBindings& bindings) {
    Reader reader(fileName, bindings);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        reader.fail(QStringLiteral("not a design: %1").arg(error.errorString()));
    report.ClearLayout();
    reader.readReport(doc.object(), report, true);
    // Breaks still unmatched after every band has been read name components that do not exist.
    reader.checkResolved();
}

void TppDesignLoader::LoadFile(const QString& fileName, TppReport& report,
                               const TppDesignBindings& bindings) {
    // A file that cannot be opened throws before anything is parsed; the same file name then
    // prefixes every later error.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ETppDesignError(QStringLiteral("%1: cannot be read").arg(fileName));
    Load(file.readAll(), fileName, report, bindings);
}
