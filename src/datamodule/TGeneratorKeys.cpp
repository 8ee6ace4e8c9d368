/*
 * Takes a batch of keys from a server generator in as few calls as the per-call bound allows, then
 * hands them out one at a time.
 */
#include "datamodule/TGeneratorKeys.h"

#include "framework/server/zrmb_Interface.h"
#include "platform/data/Exception.h"
#include "platform/wire/IAppServerCalls.h"

#include <algorithm>

TGeneratorKeys::TGeneratorKeys(TdmZRMB& module, const QString& generator, int count) {
    m_keys.reserve(count);
    while (count > 0) {
        // With a bound of five, twelve keys take calls of 5, 5 and 2.
        const int step = std::min(count, IAppServerCalls::MaxIncrement);
        Variant last;
        module.GenerateUniqueID(generator, step, last);
        if (!last.hasValue())
            throw Exception(QStringLiteral("No key came from ") + generator);
        // The generator stood at the value before the first of them.
        for (int key = last.toInt() - step + 1; key <= last.toInt(); ++key)
            m_keys.append(key);
        count -= step;
    }
}

int TGeneratorKeys::next() {
    if (m_next >= m_keys.size())
        throw Exception(QStringLiteral("No key is left of those taken"));
    return m_keys[m_next++];
}
