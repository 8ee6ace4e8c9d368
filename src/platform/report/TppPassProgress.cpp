/*
 * Reports one layout pass to the report's progress token. The constructor starts the token with
 * the pipeline's record count and a label that tells counting apart from generating. Record steps
 * the token before each record, PageDone reports each finished page, and Finish closes the token.
 * Every method checks the token first, so without one the class does nothing.
 */
#include "platform/report/TppPassProgress.h"

#include "platform/os/ProgressToken.h"
#include "platform/report/TppDBPipeline.h"

#include <QString>

TppPassProgress::TppPassProgress(ProgressToken* Token, const TppDBPipeline* Pipeline, bool Counting,
                                 int PageCount)
    : m_token(Token), m_pipeline(Pipeline), m_counting(Counting), m_pageCount(PageCount) {
    if (m_token)
        m_token->Start(QStringLiteral("records"), Records(),
                       m_counting ? QStringLiteral("Counting pages")
                                  : QStringLiteral("Generating pages"));
}

void TppPassProgress::Record() const {
    // Steps to one less than the pipeline's RecNo, so before the record numbered 3 the token shows
    // 2 of Records().
    if (m_token && m_pipeline)
        m_token->Step(m_pipeline->RecNo() - 1, Records());
}

void TppPassProgress::PageDone(int PageNo) const {
    if (!m_token)
        return;
    // A one-pass print and the counting pass both have a page count of 0, so only the second of
    // two passes shows "Page n of m".
    if (m_counting)
        m_token->Say(QStringLiteral("Counting pages: %1").arg(PageNo));
    else if (m_pageCount > 0)
        m_token->Say(QStringLiteral("Page %1 of %2 generated").arg(PageNo).arg(m_pageCount));
    else
        m_token->Say(QStringLiteral("Page %1 generated").arg(PageNo));
}

void TppPassProgress::Finish() const {
    if (m_token)
        m_token->Finish();
}

// Without a pipeline the token is started with a total of 0.
int TppPassProgress::Records() const {
    return m_pipeline ? m_pipeline->RecordCount() : 0;
}
