// The real xdg-email handing a mail to a stand-in mail program: a script first on PATH, set as
// the desktop's mail handler under a common client's name, so that xdg-email hands it recipients
// and attachment as such a client takes them; it writes its arguments down.
#pragma once

#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class StandInMailClient
{
public:
    // Sets up the client under the folder; false when xdg-email is not installed.
    bool Install(const TempFolder& tmp, ScopedEnv& env)
    {
        std::string xdgEmail;
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (std::filesystem::exists(std::string(dir) + "/xdg-email")) xdgEmail = dir;
        if (xdgEmail.empty()) return false;
        std::filesystem::create_directories(tmp.Path("bin"));
        std::filesystem::create_directories(tmp.Path("share/applications"));
        std::filesystem::create_directories(tmp.Path("config"));
        m_record = tmp.Path("args.txt");
        tmp.WriteFile("bin/thunderbird", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_record + ".part' && mv '" +
                                             m_record + ".part' '" + m_record + "'\n");
        std::filesystem::permissions(tmp.Path("bin/thunderbird"), std::filesystem::perms::owner_all);
        tmp.WriteFile("share/applications/thunderbird.desktop",
                      "[Desktop Entry]\nType=Application\nName=Mail\nExec=thunderbird %u\n"
                      "MimeType=x-scheme-handler/mailto;\n");
        tmp.WriteFile("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=thunderbird.desktop\n");
        env.Set("PATH", (tmp.Path("bin") + ":" + xdgEmail + ":/usr/bin:/bin").c_str());
        env.Set("XDG_CONFIG_HOME", tmp.Path("config").c_str());
        env.Set("XDG_DATA_HOME", tmp.Path("share").c_str());
        env.Set("XDG_DATA_DIRS", tmp.Path("share").c_str());
        env.Set("XDG_CURRENT_DESKTOP", "X-Generic");  // the desktop's own mail handler, found by xdg-mime
        for (const char* name : {"MAILER", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"}) env.Set(name, nullptr);
        return true;
    }
    // Forgets what the client got before.
    void Clear() const { std::filesystem::remove(m_record); }
    // The arguments the client got, once it got them (the hand-over may still run when the launch
    // returns); empty when nothing came within a few seconds.
    std::vector<std::string> Arguments(int waitMs = 20000) const
    {
        for (int i = 0; i < waitMs / 10 && !std::filesystem::exists(m_record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> args;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);) args.push_back(line);
        return args;
    }

private:
    std::string m_record;
};
