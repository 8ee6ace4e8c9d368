/*
 * Builds a placeholder layout as JSON text and loads it into a report that has no components.
 * TemplateText assembles one header band holding an image slot, a frame and centered labels.
 * LoadTemplateText feeds that text to the template loader through an in-memory read-only stream,
 * then paints a generated logo into the image slot, since the JSON carries no picture data.
 * CheckReport is the entry point that ties the two together.
 */
#include "reports/zrReportPreview_DefaultTemplate.h"

#include "platform/report/TppGraphic.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppTemplate.h"

#include <QBuffer>
#include <QPainter>
#include <QStringList>

namespace {

// Each arg call replaces the lowest remaining placeholder, so name and caption fill %1 and %2, top
// fills %3, then come the height %4, the point size %5 and the two flags %6 and %7. The height is
// the point size times 0.45 with two decimals: size 20 gives 9.00 and size 12 gives 5.40.
QString label(const char* name, const QString& caption, double top, double size, bool bold,
              bool underline) {
    return QStringLiteral(R"({"type":"label","name":"%1","caption":"%2","left":0,"top":%3,)"
                          R"("width":196.85,"height":%4,"alignment":"center",)"
                          R"("font":{"name":"Arial","size":%5,"bold":%6,"underline":%7}})")
        .arg(QLatin1String(name), caption)
        .arg(top)
        .arg(size * 0.45, 0, 'f', 2)
        .arg(size)
        .arg(bold ? QStringLiteral("true") : QStringLiteral("false"),
             underline ? QStringLiteral("true") : QStringLiteral("false"));
}

// The logo is drawn at run time as a 342 by 85 pixel navy image with centered white bold 48-pixel
// text.
QImage logo() {
    QImage image(342, 85, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("JOV 2005"));
    return image;
}

} // namespace

// Every component sits in the header band, whose height of 104.775 reaches below the lowest label
// at top 89.694, while the detail band has zero height. The entries are joined with commas and
// replace %1 inside the components array.
QString TZRREDefaultTemplate::TemplateText() {
    const QStringList components = {
        QStringLiteral(
            R"({"type":"image","name":"imgLogo","left":0,"top":0,"width":90.49,"height":22.49})"),
        QStringLiteral(
            R"({"type":"shape","name":"shpFrame","left":14.817,"top":35.983,"width":173.567,"height":18.785})"),
        label("lblError", QStringLiteral("Error: No Template Defined"), 37.306, 20, true, true),
        label("lblCannot",
              QStringLiteral(
                  "This report cannot be displayed because a template is currently unavailable. "),
              46.038, 12, true, false),
        label("lblSteps",
              QStringLiteral("To define a template for this report perform the following steps,"),
              64.558, 12, true, true),
        label("lblStep1", QStringLiteral("1) Open the associated Template Editor."), 72.231, 12,
              false, false),
        label("lblStep2",
              QStringLiteral("2) Locate the template entry associated with this report."), 78.317,
              12, false, false),
        label("lblStep3", QStringLiteral("3) Use the menu commands to edit the Template"), 84.138,
              12, false, false),
        label("lblStep4", QStringLiteral("4) Define a Template to your specifications."), 89.694,
              12, false, false),
    };
    return QStringLiteral(
               R"({"version":"6.03","units":"mm","device":"Screen",)"
               R"("paper":{"name":"Letter (8.5 x 11 in.) ","width":210,"height":297,"code":9,"margin":6.35},)"
               R"("bands":[{"kind":"header","height":104.775,"components":[%1]},)"
               R"({"kind":"detail","height":0}]})")
        .arg(components.join(u','));
}

// The buffer reads from bytes, so the byte array must live until loading ends. If the loaded
// layout has no component named imgLogo, no picture is set.
void TZRREDefaultTemplate::LoadTemplateText(const QString& templateText, TppReport& report) {
    QByteArray bytes = templateText.toUtf8();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TppTemplate::LoadFromStream(report, stream);
    if (auto* picture = report.FindComponent<TppImage>(QStringLiteral("imgLogo")))
        picture->Picture = logo();
}

bool TZRREDefaultTemplate::CheckReport(TppReport& report) {
    // This is set before the component check, so a report that keeps its own layout gets these
    // no-data behaviours too. Any report with components is then left as it is and false is
    // returned.
    report.NoDataBehaviors = ndMessageOnPage | ndBlankReport;
    if (report.HasComponents())
        return false;
    LoadTemplateText(TemplateText(), report);
    return true;
}
