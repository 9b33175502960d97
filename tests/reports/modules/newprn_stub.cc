// A stand-in for the external print dialog module, built as "newprn.dll" for the print job's
// tests: it records what it was given and answers as the test told it.
#include <cstdint>

namespace {
struct Record
{
    std::int32_t landscape, option, fontSize, fitToWidth;
    void* dc;
    std::int32_t reserved;
};
Record g_seen{};
int g_calls = 0;
int g_answer = 1;
void* g_dc = nullptr;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int PrintDialog(Record* r)
{
    ++g_calls;
    g_seen = *r;
    if (!g_answer) return 0;
    r->fontSize = 14;
    r->fitToWidth = 0;
    r->dc = g_dc;
    return 1;
}

// answer: the dialog's result; dc: the context it hands back.
__attribute__((visibility("default"))) void StubAnswer(int answer, void* dc)
{
    g_answer = answer;
    g_dc = dc;
}

__attribute__((visibility("default"))) int StubSeen(Record* seen)
{
    *seen = g_seen;
    return g_calls;
}
}
