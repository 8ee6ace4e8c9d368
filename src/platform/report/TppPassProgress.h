#pragma once

class ProgressToken;
class TppDBPipeline;

// Tells a report's progress token how far one pass of its layout is: the records walked of the
// pipeline's and the pages made. Does nothing without a token.
class TppPassProgress {
public:
    // Counting: the first of two passes, which only counts the pages. PageCount: the pages the
    // first pass counted, 0 when unknown.
    TppPassProgress(ProgressToken* Token, const TppDBPipeline* Pipeline, bool Counting,
                    int PageCount);
    // Before each record.
    void Record() const;
    void PageDone(int PageNo) const;
    void Finish() const;

private:
    int Records() const;

    ProgressToken* m_token;
    const TppDBPipeline* m_pipeline;
    bool m_counting;
    int m_pageCount;
};
