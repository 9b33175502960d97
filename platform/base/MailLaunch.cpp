#include "platform/base/MailLaunch.h"

#include "platform/base/codepage.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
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

// Characters that no mail program's field syntax quotes or reads as a separator.
bool IsPlainPathChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '/';
}

bool IsPlainPath(const std::string& path)
{
    return !path.empty() && std::all_of(path.begin(), path.end(), IsPlainPathChar);
}

// The folder for the copies: $TMPDIR when its real path is plain, else /tmp.
std::filesystem::path MailCopyBase()
{
    std::error_code ec;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') {
        const std::filesystem::path real = std::filesystem::canonical(tmp, ec);
        if (!ec && std::filesystem::is_directory(real, ec) && IsPlainPath(real.string())) return real;
    }
    return std::filesystem::canonical("/tmp", ec);
}

// Removes this user's copies handed over longer ago than kMailCopyLifetime.
void RemoveOldMailCopies(const std::filesystem::path& base)
{
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kMailCopyPrefix, 0) != 0 || name.size() != std::strlen(kMailCopyPrefix) + 6) continue;
        struct stat st{};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code timeError;
        const auto changed = std::filesystem::last_write_time(it->path(), timeError);
        if (timeError || now - changed < kMailCopyLifetime) continue;
        std::error_code removeError;
        std::filesystem::remove_all(it->path(), removeError);
    }
}

// A copy of the file in a new private folder, under its name with every character that is not
// plain replaced by "_"; empty when it cannot be made.
std::string CopyForMail(const std::string& file)
{
    const std::filesystem::path base = MailCopyBase();
    if (base.empty() || !IsPlainPath(base.string())) return {};
    RemoveOldMailCopies(base);
    std::string name = std::filesystem::path(file).filename().string();
    for (char& c : name)
        if (!IsPlainPathChar(c)) c = '_';
    std::string folder = (base / (std::string(kMailCopyPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(folder.data())) return {};
    const std::string copy = folder + "/" + name;
    std::error_code ec;
    if (!std::filesystem::copy_file(file, copy, ec)) {
        std::filesystem::remove_all(folder, ec);
        return {};
    }
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    return copy;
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
    // Letters beyond ASCII travel as UTF-8 and stay part of the one address.
    auto alnum = [](char c) { return codepage::IsCp1252Letter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9'); };
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    // The local part: atoms of letters, digits and the plain specials, joined by single dots; no
    // percent-encoded character, which a mail program decoding once more reads as what it encodes.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos)
        return false;
    for (size_t i = 0; i < local.size(); ++i) {
        const char c = local[i];
        if (!alnum(c) && std::string_view(".!#$%&*+/=?^_`{|}~-").find(c) == std::string_view::npos) return false;
        if (c == '%' && i + 2 < local.size() && hex(local[i + 1]) && hex(local[i + 2])) return false;
    }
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
    std::vector<std::string> args = BuildMailArguments(request);
    if (args.empty()) return FALSE;
    // The mail program gets a copy whose path needs no quoting, whatever the file's own path.
    if (const auto attach = std::find(args.begin(), args.end(), "--attach"); attach != args.end() && attach + 1 != args.end()) {
        attach[1] = CopyForMail(attach[1]);
        if (attach[1].empty()) return FALSE;
    }
    if (Launcher()) return Launcher()(args);
    return SpawnMailProgram(args);
}

MailLauncher SetMailLauncher(MailLauncher launcher)
{
    return std::exchange(Launcher(), std::move(launcher));
}
