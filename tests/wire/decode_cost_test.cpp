// What decoding a hostile payload costs in memory, counted by the allocator itself.
#include "wire/cbor_writer.h"
#include "wire/message_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

thread_local size_t* allocated = nullptr; // counts this thread's allocations while set

} // namespace

void* operator new(size_t size) {
    if (allocated)
        *allocated += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace cadernal {
namespace {

size_t BytesToDecode(const std::string& payload) {
    size_t bytes = 0;
    allocated = &bytes;
    Request r;
    std::string error;
    message_codec::decode(payload, r, error);
    allocated = nullptr;
    return bytes;
}

// A request whose last member is `count` items made by `item`, announced by `headers` nested arrays.
std::string Hostile(size_t headers, size_t count, void (*item)(CborWriter&)) {
    CborWriter w;
    w.arrayHeader(4);
    w.integer(3);
    w.integer(1);
    w.text("TSM.Dsp_Presenca");
    for (size_t i = 0; i < headers; ++i)
        w.arrayHeader(count);
    for (size_t i = 0; i < count; ++i)
        item(w);
    return w.take();
}

TEST(DecodeCost, HostilePayloadsCostAtMostAFixedMultipleOfTheirSize) {
    constexpr size_t count = 1u << 16;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nested headers announcing what the bytes cannot hold",
         Hostile(16, count, [](CborWriter& w) { w.null(); })},
        {"one array of nulls", Hostile(1, count, [](CborWriter& w) { w.null(); })},
        {"one array of empty arrays", Hostile(1, count, [](CborWriter& w) { w.arrayHeader(0); })},
        {"one array of short texts", Hostile(1, count, [](CborWriter& w) { w.text("a"); })},
        {"valid parameters as small as they come", Hostile(1, count,
                                                           [](CborWriter& w) {
                                                               w.arrayHeader(3);
                                                               w.text("");
                                                               w.integer(0);
                                                               w.null();
                                                           })},
    };
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        // An item takes one byte at least and 72 once decoded; what the request keeps of them adds less.
        EXPECT_LE(BytesToDecode(payload), 128 * payload.size());
    }
}

} // namespace
} // namespace cadernal
