// The print server through libcups, every call bounded in time, so that a server that stops
// answering costs a few seconds and never hangs the program. Not for use outside
// platform/ui/print.
#pragma once

#include "platform/base/CString.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QString;

namespace platform::ui::print::cups {

// How long the server may stay silent within one call before it counts as not answering.
inline constexpr int kAnswerMs = 4000;

enum class Reply {
    Answered,
    NoServer,  // nothing listens (no print server at all)
    Silent,    // the server took the connection but did not answer in time
};

struct Queues
{
    std::vector<CString> names;  // with their instances ("name/instance")
    CString defaultName;         // the user's default (lpoptions, LPDEST, PRINTER, the server's)
    // Each name's queue as the server made it (its unique id): a queue removed and added again
    // under its name is another one. Empty where the server does not say.
    std::vector<std::string> ids;
    std::string IdOf(const CString& name) const;
};
// Whether a server that did not answer a moment ago is asked again.
enum class Ask {
    UnlessJustSilent,  // the calls of one print command: taken as silent without asking
    Anew,              // a new action of the user: the server may be back
};
// The queues, asked on a connection of its own; given up after kAnswerMs without an answer.
// Any thread may ask; server is the server's name, empty for the one cupsServer() names on the
// calling thread.
Reply ListQueues(Queues& queues, Ask ask = Ask::UnlessJustSilent, const std::string& server = {});

// Whether the server sends a queue's description (PPD), asked on a connection of its own on the
// calling thread; a wait silent for kAnswerMs gives it up (Silent), an answer that keeps coming is
// waited for. Answered also for a queue without one.
Reply AskDescription(const CString& queue, const std::string& server);

// A server that did not answer is taken as silent, without asking, for two seconds by this
// clock, so that the calls of one print command wait for it once (Ask::Anew asks all the same).
// Test hook: another clock (null: the steady clock); returns the one set before.
using SilenceClock = std::chrono::steady_clock::time_point (*)();
SilenceClock SetSilenceClock(SilenceClock clock);

using Options = std::vector<std::pair<std::string, std::string>>;  // UTF-8 names and values

struct Submission
{
    int job = 0;  // the server's job id, 0 when the job was not taken
    Reply reply = Reply::Answered;
    CString reason;  // the server's reason when it refused the job
};
// Sends a finished print file (PDF) to a queue ("name" or "name/instance") as one job. A call
// the server stops answering is given up after kAnswerMs without progress (reply Silent); a job
// it made meanwhile is cancelled. The file may go once this returns.
Submission SubmitFile(const CString& queue, const QString& file, const CString& title, const Options& options);

// Runs a call of the toolkit that asks the server through libcups' connection of the calling
// thread, which waits without a bound. Should the call make no progress for kAnswerMs (the
// thread reads nothing and runs no event loop), the process's connections to the server are
// shut down until it returns, so that libcups fails and returns; a server that keeps sending is
// waited for. whileCut runs on the calling thread whenever a modal loop inside the call runs
// while it is cut off (to close a dialog the toolkit opened on what it could not get). False
// when the call had to be cut off (the server then counts as silent).
bool BoundedToolkitCall(const std::function<void()>& call, const std::function<void()>& whileCut = {});
// Test hook: run at the start of each such call, before the toolkit asks (null: none); returns
// the one set before.
using ToolkitCallHook = std::function<void()>;
ToolkitCallHook SetToolkitCallHook(ToolkitCallHook hook);

}  // namespace platform::ui::print::cups
