#pragma once

#include "platform/report/TppFileDevice.h"

// "HTMLFile": one HTML document, each page a table of its lines of text over the columns the
// page's texts make, so each text keeps its place under the texts above it.
class TppHtmlDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
    void End(QIODevice& out, int pageCount) override;
};

// "CSS2FILE": positioned HTML, every text in its own place on its page, with its style sheet
// beside it (the chosen .css file; the HTML takes the same name with .html).
class TppCssDevice : public TppFileDevice {
public:
    explicit TppCssDevice(const QString& fileName);
    static QString HtmlFileName(const QString& cssFileName);

    bool StartJob(TppReport& report, int pageCount) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;

private:
    std::unique_ptr<QSaveFile> m_html;
    QString m_title;
};
