// A stand-in for the optional PDF module, built as "QuickPDFDLL0723.dll" for the PDF writer's
// tests: it logs every call with its arguments, one line each, measures texts at half the size
// per character, and saves the log as the "file".
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Gathers the calls in one text that two readers share: SaveToFile writes it to disk, and
// StubTakeLog hands it to the test and empties it. The drawing functions only log and answer 1, so
// nothing is rendered. The text size and the answer for saving are kept between calls and are not
// reset with the log, so a test that changes them has to set them back itself.
std::string g_log;
double g_textSize = 10;
int g_saveAnswer = 1;

void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* fmt, ...)
{
    // A line holds at most 511 characters; vsnprintf cuts off the rest, so a very long text or
    // path appears shortened in the log.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    g_log += buf;
    g_log += '\n';
}
}  // namespace

// C linkage keeps the plain function names, so that they can be looked up by name in the built
// module.
#define EXPORT extern "C" __attribute__((visibility("default")))

// The 7 is the library's id; a caller that passes it on shows it as the first number of the later
// lines.
EXPORT int QuickPDFCreateLibrary() { Log("CreateLibrary"); return 7; }
EXPORT int QuickPDFReleaseLibrary(int id) { Log("ReleaseLibrary %d", id); return 1; }
EXPORT int QuickPDFSetPageSize(int id, const char* s) { Log("SetPageSize %d %s", id, s); return 1; }
EXPORT int QuickPDFSetMeasurementUnits(int id, int u) { Log("SetMeasurementUnits %d %d", id, u); return 1; }
EXPORT int QuickPDFSetOrigin(int id, int o) { Log("SetOrigin %d %d", id, o); return 1; }
// The id differs from the font number, so the log shows which one the caller selects: adding font
// 4 answers 104, and the right selection reads "SelectFont 7 104".
EXPORT int QuickPDFAddStandardFont(int id, int f) { Log("AddStandardFont %d %d", id, f); return 100 + f; }
EXPORT int QuickPDFNewPage(int id) { Log("NewPage %d", id); return 1; }
EXPORT int QuickPDFSaveToFile(int id, const char* path)
{
    // Logged before the answer is looked at, so a refused save leaves its line too, and a written
    // file ends with its own SaveToFile line.
    Log("SaveToFile %d %s", id, path);
    if (!g_saveAnswer) return 0;
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    std::fwrite(g_log.data(), 1, g_log.size(), f);
    // Buffered data may reach the disk only on closing, so the result of fclose decides about
    // success.
    return std::fclose(f) == 0 ? 1 : 0;
}
EXPORT int QuickPDFSetTextColor(int id, double r, double g, double b) { Log("SetTextColor %d %.2f %.2f %.2f", id, r, g, b); return 1; }
EXPORT int QuickPDFSetLineColor(int id, double r, double g, double b) { Log("SetLineColor %d %.2f %.2f %.2f", id, r, g, b); return 1; }
EXPORT int QuickPDFSetFillColor(int id, double r, double g, double b) { Log("SetFillColor %d %.2f %.2f %.2f", id, r, g, b); return 1; }
EXPORT int QuickPDFSetLineWidth(int id, double w) { Log("SetLineWidth %d %g", id, w); return 1; }
EXPORT int QuickPDFDrawLine(int id, double a, double b, double c, double d) { Log("DrawLine %d %g %g %g %g", id, a, b, c, d); return 1; }
EXPORT int QuickPDFSelectFont(int id, int f) { Log("SelectFont %d %d", id, f); return 1; }
// The size is also kept for QuickPDFGetTextWidth, which depends on the last size set.
EXPORT int QuickPDFSetTextSize(int id, double s) { Log("SetTextSize %d %g", id, s); g_textSize = s; return 1; }
EXPORT int QuickPDFDrawText(int id, double x, double y, const char* t) { Log("DrawText %d %g %g %s", id, x, y, t); return 1; }
// Counts bytes, not letters: "abcd" at size 10 is 4 * 10 / 2 = 20 wide. This call leaves no line
// in the log.
EXPORT double QuickPDFGetTextWidth(int, const char* t) { return std::strlen(t) * g_textSize / 2; }
#ifndef QUICKPDF_WITHOUT_DRAWBOX
EXPORT int QuickPDFDrawBox(int id, double l, double t, double w, double h, int o) { Log("DrawBox %d %g %g %g %g %d", id, l, t, w, h, o); return 1; }
#endif
// The image file is not opened, so a path that does not exist also answers 1.
EXPORT int QuickPDFAddImageFromFile(int id, const char* p, int o) { Log("AddImageFromFile %d %s %d", id, p, o); return 1; }
EXPORT int QuickPDFSelectImage(int id, int i) { Log("SelectImage %d %d", id, i); return 1; }
EXPORT int QuickPDFDrawImage(int id, double l, double t, double w, double h) { Log("DrawImage %d %g %g %g %g", id, l, t, w, h); return 1; }

// The test's side: the log so far (then emptied), and the answer of SaveToFile.
EXPORT const char* StubTakeLog()
{
    // The static copy keeps the returned pointer valid after the log is emptied, until the next
    // call overwrites it.
    static std::string taken;
    taken = g_log;
    g_log.clear();
    return taken.c_str();
}
EXPORT void StubSaveAnswer(int answer) { g_saveAnswer = answer; }
