#pragma once

#include <QList>
#include <QString>

class TdmZRMB;

// Keys of one generator for a batch of rows, taken in one call to the server (in as few as its
// bound on one call allows), in the order they are handed out.
class TGeneratorKeys {
public:
    // Throws Exception when the server gives no value.
    TGeneratorKeys(TdmZRMB& module, const QString& generator, int count);

    // The next key; throws Exception once all are handed out.
    int next();
    int left() const { return int(m_keys.size() - m_next); }

private:
    QList<int> m_keys;
    qsizetype m_next = 0;
};
