// libFuzzer target for the wire decoder: every decoder must either return a shape that encodes
// and decodes to itself or throw EWireError; anything else (a crash, a sanitizer report, another
// exception) is a finding. Build and run, from the repository:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   -DCMAKE_CXX_COMPILER=clang++ \
//         -DJOV_FUZZ=ON -DJOV_BUILD_BENCHMARKS=OFF \
//         -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build-fuzz --target wire_codec_fuzz
//   build-fuzz/tests/platform/data/wire_codec_fuzz -max_total_time=60 -max_len=4096 CORPUS_DIR

#include "platform/wire/WireCodec.h"

#include <cstdint>
#include <cstdlib>

namespace {
template <typename Decode, typename Same>
void check(const QByteArray& input, Decode decode, Same same) {
    try {
        const auto shape = decode(input);
        const auto again = decode(WireCodec::encode(shape));
        if (!same(shape, again))
            std::abort(); // decoded, but does not survive its own encoding
    } catch (const EWireError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto equal = [](const auto& a, const auto& b) { return a == b; };
    check(input, &WireCodec::decodeVariant, equal);
    check(input, &WireCodec::decodeParams, equal);
    check(input, &WireCodec::decodePacket, equal);
    check(input, &WireCodec::decodeReconcileError, equal);
    check(input, &WireCodec::decodeFetchResult, [](const FetchResult& a, const FetchResult& b) {
        return a.MoreData == b.MoreData && a.Packet == b.Packet;
    });
    check(input, &WireCodec::decodeApplyResult, [](const ApplyResult& a, const ApplyResult& b) {
        return a.ErrorCount == b.ErrorCount && a.Committed == b.Committed && a.Errors == b.Errors;
    });
    return 0;
}
