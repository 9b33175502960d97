/*
 * Builds the text of desktop entries that start a program at login, and writes, looks up and
 * removes their files. Callers pass Windows-1252 text, which becomes UTF-8 for the entry and for
 * the file system calls here. Writing, looking up and removing all take the file's path from
 * AutostartEntryPath, so the same folder and name must be given each time to reach the same entry.
 */
#include "platform/base/StartupEntry.h"

#include "platform/base/SafeFile.h"
#include "platform/base/codepage.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Utf8(LPCTSTR text)
{
    return codepage::Cp1252ToUtf8(text ? text : "");
}

// A string value of the format: no line breaks or other control characters.
std::string Plain(const std::string& text)
{
    // Dropping line breaks keeps a value from starting a key of its own: "A", a line feed and
    // "Exec=b" become "AExec=b". Bytes from 0x80 up pass, so UTF-8 sequences stay whole.
    std::string out;
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    return out;
}

// A string value: control characters dropped, backslashes escaped.
std::string StringValue(const std::string& text)
{
    std::string out;
    for (char c : Plain(text)) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// One quoted argument of Exec: the quoting rule ("`$\ escaped) and then the string rule (every
// backslash doubled); "%" doubled for the field codes.
std::string QuotedArgument(const std::string& text)
{
    // The order of the passes matters, since a reader undoes the string rule first and the quoting
    // second. One backslash becomes two in the first pass and four in the second; "100%" ends as
    // "100%%".
    std::string quoted = "\"";
    for (char c : Plain(text)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        if (c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out;
}

}  // namespace

CString GetAutostartFolder()
{
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over, and HOME is tried instead.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return CString();
    if (base.back() != '/') base += '/';
    bool ok = true;
    const std::string path = codepage::Utf8ToCp1252(base + "autostart/", &ok);
    // A path that fails the conversion gives an empty result rather than the name of some other
    // folder.
    return ok ? CString(path.c_str()) : CString();
}

std::string FormatAutostartEntry(LPCTSTR programPath, LPCTSTR name, LPCTSTR workingFolder,
                                 const AutostartEnvironment& environment)
{
    const std::string program = Utf8(programPath);
    // "/opt/app/run" gives "/opt/app"; a bare "run" gives an empty folder, and the Path line is
    // then left out.
    const std::string folder = workingFolder && *workingFolder
                                   ? Utf8(workingFolder)
                                   : std::filesystem::path(program).parent_path().string();
    std::string exec;
    // Name and value are quoted as one argument, so a value with spaces stays whole: env "A=x y"
    // "/opt/app/run".
    if (!environment.empty()) {
        exec = "env ";
        for (const auto& [variable, value] : environment)
            exec += QuotedArgument(Utf8(variable) + "=" + Utf8(value)) + " ";
    }
    exec += QuotedArgument(program);
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + Plain(Utf8(name)) + "\n";
    entry += "Comment=" + Plain(Utf8(name)) + "\n";
    entry += "Exec=" + exec + "\n";
    // Path follows the string rule alone; quotes and doubled "%" belong to Exec.
    if (!folder.empty()) entry += "Path=" + StringValue(folder) + "\n";
    entry += "Terminal=false\n";
    return entry;
}

CString AutostartEntryPath(LPCTSTR folder, LPCTSTR name)
{
    CString path = folder ? folder : "";
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/') path += '/';
    path += name ? name : "";
    path += ".desktop";
    return path;
}

BOOL AutostartEntryExists(LPCTSTR folder, LPCTSTR name)
{
    // With the error code nothing is thrown for a file system error, which reads as no entry.
    // Links are followed, so a dangling one counts as absent.
    std::error_code ec;
    return std::filesystem::exists(Utf8(AutostartEntryPath(folder, name)), ec) ? TRUE : FALSE;
}

BOOL WriteAutostartEntry(LPCTSTR folder, LPCTSTR name, LPCTSTR programPath, LPCTSTR workingFolder,
                         const AutostartEnvironment& environment)
{
    std::error_code ec;
    // The result is not checked here: without the folder the write below fails and reports it.
    std::filesystem::create_directories(Utf8(folder), ec);
    const std::string entry = FormatAutostartEntry(programPath, name, workingFolder, environment);
    return WriteFileSafely(AutostartEntryPath(folder, name), CString(entry.c_str()));
}

BOOL RemoveAutostartEntry(LPCTSTR folder, LPCTSTR name)
{
    std::error_code ec;
    const std::string path = Utf8(AutostartEntryPath(folder, name));
    // Looks at the entry itself and not at a link's target, so a dangling link is removed too.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return TRUE;
    return std::filesystem::remove(path, ec) ? TRUE : FALSE;
}
