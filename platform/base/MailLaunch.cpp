#include "platform/base/MailLaunch.h"

#include "platform/base/codepage.h"

#include <chrono>
#include <cerrno>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <string_view>
#include <utility>

extern char** environ;

namespace {

MailLauncher& Launcher()
{
    static MailLauncher launcher;
    return launcher;
}

void Encode(std::string& out, const CString& text, bool keepAt)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = codepage::Cp1252ToUtf8(std::string_view(text.GetString(), text.GetLength()));
    for (unsigned char c : utf8) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || (keepAt && c == '@');
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

// Starts the program without a shell and waits a moment for an early failure; a program still
// running then is reaped in the background.
BOOL SpawnMailProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return FALSE;
    for (int i = 0; i < 30; ++i) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return TRUE;
}

}  // namespace

bool IsPlainMailAddress(const CString& address)
{
    const std::string_view text(address.GetString(), static_cast<size_t>(address.GetLength()));
    const size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    // The local part: atoms of letters, digits and the plain specials, joined by single dots.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos)
        return false;
    for (char c : local)
        if (!alnum(c) && std::string_view(".!#$%&*+/=?^_`{|}~-").find(c) == std::string_view::npos) return false;
    // The domain: labels of letters, digits and inner hyphens, joined by single dots.
    if (domain.empty() || domain.size() > 253) return false;
    size_t start = 0;
    for (;;) {
        const size_t dot = domain.find('.', start);
        const std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!alnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

CString BuildMailtoUri(const CString& typed, const CString& subject, const CString& body)
{
    // Blanks around an address are no part of it.
    CString address = typed;
    address.Trim(" \t");
    if (!address.IsEmpty() && !IsPlainMailAddress(address)) return CString();
    std::string uri = "mailto:";
    Encode(uri, address, true);
    char sep = '?';
    if (!subject.IsEmpty()) {
        uri += sep;
        uri += "subject=";
        Encode(uri, subject, false);
        sep = '&';
    }
    if (!body.IsEmpty()) {
        uri += sep;
        uri += "body=";
        Encode(uri, body, false);
    }
    return CString(uri.c_str());
}

std::vector<std::string> BuildMailArguments(const MailRequest& request)
{
    const CString uri = BuildMailtoUri(request.address, request.subject, request.body);
    if (uri.IsEmpty()) return {};
    std::vector<std::string> args = {"xdg-email", "--utf8"};
    if (!request.attachment.IsEmpty()) {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(
            std::filesystem::path(codepage::Cp1252ToUtf8(std::string_view(request.attachment.GetString(),
                                                                request.attachment.GetLength()))),
            ec);
        if (ec) return {};
        args.push_back("--attach");
        args.push_back(path.string());
    }
    args.push_back(uri.GetString());
    return args;
}

BOOL LaunchMailClient(const MailRequest& request)
{
    const std::vector<std::string> args = BuildMailArguments(request);
    if (args.empty()) return FALSE;
    if (Launcher()) return Launcher()(args);
    return SpawnMailProgram(args);
}

MailLauncher SetMailLauncher(MailLauncher launcher)
{
    return std::exchange(Launcher(), std::move(launcher));
}
